/*
 * Implements the record operations behind the tool database window. Tool n is looked up as record
 * n - 1, with bounds checks. The file builds the texts of the list rows and does single and range
 * paste and delete, with range operations calling PasteTool or DeleteTool once per tool and
 * reporting each changed tool through a callback. The Mark functions only change ToolMarks, never
 * records, and decide which of copy, move, range paste and range delete may start while others are
 * pending.
 */
#include "tools/tool_database.h"

#include "common/format.h"
#include "tools/tool_file.h"

#include <cstring>

namespace lvt {

// Occupancy depends only on the first CurrentDate character, so a record with other text but an
// empty date counts as free and is overwritten without a question.
bool IsToolOccupied(const ToolRecord& r) {
    return r.CurrentDate[0] != 0;
}

ToolRecord* ToolOf(ToolDatabase& db, int tool) {
    // Tool 0 and numbers above 499 or below 1 give null, so every writer that goes through ToolOf
    // does nothing for them.
    return tool >= 1 && tool <= kLastListedTool ? &db.Records[tool - 1] : nullptr;
}

const ToolRecord* ToolOf(const ToolDatabase& db, int tool) {
    return tool >= 1 && tool <= kLastListedTool ? &db.Records[tool - 1] : nullptr;
}

int ClampToolNumber(int n) {
    // For example, 612 becomes 499 and -3 becomes 0; 0 itself is kept even though it has no
    // record.
    return n < 0 ? 0 : n > kLastListedTool ? kLastListedTool : n;
}

int LastOccupiedTool(const ToolDatabase& db, int current) {
    // The scan stops at 2, so tool 1 is never returned even when it is the only occupied tool;
    // `current` is returned instead.
    for (int tool = kLastListedTool; tool >= 2; --tool)
        if (IsToolOccupied(db.Records[tool - 1]))
            return tool;
    return current;
}

std::u16string ToolNumberText(int tool) {
    // Zero-padded to three digits: 7 gives "007", 42 gives "042", and 499 stays "499".
    return Format("%03i", tool);
}

ToolRow ToolRowTexts(const ToolDatabase& db, int tool, const std::u16string& row0Text) {
    // Numbers without a record, other than 0, get only the number text; both other columns stay
    // empty.
    ToolRow row{ToolNumberText(tool), {}, {}};
    if (const ToolRecord* r = ToolOf(db, tool)) {
        row.ncData = std::u16string(ToolText(*r, ToolTextField::NcData));
        row.description = std::u16string(ToolText(*r, ToolTextField::Description));
    } else if (tool == 0) {
        row.ncData = row0Text;
    }
    return row;
}

std::u16string MarkedMenuText(const std::u16string& text, int tool) {
    // Four spaces separate text and number: ("Copy", 12) gives "Copy    12".
    return text + u"    " + Format("%i", tool);
}

PasteOutcome PasteTool(ToolDatabase& db, int source, int target, bool move,
                       const ToolQuestion& overwrite) {
    ToolRecord* from = ToolOf(db, source);
    ToolRecord* to = ToolOf(db, target);
    // Same source and target is refused: a move would copy and then wipe the tool, and a copy
    // would append the mark to itself.
    if (!from || !to || from == to)
        return PasteOutcome::Refused;
    // The question is asked only for an occupied target; a "no" leaves both records untouched.
    if (IsToolOccupied(*to) && !overwrite(target))
        return PasteOutcome::Declined;
    *to = *from;
    if (move) {
        // A move zeroes the whole source record, which also empties its date, so it no longer
        // counts as occupied.
        std::memset(from, 0, sizeof *from);
        return PasteOutcome::Pasted;
    }
    // The mark length leaves out the terminator, and the capacity is the field's element count
    // minus one for its terminator.
    constexpr size_t kMarkLength = sizeof kCopyMark / sizeof kCopyMark[0] - 1;
    constexpr size_t kCapacity = sizeof to->NcData / sizeof to->NcData[0] - 1;
    std::u16string nc(ToolText(*to, ToolTextField::NcData));
    // Text that is too long is cut so the mark still fits. If the capacity were 128, a
    // 125-character text would be cut to 122, then the 6 mark characters give 128.
    if (nc.size() > kCapacity - kMarkLength)
        nc.resize(kCapacity - kMarkLength);
    SetToolText(*to, ToolTextField::NcData, nc + kCopyMark);
    return PasteOutcome::Pasted;
}

bool DeleteTool(ToolDatabase& db, int tool) {
    ToolRecord* r = ToolOf(db, tool);
    if (!r)
        return false;
    // Zeroing clears the date as well, so the deleted tool counts as free afterwards.
    std::memset(r, 0, sizeof *r);
    return true;
}

int PasteRange(ToolDatabase& db, int source, int start, int end, const ToolQuestion& overwrite,
               const std::function<void(int tool)>& changed) {
    int pasted = 0;
    // An invalid source pastes nothing and never calls `changed`.
    if (!ToolOf(db, source))
        return 0;
    // A start below 1 is raised to 1, and the end is capped at 499; start > end runs no step. A
    // source inside the range is refused by PasteTool and not counted.
    for (int tool = start < 1 ? 1 : start; tool <= end && tool <= kLastListedTool; ++tool) {
        if (PasteTool(db, source, tool, false, overwrite) == PasteOutcome::Pasted) {
            ++pasted;
            // Declined and refused tools are neither counted nor reported.
            changed(tool);
        }
    }
    return pasted;
}

int DeleteRange(ToolDatabase& db, int start, int end,
                const std::function<void(int tool)>& changed) {
    int deleted = 0;
    // No question is asked per tool here; the caller confirms the whole range beforehand.
    for (int tool = start < 1 ? 1 : start; tool <= end && tool <= kLastListedTool; ++tool) {
        if (DeleteTool(db, tool)) {
            ++deleted;
            changed(tool);
        }
    }
    return deleted;
}

MarkResult MarkCopy(ToolMarks& m, int selected) {
    // A copy is refused while a range delete is started, a move is pending or a range paste is
    // started; a repeated copy just replaces the source.
    if (m.deleteStart >= 0 || m.move || m.pasteStart >= 0)
        return MarkResult::Ignored;
    m.source = selected;
    return MarkResult::Done;
}

MarkResult MarkMove(ToolMarks& m, int selected) {
    // A move is refused while any source, copy or move, is already set, or while either range has
    // a start.
    if (m.pasteStart >= 0 || m.deleteStart >= 0 || m.copyPending())
        return MarkResult::Ignored;
    m.source = selected;
    m.move = true;
    return MarkResult::Done;
}

MarkResult MarkPasteStart(ToolMarks& m, int selected) {
    // NoSource is checked first; a move source cannot begin a range paste.
    if (!m.copyPending())
        return MarkResult::NoSource;
    if (m.move || m.deleteStart >= 0)
        return MarkResult::Ignored;
    m.pasteStart = selected;
    return MarkResult::Done;
}

MarkResult MarkDeleteStart(ToolMarks& m, int selected) {
    // Only a pending range paste blocks a delete start, so it may be set while a copy source is
    // pending.
    if (m.pasteStart >= 0)
        return MarkResult::Ignored;
    m.deleteStart = selected;
    return MarkResult::Done;
}

} // namespace lvt
