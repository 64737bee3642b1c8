/*
 * Measures how long saving and reading the settings record take, and how that time splits over the
 * file and cipher calls inside. TimedFileLayer and TimedCipher wrap the real layer and cipher, and
 * every call through them adds its elapsed milliseconds to one shared StepTimes map under a step
 * name. RunOptionsBench clears that map before each save and each read, times the whole call, and
 * hands the total and the map to Rounds. Rounds keeps one value per round for each step in a fixed
 * order, plus "rest" for the time outside the steps. The reports then print best and median
 * totals, per-step medians, and the first round by itself.
 */
#include "settings/options_tool/options_bench.h"

#include "settings/options_file_format.h"
#include "settings/options_store.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace lvt {

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Milliseconds spent in each step of the current save or read.
using StepTimes = std::map<std::string, double>;

template <class F> auto Timed(StepTimes& times, const char* step, F&& f) {
    const auto t0 = Clock::now();
    auto result = f();
    // operator[] creates a step at 0 the first time, so repeated calls add up; two writes of 1.2
    // ms and 0.3 ms give write 1.5.
    times[step] += Ms(Clock::now() - t0);
    return result;
}

class TimedInput : public OptionsInputFile {
  public:
    TimedInput(StepTimes& times, std::unique_ptr<OptionsInputFile> inner)
        : times_(times), inner_(std::move(inner)) {}
    bool Size(uint64_t* size) override {
        // TimedInput::Size and TimedCipher::CiphertextSize both record under "size", so whichever
        // of them run in a save or read are summed into one figure.
        return Timed(times_, "size", [&] { return inner_->Size(size); });
    }
    bool ReadAt(uint64_t offset, uint8_t* data, size_t size) override {
        return Timed(times_, "read", [&] { return inner_->ReadAt(offset, data, size); });
    }

  private:
    StepTimes& times_;
    std::unique_ptr<OptionsInputFile> inner_;
};

class TimedOutput : public OptionsOutputFile {
  public:
    TimedOutput(StepTimes& times, std::unique_ptr<OptionsOutputFile> inner)
        : times_(times), inner_(std::move(inner)) {}
    bool Write(const uint8_t* data, size_t size) override {
        return Timed(times_, "write", [&] { return inner_->Write(data, size); });
    }
    bool Flush() override {
        return Timed(times_, "flush", [&] { return inner_->Flush(); });
    }
    bool Close() override {
        return Timed(times_, "close", [&] { return inner_->Close(); });
    }

  private:
    StepTimes& times_;
    std::unique_ptr<OptionsOutputFile> inner_;
};

// Passes every call on and notes the time it took under the step's name.
class TimedFileLayer : public OptionsFileLayer {
  public:
    TimedFileLayer(OptionsFileLayer& inner, StepTimes& times) : inner_(inner), times_(times) {}
    std::unique_ptr<OptionsInputFile> OpenRead(const std::u16string& path) override {
        // The open itself is timed; the returned file is then wrapped so its later calls are timed
        // as well.
        auto in = Timed(times_, "open", [&] { return inner_.OpenRead(path); });
        if (!in) {
            return nullptr;
        }
        // If the nothrow allocation fails the caller gets null, the same as a failed open, and the
        // inner file is destroyed when in goes out of scope.
        return std::unique_ptr<OptionsInputFile>(new (std::nothrow)
                                                     TimedInput(times_, std::move(in)));
    }
    std::unique_ptr<OptionsOutputFile> Create(const std::u16string& path) override {
        auto out = Timed(times_, "create", [&] { return inner_.Create(path); });
        if (!out) {
            return nullptr;
        }
        return std::unique_ptr<OptionsOutputFile>(new (std::nothrow)
                                                      TimedOutput(times_, std::move(out)));
    }
    bool Replace(const std::u16string& from, const std::u16string& to) override {
        return Timed(times_, "replace", [&] { return inner_.Replace(from, to); });
    }
    // Remove, Exists and Copy are passed on untimed, so any time they take lands in "rest".
    bool Remove(const std::u16string& path) override { return inner_.Remove(path); }
    bool Exists(const std::u16string& path) override { return inner_.Exists(path); }
    bool Copy(const std::u16string& from, const std::u16string& to) override {
        return inner_.Copy(from, to);
    }

  private:
    OptionsFileLayer& inner_;
    StepTimes& times_;
};

class TimedCipher : public OptionsCipher {
  public:
    TimedCipher(OptionsCipher& inner, StepTimes& times) : inner_(inner), times_(times) {}
    bool DeriveKey(const uint8_t* p, size_t pn, const uint8_t* s, size_t sn, uint32_t it,
                   uint8_t* k, size_t kn) override {
        return Timed(times_, "key", [&] { return inner_.DeriveKey(p, pn, s, sn, it, k, kn); });
    }
    bool CiphertextSize(const uint8_t* k, const uint8_t* in, size_t n, size_t* out) override {
        return Timed(times_, "size", [&] { return inner_.CiphertextSize(k, in, n, out); });
    }
    bool Encrypt(const uint8_t* k, const uint8_t* in, size_t n, uint8_t* out) override {
        return Timed(times_, "encrypt", [&] { return inner_.Encrypt(k, in, n, out); });
    }
    bool Decrypt(const uint8_t* k, const uint8_t* in, size_t n, uint8_t* out) override {
        return Timed(times_, "decrypt", [&] { return inner_.Decrypt(k, in, n, out); });
    }

  private:
    OptionsCipher& inner_;
    StepTimes& times_;
};

// The steps in the order they run; "rest" is the time outside them (copies
// of the record, checks, allocation).
constexpr const char* kSaveSteps[] = {"key",   "size",  "encrypt", "create",
                                      "write", "flush", "close",   "replace"};
// The reports print steps in the order of these arrays, and Rounds::Add sums only the names listed
// here.
constexpr const char* kReadSteps[] = {"open", "size", "read", "key", "decrypt"};

// Takes a copy so it can sort without reordering the caller's rounds. For an even count it picks
// the upper middle: {1, 2, 3, 4} gives 3. It needs at least one value.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Every round's total and its steps; a step that did not run counts 0.
struct Rounds {
    std::vector<double> total;
    std::map<std::string, std::vector<double>> steps;

    template <size_t N> void Add(double ms, StepTimes& times, const char* const (&order)[N]) {
        total.push_back(ms);
        double inSteps = 0;
        for (const char* step : order) {
            // operator[] yields 0 for a step that did not run this round, so every step vector
            // gets exactly one entry per round, which ReportSteps relies on when it uses at and
            // front.
            steps[step].push_back(times[step]);
            inSteps += times[step];
        }
        // For example, a total of 5.0 ms with steps summing to 4.2 ms leaves rest 0.8.
        steps["rest"].push_back(ms - inSteps);
    }
};

void Report(const char* name, const Rounds& r) {
    std::printf("%s best %.2f ms median %.2f ms\n", name,
                *std::min_element(r.total.begin(), r.total.end()), Median(r.total));
}

// The median of every step over all rounds, or the first round's steps.
template <size_t N>
void ReportSteps(const char* title, const Rounds& r, const char* const (&order)[N],
                 bool firstRound) {
    // at finds every name, because Add pushes each listed step and "rest" in every round.
    auto figure = [&](const char* step) {
        const std::vector<double>& v = r.steps.at(step);
        return firstRound ? v.front() : Median(v);
    };
    std::printf("%s:", title);
    for (const char* step : order) {
        std::printf(" %s %.2f", step, figure(step));
    }
    std::printf(" rest %.2f\n", figure("rest"));
}

} // namespace

int RunOptionsBench(OptionsFileLayer& files, OptionsCipher& cipher, const std::u16string& folder,
                    int rounds) {
    StepTimes times;
    TimedFileLayer timedFiles(files, times);
    TimedCipher timedCipher(cipher, times);
    // One workspace for all rounds, as the program keeps one for its lifetime.
    OptionsWorkspace workspace;
    const OptionsFileServices services{timedFiles, timedCipher, DefaultOptionsKeySettings(),
                                       &workspace};
    const std::u16string path = folder + u"Options.lvt";
    std::vector<uint8_t> record(kOptionsCipherSize);
    // Fills the record with a non-zero pattern: byte i is (i × 7 + 3) mod 256, so bytes 0, 1 and 2
    // hold 3, 10 and 17.
    for (size_t i = 0; i < record.size(); ++i) {
        record[i] = static_cast<uint8_t>(i * 7 + 3);
    }
    Rounds save, read;
    uint8_t changed = 0;
    for (int i = 0; i < rounds; ++i) {
        // The flag is set again before every save because the read at the end of the previous
        // round rewrites the record from the file.
        record[kOptionsSaveRequiredOffset] = 1;
        // Clearing the map before each call keeps the save steps and the read steps apart; both
        // use a "size" entry.
        times.clear();
        const auto t0 = Clock::now();
        if (SaveOptionsFile(services, path, record.data(), &changed).status !=
            OptionsSaveStatus::Saved) {
            std::fputs("bench: save failed\n", stderr);
            return 1;
        }
        const auto t1 = Clock::now();
        save.Add(Ms(t1 - t0), times, kSaveSteps);
        times.clear();
        const auto t2 = Clock::now();
        if (ReadOptionsFile(services, path, record.data()).status != OptionsReadStatus::Read) {
            std::fputs("bench: read failed\n", stderr);
            return 1;
        }
        read.Add(Ms(Clock::now() - t2), times, kReadSteps);
    }
    Report("save", save);
    Report("read", read);
    std::printf("first save %.2f ms, read %.2f ms (buffer and key still to be made)\n",
                save.total.front(), read.total.front());
    ReportSteps("steps of save, median ms", save, kSaveSteps, false);
    ReportSteps("steps of read, median ms", read, kReadSteps, false);
    ReportSteps("steps of the first save, ms", save, kSaveSteps, true);
    ReportSteps("steps of the first read, ms", read, kReadSteps, true);
    // The file is removed through the untimed layer and the result is ignored; a failed round
    // returns earlier and leaves the file in the folder.
    files.Remove(path);
    return 0;
}

} // namespace lvt
