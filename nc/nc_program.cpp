#include "nc/nc_program.h"

#include <cstdio>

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
    std::snprintf(b, sizeof b, "%02u", n);
    return Ascii(b);
}

// The text of a fixed UTF-16 field up to its terminating zero.
std::u16string_view FixedFieldText(const char16_t* field, std::size_t capacity) {
    std::size_t n = 0;
    while (n < capacity && field[n] != 0) {
        ++n;
    }
    return {field, n};
}

} // namespace

std::u16string BackupDateStamp(const StampTime& t, uint32_t language) {
    char b[64];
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
    for (std::size_t j = p; j > pos_; --j) {
        const char16_t c = text_[j - 1];
        if (!decided && (c == u'(' || c == u')' || c == u'\r' || c == u'\n')) {
            open_ = c == u'(';
            decided = true;
        }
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
    for (std::size_t at = text.find(key); at != std::u16string_view::npos;
         at = text.find(key, at + 1)) {
        if (EndsToolWord(text, at + key.size()) && !comments.Open(at)) {
            return at;
        }
    }
    return std::u16string_view::npos;
}

std::u16string_view FindToolCall(std::u16string_view text, std::u16string_view key) {
    const std::size_t at = FindToolKey(text, key);
    if (at == std::u16string_view::npos) {
        return {};
    }
    std::size_t end = text.find(u"\r\n", at);
    if (end == std::u16string_view::npos) {
        end = text.find(u'\r', at);
    }
    if (end == std::u16string_view::npos) {
        return {};
    }
    return text.substr(at, end - at);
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

ToolOffsetCheck CheckToolOffsets(const MachineProfile& machine, std::u16string_view text) {
    ToolOffsetCheck c;
    const ToolKeyFormat f = ReadToolKeyFormat(FixedFieldText(machine.NcToolLengthFormat, 256));
    c.umlauts = f.umlauts;
    for (int n = 1; n <= 499; ++n) {
        const std::u16string key = ToolKey(f, n, 1);
        const std::u16string_view call = FindToolCall(text, key);
        if (call.empty()) {
            continue;
        }
        const ToolRecordMatch record = FindToolRecord(machine, key);
        if (record.index >= 0 && record.text != call) {
            c.result = 1;
        }
    }
    return c;
}

} // namespace lvt
