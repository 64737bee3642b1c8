// Timings of the NC text services on real programs, side by side:
//  - renumbering la_peinture.gc with a block number on every line, per MB
//    from 0.5 to 4 MB, against GNU awk doing the same in one pass;
//  - the tool-data update of 499 tools on 4 MB against one pass over it, with
//    the prefix letter only in the calls and on every line;
//  - the colour runs of the whole program.
// The programs come from LVT_NC_DATA or shared/data/nc beside the repository.
//   lvt_bench_nc_text [data folder]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "nc/nc_colouring.h"
#include "nc/nc_program.h"
#include "nc/nc_renumber.h"
#include "nc/nc_tool_update.h"
#include "settings/lvt_options.h"
#include "tools/tool_record.h"

using namespace lvt;
using Clock = std::chrono::steady_clock;

namespace {

// Runs f the given number of times and returns the shortest wall time in seconds, which filters
// out runs slowed by other load. 1e9 only seeds the minimum.
double BestSeconds(int times, const std::function<void()>& f) {
    double best = 1e9;
    for (int i = 0; i < times; ++i) {
        const auto t0 = Clock::now();
        f();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - t0).count());
    }
    return best;
}

// Reads the file as raw bytes. A missing file gives an empty string, which main reports as not
// found.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream b;
    b << in.rdbuf();
    return b.str();
}

// Order of precedence: the command-line argument, then LVT_NC_DATA, then the first of two folders
// above the source tree that holds SOURCES.md, and finally the current folder.
std::string DataFolder(int argc, char** argv) {
    if (argc > 1) {
        return argv[1];
    }
    if (const char* env = std::getenv("LVT_NC_DATA")) {
        return env;
    }
    for (const char* up : {"/../shared/data/nc", "/../../shared/data/nc"}) {
        const std::string dir = std::string(LVT_SOURCE_DIR) + up;
        if (std::ifstream(dir + "/SOURCES.md")) {
            return dir;
        }
    }
    return ".";
}

// CR LF line ends and "N<k> " in front of every line.
std::string Numbered(const std::string& lf) {
    std::string out;
    // Reserves about a third extra for the added numbers and CR bytes.
    out.reserve(lf.size() + lf.size() / 3);
    std::size_t k = 1;
    for (std::size_t at = 0; at < lf.size();) {
        std::size_t end = lf.find('\n', at);
        end = end == std::string::npos ? lf.size() : end;
        out += "N" + std::to_string(k++) + " ";
        out.append(lf, at, end - at);
        out += "\r\n";
        // A last line without a newline is still numbered, and the loop ends once at passes the
        // end.
        at = end + 1;
    }
    return out;
}

// Cuts s to at most the given byte count, ending after the last full line. rfind looks back from
// that offset, and +1 keeps the newline. With no newline, npos + 1 wraps to 0 and the result is
// empty.
std::string FirstBytes(const std::string& s, std::size_t bytes) {
    return bytes >= s.size() ? s : s.substr(0, s.rfind('\n', bytes) + 1);
}

// Does the same renumbering in one pass, so its output can be compared with the service's. start,
// step and W come from -v on the command line.
const char kAwkRenumber[] =
    R"(# One pass: a new number for every line after the first that starts with
# N, 1 to 10 digits, one blank and a letter or digit; doubled blanks in the
# first W characters made single.
BEGIN { v = start - step }
NR == 1 { print; next }
{
    if (match($0, /^N[0-9]+ [A-Za-z0-9]/) && RLENGTH - 3 <= 10) {
        v += step
        $0 = sprintf("N%04d", v) substr($0, RLENGTH - 1)
    }
    while ((p = index($0, "  ")) > 0 && p < W) {
        $0 = substr($0, 1, p) substr($0, p + 2)
    }
    print
}
)";

} // namespace

int main(int argc, char** argv) {
    const std::string dir = DataFolder(argc, argv);
    const std::string peinture = ReadFile(dir + "/la_peinture.gc");
    if (peinture.empty()) {
        std::fprintf(stderr, "la_peinture.gc not found in %s (give the data folder)\n",
                     dir.c_str());
        return 1;
    }
    // Numbers every line first, so each line carries a block number for the renumbering to
    // replace.
    const std::string all = Numbered(peinture);
    const std::string tmp = std::string(LVT_BINARY_DIR) + "/nc-bench";
    std::system(("mkdir -p '" + tmp + "'").c_str());
    std::ofstream(tmp + "/renumber.awk") << kAwkRenumber;
    // When gawk is missing, the comparison is skipped and reported, not failed.
    const bool haveAwk = std::system("gawk --version >/dev/null 2>&1") == 0;

    std::printf("Renumbering la_peinture.gc with a block number on every line (%zu bytes, "
                "N -> N0000, start 10, step 10)\n",
                all.size());
    std::printf("%8s %10s %12s %12s %12s %8s %6s\n", "MB", "lines", "ms", "ms/MB", "gawk ms",
                "ratio", "same");
    // 99 MB exceeds the data, so the last row uses the whole program.
    for (double mb : {0.5, 1.0, 2.0, 3.0, 4.0, 99.0}) {
        const std::string text = FirstBytes(all, static_cast<std::size_t>(mb * 1024 * 1024));
        // Widens each byte to one char16_t. The awk output is widened the same way before the
        // comparison.
        const std::u16string wide(text.begin(), text.end());
        RenumberParams p;
        p.currentFormat = u"N";
        p.newFormat = u"N0000";
        p.start = 10;
        p.step = 10;
        std::u16string result;
        // Best of 9 for the service but best of 3 for gawk, because each gawk run goes through the
        // shell and files.
        const double s = BestSeconds(9, [&] { result = RenumberBlocks<char16_t>(wide, p).text; });
        const double realMb = text.size() / (1024.0 * 1024.0);
        double awk = 0;
        bool same = false;
        if (haveAwk) {
            std::ofstream(tmp + "/in.nc", std::ios::binary) << text;
            const std::string cmd = "gawk -v start=10 -v step=10 -v W=12 -f '" + tmp +
                                    "/renumber.awk' '" + tmp + "/in.nc' > '" + tmp + "/out.nc'";
            awk = BestSeconds(3, [&] { (void)std::system(cmd.c_str()); });
            const std::string out = ReadFile(tmp + "/out.nc");
            same = std::u16string(out.begin(), out.end()) == result;
        }
        // The ratio is service time over gawk time, so a value below 1 means the service was
        // faster.
        std::printf("%8.2f %10u %12.1f %12.1f %12.1f %8.2f %6s\n", realMb, CountLines(wide),
                    s * 1000, s * 1000 / realMb, awk * 1000, awk > 0 ? s / awk : 0.0,
                    haveAwk ? (same ? "yes" : "NO") : "-");
    }
    if (!haveAwk) {
        std::printf("(gawk not found: no comparison)\n");
    }

    // Tool-data update: 499 tool calls spread over a 4 MB program.
    auto machine = std::make_unique<MachineProfile>();
    // Zeroing the whole profile leaves every record and format empty, so the fields written later
    // need no terminator.
    std::memset(machine.get(), 0, sizeof(MachineProfile));
    // 8 bytes copy the four characters of T000. The zeroed field supplies the terminator.
    std::memcpy(machine->NcToolLengthFormat, u"T000", 8);
    std::string program;
    {
        const std::string crlf = FirstBytes(Numbered(peinture), 4 * 1024 * 1024);
        // Splits the text into 499 pieces of whole lines, each preceded by its own call from T001
        // M06 to T499 M06.
        const std::size_t piece = crlf.size() / 499;
        std::size_t at = 0;
        for (int n = 1; n <= 499; ++n) {
            // The min keeps the search start inside the text, and end falls just after the next
            // newline.
            std::size_t end = crlf.find('\n', std::min(crlf.size() - 1, at + piece)) + 1;
            char call[64];
            std::snprintf(call, sizeof call, "T%03d M06\r\n", n);
            program += call;
            program.append(crlf, at, end - at);
            at = end;
        }
        char16_t* dst;
        for (int n = 1; n <= 499; ++n) {
            char rec[64];
            // Record n holds T<n> M06 D<n> H<n>, copied byte by byte into the record's zeroed
            // UTF-16 field.
            std::snprintf(rec, sizeof rec, "T%03d M06 D%d H%d", n, n, n);
            dst = machine->ToolDatabase.Records[n - 1].NcData;
            for (std::size_t i = 0; rec[i]; ++i) {
                dst[i] = static_cast<unsigned char>(rec[i]);
            }
        }
    }
    const std::u16string wide(program.begin(), program.end());
    ToolUpdateResult r;
    // The update is timed against three one-pass baselines over the same text: a find, a line
    // count and a full copy. sink keeps their results in use.
    const double update = BestSeconds(5, [&] { r = UpdateToolData(*machine, wide); });
    std::size_t sink = 0;
    const double pass = BestSeconds(5, [&] { sink += std::u16string_view(wide).find(u"T999"); });
    const double lines = BestSeconds(5, [&] { sink += CountLines(wide); });
    // A pass that writes a new text of the same size, as the update must.
    const double copy = BestSeconds(5, [&] {
        std::u16string out(wide);
        sink += out.size();
    });
    // Timed once, because it searches the whole text again for every tool.
    const double full =
        BestSeconds(1, [&] { sink += UpdateToolDataByFullSearch(*machine, wide).replaced; });
    std::printf("\nTool-data update, 499 tools on %.2f MB: %.1f ms (%d replaced)\n"
                "  one pass over the text: find %.1f ms, line count %.1f ms, copy into a new "
                "text %.1f ms\n  update / line count %.2f, update / copy %.2f\n"
                "  searching the whole text again per tool: %.1f ms\n",
                wide.size() / (1024.0 * 1024.0), update * 1000, r.replaced, pass * 1000,
                lines * 1000, copy * 1000, update / lines, update / copy, full * 1000);
    int checked = 0;
    // The offset check runs on r.text, the text the update produced.
    const double check =
        BestSeconds(1, [&] { checked = CheckToolOffsets(*machine, r.text).result; });
    std::printf("after the update the offset check reports %d (%.1f ms)\n", checked, check * 1000);

    // The prefix letter on nearly every line: with the format S000 the spindle
    // words S100 ... S499 of the program are the keys, so the vector search
    // finds a candidate on every line and the first of each is rewritten.
    std::memcpy(machine->NcToolLengthFormat, u"S000", 8);
    for (int n = 1; n <= 499; ++n) {
        char rec[64];
        std::snprintf(rec, sizeof rec, "S%03d M03 (SPINDLE %d)", n, n);
        char16_t* dst = machine->ToolDatabase.Records[n - 1].NcData;
        // Clears the first 128 characters, so nothing of the earlier T record remains after the
        // new text.
        std::memset(dst, 0, 128 * sizeof(char16_t));
        for (std::size_t i = 0; rec[i]; ++i) {
            dst[i] = static_cast<unsigned char>(rec[i]);
        }
    }
    const std::string dense = FirstBytes(Numbered(peinture), 4 * 1024 * 1024);
    const std::u16string wideDense(dense.begin(), dense.end());
    const double denseUpdate = BestSeconds(5, [&] { r = UpdateToolData(*machine, wideDense); });
    const double denseLines = BestSeconds(5, [&] { sink += CountLines(wideDense); });
    std::printf("Tool-data update with the prefix letter on every line (S000, %.2f MB): %.1f ms "
                "(%d replaced), line count %.1f ms, update / line count %.2f\n",
                wideDense.size() / (1024.0 * 1024.0), denseUpdate * 1000, r.replaced,
                denseLines * 1000, denseUpdate / denseLines);

    // Colour runs of the whole program with a typical table.
    const std::u16string plain(peinture.begin(), peinture.end());
    // The third field is true only for the comment brackets.
    const std::vector<NcColourWord> words = {{u"G0", 0xFF, false},   {u"G1", 0xFF, false},
                                             {u"M", 0xFF00, false},  {u"F", 0xFF0000, false},
                                             {u"(", 0x808080, true}, {u")", 0x808080, true}};
    std::vector<NcColourRun> runs;
    std::string rtf;
    const double colour = BestSeconds(3, [&] { runs = BuildColourRuns(plain, words); });
    const double flat = BestSeconds(
        3, [&] { rtf = BuildColouredRtf(plain, ColourPerCharacter(plain.size(), runs)); });
    std::printf("\nColour runs of la_peinture.gc (%.2f MB): %.1f ms, %zu runs; colours per "
                "character and RTF (%.1f MB): %.1f ms\n",
                plain.size() / (1024.0 * 1024.0), colour * 1000, runs.size(),
                rtf.size() / (1024.0 * 1024.0), flat * 1000);
    // Reading sink makes the timed results observable, so the loops that feed it are kept.
    return sink == 42 ? 1 : 0;
}
