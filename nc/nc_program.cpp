/*
 * Builds the program's status and timing texts and its backup name, and checks its tool calls
 * against the machine's tool records. ReadToolKeyFormat and ToolKey build the key of each tool.
 * FindToolKey finds a key as a whole word outside comments, using CommentScan, and FindToolCall
 * cuts the line from there. CheckToolOffsetsByFullSearch searches the program and the records once
 * per tool. CheckToolOffsets instead builds a ToolKeyScan with every key and scans the program and
 * each record once, falling back on the full search when the keys cannot be scanned for.
 */
#include "nc/nc_program.h"

#include <algorithm>
#include <cstdio>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "common/fixed_text.h"
#include "settings/lvt_options.h"
#include "tools/tool_record.h"

namespace lvt {
namespace {

std::u16string Ascii(const char* s) {
    std::u16string out;
    for (; *s; ++s) {
        out.push_back(static_cast<char16_t>(static_cast<unsigned char>(*s)));
    }
    return out;
}

std::u16string Decimal(uint32_t n) {
    return Ascii(std::to_string(n).c_str());
}

std::u16string TwoDigits(uint32_t n) {
    char b[16];
    // %02u pads but never cuts: 7 gives "07", 125 gives "125".
    std::snprintf(b, sizeof b, "%02u", n);
    return Ascii(b);
}

// The first unit c at or after from in s, s.size() when there is none. The
// prefix letter is rare in most programs, so this is most of a pass.
std::size_t FindUnit(std::u16string_view s, std::size_t from, char16_t c) {
    const char16_t* p = s.data() + std::min(from, s.size());
    const char16_t* const end = s.data() + s.size();
#if defined(__SSE2__) && defined(__GNUC__)
    const __m128i want = _mm_set1_epi16(static_cast<short>(c));
    // Each pass compares 32 units as four unaligned 8-unit loads; movemask gives two bits per
    // equal unit, so the lowest set bit halved is the offset. The last units, fewer than 32, go
    // through the plain loop.
    for (; end - p >= 32; p += 32) {
        const __m128i* v = reinterpret_cast<const __m128i*>(p);
        const auto mask = [&](int k) {
            return static_cast<uint64_t>(static_cast<uint32_t>(
                _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_loadu_si128(v + k), want))));
        };
        const uint64_t m = mask(0) | mask(1) << 16 | mask(2) << 32 | mask(3) << 48;
        if (m != 0) {
            return static_cast<std::size_t>(p - s.data()) + __builtin_ctzll(m) / 2;
        }
    }
#endif
    for (; p < end; ++p) {
        if (*p == c) {
            return static_cast<std::size_t>(p - s.data());
        }
    }
    return s.size();
}

} // namespace

std::u16string BackupDateStamp(const StampTime& t, uint32_t language) {
    char b[64];
    // Language 49 puts the day first with the full year, other languages the year first; the
    // 64-byte buffer cuts rather than overflows.
    if (language == 49) {
        std::snprintf(b, sizeof b, "%02d.%02d.%d_%02d:%02d:%02d", t.day, t.month, t.year, t.hour,
                      t.minute, t.second);
    } else {
        std::snprintf(b, sizeof b, "%02d.%02d.%02d_%02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                      t.minute, t.second);
    }
    std::u16string s = Ascii(b);
    for (char16_t& c : s) {
        if (c == u'.' || c == u':') {
            c = u'_';
        }
    }
    return s;
}

std::u16string BackupName(std::u16string_view path, std::u16string_view stamp) {
    const std::size_t dot = path.rfind(u'.');
    const std::u16string_view ext =
        dot == std::u16string_view::npos ? std::u16string_view() : path.substr(dot + 1);
    // Exactly four units are dropped whatever the extension; the extension added back is whatever
    // follows the last dot, empty when there is none.
    std::u16string name(path.substr(0, path.size() >= 4 ? path.size() - 4 : 0));
    name += u"_Save_";
    name += stamp;
    name += u".";
    name += ext;
    return name;
}

uint32_t CountLines(std::u16string_view text) {
    uint32_t lines = 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (text[i - 1] == u'\r' && text[i] == u'\n') {
            ++lines;
        }
    }
    return lines;
}

void ZerosToBlanks(char* text, uint32_t count, uint32_t capacity) {
    // n stays below capacity: count 10 with capacity 8 blanks zeros in the first 7 bytes only, and
    // capacity 0 touches nothing.
    const uint32_t n = capacity == 0 ? 0 : (count < capacity ? count : capacity - 1);
    for (uint32_t i = 0; i < n; ++i) {
        if (text[i] == '\0') {
            text[i] = ' ';
        }
    }
}

std::u16string ProgramSizeText(uint32_t characters) {
    return Decimal(characters) + u" Bytes";
}

std::u16string TransferTimeText(const TransferTime& t, const TransferTimeWords& w) {
    return w.before + TwoDigits(t.hours) + w.hours + TwoDigits(t.minutes) + w.minutes +
           TwoDigits(t.seconds) + w.seconds + w.after;
}

std::u16string SendProgressText(uint32_t sent, uint32_t total, const TransferTime& left) {
    return Decimal(sent) + u" / " + Decimal(total) + u" Bytes   " + TwoDigits(left.hours) + u":" +
           TwoDigits(left.minutes) + u":" + TwoDigits(left.seconds);
}

// ---------------------------------------------------------------- tool calls

ToolKeyFormat ReadToolKeyFormat(std::u16string_view format) {
    ToolKeyFormat f;
    format = format.substr(0, 128);
    std::size_t i = 0;
    // The prefix stops at the first blank or digit, while width counts every digit in the format:
    // "X 00" gives prefix "X", width 2.
    while (i < format.size() && format[i] != u' ' && !(format[i] >= u'0' && format[i] <= u'9')) {
        f.prefix.push_back(format[i++]);
    }
    for (char16_t c : format) {
        if (c >= u'0' && c <= u'9') {
            ++f.width;
        }
        if (std::u16string_view(u"äÄöÖüÜ").find(c) != std::u16string_view::npos) {
            f.umlauts = true;
        }
    }
    return f;
}

std::u16string ToolKey(const ToolKeyFormat& f, int n, int form) {
    char b[64];
    const int width = f.width > 30 ? 30 : f.width;
    const bool padZero = form == 1 || form == 2;
    // Forms 1 and 2 pad with zeros, the others with blanks that forms 3 and 4 drop or merge; a
    // number wider than width keeps all its digits.
    std::snprintf(b, sizeof b, padZero ? "%0*d" : "%*d", width, n);
    std::u16string number = Ascii(b);
    std::u16string key = f.prefix;
    switch (form) {
    case 1: key += number; break;
    case 2: key += u" " + number; break;
    case 3:
        for (char16_t c : number) {
            if (c != u' ') {
                key.push_back(c);
            }
        }
        break;
    // Any form other than 1 to 3 is handled as form 4; with width 3, tool 5 is "  5" and still
    // gives "T 5".
    default:
        // A run of blanks becomes one blank.
        for (char16_t c : number) {
            if (c != u' ' || key.empty() || key.back() != u' ') {
                key.push_back(c);
            }
        }
        break;
    }
    return key;
}

bool CommentScan::Open(std::size_t p) {
    // Back from p to the last CR LF: the first bracket or line end met
    // decides the comment, the CR LF the line start.
    bool decided = false;
    // Only units after the last asked position are read; when none of them is a bracket or line
    // end, open_ keeps its earlier value, which still holds.
    for (std::size_t j = p; j > pos_; --j) {
        const char16_t c = text_[j - 1];
        if (!decided && (c == u'(' || c == u')' || c == u'\r' || c == u'\n')) {
            open_ = c == u'(';
            decided = true;
        }
        // Going back, the LF of this CR LF has already decided the comment unless a nearer bracket
        // did, so nothing before it matters.
        if (c == u'\n' && j >= 2 && text_[j - 2] == u'\r') {
            lineStart_ = j;
            break;
        }
    }
    pos_ = p;
    return open_;
}

std::size_t FindToolKey(std::u16string_view text, std::u16string_view key) {
    if (key.empty()) {
        return std::u16string_view::npos;
    }
    CommentScan comments(text);
    // Places are tried from one unit on, so overlapping keys are seen and at only grows, as
    // CommentScan needs: for T05 in "(T05 spare)\r\nT05 M6" the first place is in the comment, the
    // second is returned.
    for (std::size_t at = text.find(key); at != std::u16string_view::npos;
         at = text.find(key, at + 1)) {
        if (EndsToolWord(text, at + key.size()) && !comments.Open(at)) {
            return at;
        }
    }
    return std::u16string_view::npos;
}

namespace {

// The call from a key at `at` to the next CR LF, or without one the next CR;
// empty when no line end follows.
std::u16string_view CallFrom(std::u16string_view text, std::size_t at) {
    // The call leaves out the line end: "T05 M6\r\n" from 0 gives "T05 M6".
    std::size_t end = text.find(u"\r\n", at);
    if (end == std::u16string_view::npos) {
        end = text.find(u'\r', at);
    }
    if (end == std::u16string_view::npos) {
        return {};
    }
    return text.substr(at, end - at);
}

} // namespace

std::u16string_view FindToolCall(std::u16string_view text, std::u16string_view key) {
    const std::size_t at = FindToolKey(text, key);
    return at == std::u16string_view::npos ? std::u16string_view() : CallFrom(text, at);
}

ToolRecordMatch FindToolRecord(const MachineProfile& machine, std::u16string_view key) {
    ToolRecordMatch m;
    for (int i = 0; i < kToolRecordsPerMachine; ++i) {
        const ToolRecord& r = machine.ToolDatabase.Records[i];
        const std::u16string_view data = FixedFieldText(r.NcData, 127);
        if (FindToolKey(data, key) != std::u16string_view::npos) {
            m.index = i;
            m.text = std::u16string(data);
            return m;
        }
    }
    return m;
}

ToolKeyScan::ToolKeyScan(const ToolKeyFormat& f, int form)
    : prefix_(f.prefix), keys_(kLastTool + 1), first_(0x10000, 0) {
    for (int n = 1; n <= kLastTool; ++n) {
        keys_[n] = ToolKey(f, n, form);
        // A key that is empty or holds a line break stops construction before lead_ and first_ are
        // filled; callers check Usable first.
        if (keys_[n].empty() || keys_[n].find_first_of(u"\r\n") != std::u16string::npos) {
            usable_ = false;
            return;
        }
    }
    lead_ = keys_[1][0];
    oneLead_ = true;
    for (int n = 1; n <= kLastTool; ++n) {
        oneLead_ = oneLead_ && keys_[n][0] == lead_;
        first_[keys_[n][0]] = 1;
    }
}

// Every key is the prefix, maybe blanks, and digits that read as its number;
// the digits that follow the blanks at i must all belong to the key, so at
// most one key stands at i as a whole tool word.
int ToolKeyScan::ToolAt(std::u16string_view s, std::size_t i) const {
    const char16_t* const d = s.data();
    const std::size_t size = s.size();
    std::size_t j = i;
    for (const char16_t c : prefix_) {
        if (j == size || d[j++] != c) {
            return 0;
        }
    }
    while (j < size && d[j] == u' ') {
        ++j;
    }
    const std::size_t digits = j;
    int n = 0;
    for (; j < size && d[j] >= u'0' && d[j] <= u'9'; ++j) {
        // Digits beyond kLastTool are still consumed but no longer added, so n cannot overflow and
        // the length test still rejects the number.
        if (n <= kLastTool) {
            n = n * 10 + (d[j] - u'0');
        }
    }
    // The key must end exactly where the digit run ends: with T00 form 1, "T05 " gives tool 5,
    // "T050" reads 50 whose key "T50" is 3 units against 4, and "T5" is too short for "T05".
    if (j == digits || n < 1 || n > kLastTool || keys_[n].size() != j - i) {
        return 0;
    }
    return std::equal(keys_[n].begin(), keys_[n].end(), d + i) ? n : 0;
}

std::size_t ToolKeyScan::NextCandidate(std::u16string_view s, std::size_t from) const {
    if (oneLead_) {
        return FindUnit(s, from, lead_);
    }
    while (from < s.size() && !first_[s[from]]) {
        ++from;
    }
    return from;
}

std::vector<int> ToolKeyScan::FirstRecords(const MachineProfile& machine) const {
    std::vector<int> recordOf(kLastTool + 1, -1);
    for (int i = 0; i < kToolRecordsPerMachine; ++i) {
        Scan(FixedFieldText(machine.ToolDatabase.Records[i].NcData, 127),
             [&](int n, std::size_t, std::size_t) {
                 if (recordOf[n] < 0) {
                     recordOf[n] = i;
                 }
             });
    }
    return recordOf;
}

ToolOffsetCheck CheckToolOffsetsByFullSearch(const MachineProfile& machine,
                                             std::u16string_view text) {
    ToolOffsetCheck c;
    const ToolKeyFormat f = ReadToolKeyFormat(FixedFieldText(machine.NcToolLengthFormat, 256));
    c.umlauts = f.umlauts;
    // A mismatch sets result while the loop goes on, which gives the same result as
    // CheckToolOffsets stopping at the first one.
    for (int n = 1; n <= 499; ++n) {
        const std::u16string key = ToolKey(f, n, 1);
        const std::u16string_view call = FindToolCall(text, key);
        if (call.empty()) {
            continue;
        }
        const ToolRecordMatch record = FindToolRecord(machine, key);
        // The whole record text must equal the call line, so a record that holds the key but
        // differs in any other word counts.
        if (record.index >= 0 && record.text != call) {
            c.result = 1;
        }
    }
    return c;
}

ToolOffsetCheck CheckToolOffsets(const MachineProfile& machine, std::u16string_view text) {
    const ToolKeyFormat f = ReadToolKeyFormat(FixedFieldText(machine.NcToolLengthFormat, 256));
    const ToolKeyScan keys(f, 1);
    if (!keys.Usable()) {
        return CheckToolOffsetsByFullSearch(machine, text);
    }
    ToolOffsetCheck c;
    c.umlauts = f.umlauts;
    std::vector<std::size_t> firstAt(ToolKeyScan::kLastTool + 1, std::u16string_view::npos);
    keys.Scan(text, [&](int n, std::size_t at, std::size_t) {
        if (firstAt[n] == std::u16string_view::npos) {
            firstAt[n] = at;
        }
    });
    const std::vector<int> recordOf = keys.FirstRecords(machine);
    for (int n = 1; n <= ToolKeyScan::kLastTool && c.result == 0; ++n) {
        if (firstAt[n] == std::u16string_view::npos || recordOf[n] < 0) {
            continue;
        }
        // The call is cut from the first place as FindToolCall would cut it, so an empty call is
        // skipped as in the full search.
        const std::u16string_view call = CallFrom(text, firstAt[n]);
        const std::u16string_view record =
            FixedFieldText(machine.ToolDatabase.Records[recordOf[n]].NcData, 127);
        if (!call.empty() && call != record) {
            c.result = 1;
        }
    }
    return c;
}

} // namespace lvt
