#include "nc/nc_tool_update.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "nc/nc_program.h"
#include "settings/lvt_options.h"
#include "tools/tool_record.h"

namespace lvt {
namespace {

constexpr int kLastTool = ToolKeyScan::kLastTool;

std::u16string_view FormatText(const MachineProfile& machine) {
    std::size_t n = 0;
    while (n < 256 && machine.NcToolLengthFormat[n] != 0) {
        ++n;
    }
    return {machine.NcToolLengthFormat, n};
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

std::u16string_view RecordText(const MachineProfile& machine, int index) {
    const char16_t* data = machine.ToolDatabase.Records[index].NcData;
    std::size_t n = 0;
    while (n < 127 && data[n] != 0) {
        ++n;
    }
    return {data, n};
}

// The text with some of its lines rewritten; a line is known by the place
// where it starts in the original text.
struct LineState {
    struct Line {
        std::u16string text; // without the CR LF
        uint32_t version = 0;
    };
    std::u16string_view text;
    std::unordered_map<std::size_t, Line> changed;
    std::vector<std::size_t> changedStarts;
    std::size_t length = 0; // units of the whole current text
};

// Where the line starting at start ends: its CR LF, npos for the last piece.
std::size_t LineEnd(std::u16string_view text, std::size_t start) {
    return text.find(u"\r\n", start);
}

// One pass, line by line. Without CR or LF in keys and record texts a call
// never leaves its line, a key never spans a line break and whether it is a
// tool word outside a comment is decided within its line (a CR or LF closes a
// comment), so the first call of a key lies in the first line that holds it
// as one: a rewritten line is searched in its new text, every other one is
// known from one scan of the original.
// Keys of different tools differ (they hold different numbers). Returns -1
// when the pass needs the full search.
int LinePass(const MachineProfile& machine, const ToolKeyFormat& f, int form, LineState& s,
             uint32_t maxUnits, ToolUpdateResult& r) {
    const ToolKeyScan t(f, form);
    if (!t.Usable()) {
        return -1;
    }
    const std::vector<int> recordOf = t.FirstRecords(machine);
    // Per key, the first place in each original line that holds it.
    std::vector<std::vector<std::pair<std::size_t, std::size_t>>> found(kLastTool + 1);
    t.Scan(s.text, [&](int n, std::size_t at, std::size_t lineStart) {
        auto& places = found[n];
        if (places.empty() || places.back().first != lineStart) {
            places.emplace_back(lineStart, at);
        }
    });
    // Per key, where it stands in rewritten lines, noted when a line is
    // rewritten (an entry of an older version of the line no longer counts).
    struct Hit {
        std::size_t line, at;
        uint32_t version;
    };
    std::vector<std::vector<Hit>> inChanged(kLastTool + 1);
    int calls = 0;
    for (int n = 1; n <= kLastTool; ++n) {
        std::size_t line = std::u16string_view::npos;
        std::size_t at = 0;
        for (const Hit& h : inChanged[n]) {
            if (h.line < line && s.changed[h.line].version == h.version) {
                line = h.line;
                at = h.at;
            }
        }
        for (const auto& [start, p] : found[n]) {
            if (start >= line) {
                break;
            }
            if (s.changed.count(start) == 0) {
                line = start;
                at = p - start;
                break;
            }
        }
        if (line == std::u16string_view::npos) {
            continue;
        }
        const auto old = s.changed.find(line);
        const std::size_t end = LineEnd(s.text, line);
        const std::u16string_view current =
            old != s.changed.end()
                ? std::u16string_view(old->second.text)
                : s.text.substr(line,
                                (end == std::u16string_view::npos ? s.text.size() : end) - line);
        // The call ends at the line's CR LF; in the last piece at its next CR.
        std::size_t callEnd = current.size();
        if (end == std::u16string_view::npos) {
            callEnd = current.find(u'\r', at);
            if (callEnd == std::u16string_view::npos) {
                continue; // no line end after the key: no call
            }
        }
        ++calls;
        if (recordOf[n] < 0) {
            continue;
        }
        const std::u16string_view record = RecordText(machine, recordOf[n]);
        const std::size_t length = s.length - (callEnd - at) + record.size();
        if (length >= maxUnits) {
            ++r.skipped;
            continue;
        }
        std::u16string next(current.substr(0, at));
        next += record;
        next += current.substr(callEnd);
        s.length = length;
        if (old == s.changed.end()) {
            s.changedStarts.push_back(line);
        }
        LineState::Line& changed = s.changed[line];
        changed.text = std::move(next);
        ++changed.version;
        t.Scan(changed.text, [&](int m, std::size_t p, std::size_t) {
            if (m > n) {
                inChanged[m].push_back({line, p, changed.version});
            }
        });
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
    // The unchanged stretches between the rewritten lines are copied whole.
    std::sort(s.changedStarts.begin(), s.changedStarts.end());
    r.text.reserve(s.length);
    std::size_t from = 0;
    for (std::size_t start : s.changedStarts) {
        r.text.append(text.substr(from, start - from));
        r.text += s.changed[start].text;
        const std::size_t end = LineEnd(text, start);
        from = end == std::u16string_view::npos ? text.size() : end;
    }
    r.text.append(text.substr(from));
    return r;
}

} // namespace lvt
