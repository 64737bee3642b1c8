#include "nc/nc_renumber.h"

#include <cstdio>

namespace lvt {
namespace {

bool IsAsciiDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}
bool IsAsciiLetter(char32_t c) {
    return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
}

// Code unit as an unsigned value (a char byte of 0xE4 is 0xE4, not negative).
template <typename Char> char32_t Unit(Char c) {
    return static_cast<char32_t>(static_cast<std::make_unsigned_t<Char>>(c));
}

// Builds the result text. Every character goes through Put, which also does
// the blank clean-up: within the first W characters of each line after the
// first (up to the line limit), a blank directly after a blank is dropped
// until the replacement limit is used up. Dropping the second blank of the
// first pair, line by line and left to right, is what repeatedly replacing
// the first pair by one blank comes to.
template <typename Char> class Writer {
  public:
    Writer(std::size_t reserve, std::size_t window, uint32_t lines, uint32_t replacements)
        : window_(window), lines_(lines), replacementsLeft_(replacements) {
        out_.reserve(reserve);
    }

    void Put(Char c) {
        if (c == Char('\n')) {
            out_.push_back(c);
            cleaning_ = lineFeeds_ < lines_;
            ++lineFeeds_;
            column_ = 0;
            return;
        }
        if (cleaning_ && c == Char(' ') && column_ > 0 && column_ < window_ &&
            out_.back() == Char(' ') && replacementsLeft_ > 0) {
            --replacementsLeft_;
            return;
        }
        out_.push_back(c);
        ++column_;
    }
    void Put(const std::string& ascii) {
        for (char c : ascii) {
            Put(static_cast<Char>(c));
        }
    }
    std::size_t size() const { return out_.size(); }
    std::basic_string<Char> Take() { return std::move(out_); }

  private:
    std::basic_string<Char> out_;
    std::size_t window_;
    std::size_t column_ = 0;
    bool cleaning_ = false; // the first line is never cleaned
    uint32_t lineFeeds_ = 0;
    uint32_t lines_;
    uint32_t replacementsLeft_;
};

// The length of a block number of format f at text[i] that is followed by one
// blank and a letter or digit (0: none there).
template <typename Char>
std::size_t BlockNumberAt(std::basic_string_view<Char> text, std::size_t i,
                          const BlockNumberFormat& f) {
    const std::size_t n = text.size();
    std::size_t j = i;
    if (f.prefix != 0) {
        if (j >= n || Unit(text[j]) != f.prefix) {
            return 0;
        }
        ++j;
    }
    std::size_t d = j;
    while (d < n && d - j <= 10 && IsAsciiDigit(Unit(text[d]))) {
        ++d;
    }
    const std::size_t digits = d - j;
    if (digits < 1 || digits > 10 || d + 1 >= n || text[d] != Char(' ')) {
        return 0;
    }
    const char32_t next = Unit(text[d + 1]);
    return IsAsciiLetter(next) || IsAsciiDigit(next) ? d - i : 0;
}

} // namespace

BlockNumberFormat ReadBlockNumberFormat(std::u16string_view format) {
    BlockNumberFormat f;
    f.length = format.size();
    if (!format.empty() && IsAsciiLetter(format[0])) {
        f.prefix = format[0];
    }
    for (char16_t c : format) {
        if (IsAsciiDigit(c)) {
            ++f.width;
        }
    }
    return f;
}

std::string BlockNumberText(const BlockNumberFormat& f, int32_t value) {
    char digits[320];
    std::snprintf(digits, sizeof digits, "%0*d", f.width > 300 ? 300 : f.width,
                  static_cast<int>(value));
    std::string s;
    if (f.prefix != 0) {
        s.push_back(static_cast<char>(f.prefix));
    }
    return s + digits;
}

template <typename Char>
RenumberResult<Char> RenumberBlocks(std::basic_string_view<Char> text, const RenumberParams& p) {
    RenumberResult<Char> r;
    const BlockNumberFormat current = ReadBlockNumberFormat(p.currentFormat);
    const BlockNumberFormat next = ReadBlockNumberFormat(p.newFormat);
    const std::size_t window = current.prefix != 0 ? 12 : next.length + 3;
    Writer<Char> w(text.size() + text.size() / 8 + 64, window, p.cleanLines, p.cleanReplacements);
    // The value wraps like the 32-bit counter it is: start - step, then
    // + step before each number.
    uint32_t value = static_cast<uint32_t>(p.start) - static_cast<uint32_t>(p.step);
    auto putNumber = [&] {
        value += static_cast<uint32_t>(p.step);
        w.Put(BlockNumberText(next, static_cast<int32_t>(value)));
        ++r.renumbered;
    };
    const std::size_t placeholder = sizeof kBlockNumberPlaceholder - 1;
    const std::size_t n = text.size();
    std::size_t nextCheck = 0;
    std::size_t i = 0;
    while (i < n) {
        if (i >= nextCheck) {
            if (p.cancel != nullptr && p.cancel->load(std::memory_order_relaxed)) {
                return {RenumberStatus::kCancelled, {}, 0};
            }
            if (w.size() > p.maxUnits) {
                return {RenumberStatus::kTooLong, {}, 0};
            }
            nextCheck = i + 4096;
        }
        const Char c = text[i];
        if (c == Char('\n')) {
            w.Put(c);
            ++i;
            // The old number gives way to the next one; the blank and the
            // letter or digit after it stay (the letter may begin a run of Q).
            if (const std::size_t len = BlockNumberAt(text, i, current)) {
                putNumber();
                w.Put(Char(' '));
                i += len + 1;
            }
        } else if (c == Char('Q')) {
            // Q written in the text itself counts as a placeholder too: every
            // nine Q of a run, from its start, become a number.
            std::size_t run = 0;
            while (i + run < n && text[i + run] == Char('Q')) {
                ++run;
            }
            for (std::size_t k = 0; k < run / placeholder; ++k) {
                putNumber();
                if (w.size() > p.maxUnits) {
                    return {RenumberStatus::kTooLong, {}, 0};
                }
            }
            for (std::size_t k = 0; k < run % placeholder; ++k) {
                w.Put(Char('Q'));
            }
            i += run;
        } else {
            w.Put(c);
            ++i;
        }
    }
    if (w.size() > p.maxUnits) {
        return {RenumberStatus::kTooLong, {}, 0};
    }
    r.text = w.Take();
    return r;
}

template RenumberResult<char> RenumberBlocks<char>(std::string_view, const RenumberParams&);
template RenumberResult<char16_t> RenumberBlocks<char16_t>(std::u16string_view,
                                                           const RenumberParams&);

} // namespace lvt
