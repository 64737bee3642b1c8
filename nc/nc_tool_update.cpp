#include "nc/nc_tool_update.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "nc/nc_program.h"
#include "settings/lvt_options.h"
#include "tools/tool_record.h"

namespace lvt {
namespace {

constexpr int kLastTool = 499;

std::u16string_view FormatText(const MachineProfile& machine) {
    std::size_t n = 0;
    while (n < 256 && machine.NcToolLengthFormat[n] != 0) {
        ++n;
    }
    return {machine.NcToolLengthFormat, n};
}

bool HasLineBreak(std::u16string_view s) {
    return s.find_first_of(u"\r\n") != std::u16string_view::npos;
}

// One pass of the full search; returns the number of calls found.
int FullSearchPass(const MachineProfile& machine, const ToolKeyFormat& f, int form,
                   std::u16string& text, uint32_t maxUnits, ToolUpdateResult& r) {
    int calls = 0;
    for (int n = 1; n <= kLastTool; ++n) {
        const std::u16string key = ToolKey(f, n, form);
        const std::u16string_view call = FindToolCall(text, key);
        if (call.empty()) {
            continue;
        }
        ++calls;
        const ToolRecordMatch record = FindToolRecord(machine, key);
        if (record.index < 0) {
            continue;
        }
        if (text.size() - call.size() + record.text.size() >= maxUnits) {
            ++r.skipped;
            continue;
        }
        const std::size_t at = static_cast<std::size_t>(call.data() - text.data());
        text.replace(at, call.size(), record.text);
        ++r.replaced;
    }
    return calls;
}

// The text split at its CR LF pairs; the piece after the last pair is the
// tail, where a call must end at a CR.
struct Lines {
    std::vector<std::size_t> start, end; // end: the CR of the pair, or the text end
};
Lines SplitLines(std::u16string_view text) {
    Lines l;
    std::size_t s = 0;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == u'\r' && text[i + 1] == u'\n') {
            l.start.push_back(s);
            l.end.push_back(i);
            s = i + 2;
            ++i;
        }
    }
    l.start.push_back(s);
    l.end.push_back(text.size());
    return l;
}

// A text as its original lines, some of them rewritten.
struct LineState {
    std::u16string_view text;
    Lines lines;
    std::vector<int> slot;             // per line: index in texts, -1 as it was
    std::vector<uint32_t> changed;     // rewritten lines
    std::vector<std::u16string> texts; // their current text (without the CR LF)
    std::size_t length = 0;            // units of the whole current text
};

std::u16string_view CurrentLine(const LineState& s, uint32_t line) {
    if (s.slot[line] >= 0) {
        return s.texts[s.slot[line]];
    }
    return s.text.substr(s.lines.start[line], s.lines.end[line] - s.lines.start[line]);
}

// One pass, line by line. Without CR or LF in keys and record texts a call
// never leaves its line and a key never spans a line break, so the first call
// of a key lies in the first line that holds it: a rewritten line is searched
// in its new text, every other one is known from one scan of the original.
// Returns -1 when the pass needs the full search.
int LinePass(const MachineProfile& machine, const ToolKeyFormat& f, int form, LineState& s,
             uint32_t maxUnits, ToolUpdateResult& r) {
    std::vector<std::u16string> keys(kLastTool + 1);
    for (int n = 1; n <= kLastTool; ++n) {
        keys[n] = ToolKey(f, n, form);
        if (keys[n].empty() || HasLineBreak(keys[n])) {
            return -1;
        }
    }
    std::unordered_map<std::u16string_view, int> keyOf;
    std::vector<std::size_t> lengths;
    std::u16string firstChars;
    for (int n = 1; n <= kLastTool; ++n) {
        keyOf.emplace(keys[n], n); // of equal keys the lowest tool answers
        if (std::find(lengths.begin(), lengths.end(), keys[n].size()) == lengths.end()) {
            lengths.push_back(keys[n].size());
        }
        if (firstChars.find(keys[n][0]) == std::u16string::npos) {
            firstChars.push_back(keys[n][0]);
        }
    }
    // Per key, the original lines that hold it, in text order.
    std::vector<std::vector<uint32_t>> found(kLastTool + 1);
    for (uint32_t line = 0; line < s.lines.start.size(); ++line) {
        const std::size_t e = s.lines.end[line];
        for (std::size_t i = s.lines.start[line]; i < e; ++i) {
            if (firstChars.find(s.text[i]) == std::u16string::npos) {
                continue;
            }
            for (std::size_t len : lengths) {
                if (i + len > e) {
                    continue;
                }
                const auto k = keyOf.find(s.text.substr(i, len));
                if (k == keyOf.end()) {
                    continue;
                }
                // Keys of different tools differ (they hold different numbers).
                auto& at = found[k->second];
                if (at.empty() || at.back() != line) {
                    at.push_back(line);
                }
            }
        }
    }
    const uint32_t tail = static_cast<uint32_t>(s.lines.start.size() - 1);
    int calls = 0;
    for (int n = 1; n <= kLastTool; ++n) {
        const std::u16string& key = keys[n];
        uint32_t line = UINT32_MAX;
        for (uint32_t l : s.changed) {
            if (l < line && CurrentLine(s, l).find(key) != std::u16string_view::npos) {
                line = l;
            }
        }
        for (uint32_t l : found[n]) {
            if (l >= line) {
                break;
            }
            if (s.slot[l] < 0) {
                line = l;
                break;
            }
        }
        if (line == UINT32_MAX) {
            continue;
        }
        const std::u16string_view current = CurrentLine(s, line);
        const std::size_t at = current.find(key);
        // The call ends at the line's CR LF; in the tail at its next CR.
        std::size_t end = current.size();
        if (line == tail) {
            end = current.find(u'\r', at);
            if (end == std::u16string_view::npos) {
                continue; // no line end after the key: no call
            }
        }
        ++calls;
        const ToolRecordMatch record = FindToolRecord(machine, key);
        if (record.index < 0) {
            continue;
        }
        if (s.length - (end - at) + record.text.size() >= maxUnits) {
            ++r.skipped;
            continue;
        }
        std::u16string next(current.substr(0, at));
        next += record.text;
        next += current.substr(end);
        s.length = s.length - (end - at) + record.text.size();
        if (s.slot[line] < 0) {
            s.slot[line] = static_cast<int>(s.texts.size());
            s.texts.push_back(std::move(next));
            s.changed.push_back(line);
        } else {
            s.texts[s.slot[line]] = std::move(next);
        }
        ++r.replaced;
    }
    return calls;
}

bool RecordsHaveLineBreaks(const MachineProfile& machine) {
    for (const ToolRecord& rec : machine.ToolDatabase.Records) {
        for (int i = 0; i < 128 && rec.NcData[i] != 0; ++i) {
            if (rec.NcData[i] == u'\r' || rec.NcData[i] == u'\n') {
                return true;
            }
        }
    }
    return false;
}

} // namespace

ToolUpdateResult UpdateToolDataByFullSearch(const MachineProfile& machine, std::u16string_view text,
                                            uint32_t maxUnits) {
    ToolUpdateResult r;
    const ToolKeyFormat f = ReadToolKeyFormat(FormatText(machine));
    r.umlauts = f.umlauts;
    r.text = std::u16string(text);
    for (int form = 1; form <= 4; ++form) {
        r.calls = FullSearchPass(machine, f, form, r.text, maxUnits, r);
        if (r.calls > 0) {
            r.form = form;
            break;
        }
    }
    return r;
}

ToolUpdateResult UpdateToolData(const MachineProfile& machine, std::u16string_view text,
                                uint32_t maxUnits) {
    if (RecordsHaveLineBreaks(machine)) {
        return UpdateToolDataByFullSearch(machine, text, maxUnits);
    }
    ToolUpdateResult r;
    const ToolKeyFormat f = ReadToolKeyFormat(FormatText(machine));
    r.umlauts = f.umlauts;
    LineState s;
    s.text = text;
    s.lines = SplitLines(text);
    s.slot.assign(s.lines.start.size(), -1);
    s.length = text.size();
    // A pass that finds no call changes nothing, so every pass starts from
    // the original text.
    for (int form = 1; form <= 4; ++form) {
        const int calls = LinePass(machine, f, form, s, maxUnits, r);
        if (calls < 0) {
            return UpdateToolDataByFullSearch(machine, text, maxUnits);
        }
        if (calls > 0) {
            r.form = form;
            r.calls = calls;
            break;
        }
    }
    if (s.changed.empty()) {
        r.text = std::u16string(text);
        return r;
    }
    r.text.reserve(s.length);
    for (uint32_t line = 0; line < s.lines.start.size(); ++line) {
        r.text += CurrentLine(s, line);
        if (line + 1 < s.lines.start.size()) {
            r.text += u"\r\n";
        }
    }
    return r;
}

} // namespace lvt
