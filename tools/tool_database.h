#pragma once
// What the tool database window does to the records: the list rows, picking a
// tool, copy/move/paste/delete singly and in ranges, and the marks those
// operations leave. Tool n is record n - 1; tool 0 has no record, and an
// operation naming it touches nothing.
#include "tools/tool_record.h"

#include <cstdint>
#include <functional>
#include <string>

namespace lvt {

constexpr int kLastListedTool = kToolRecordsPerMachine - 1; // 499
// Appended to a pasted copy's NC data so that it differs from its source.
constexpr char16_t kCopyMark[] = u"___!!!";

bool IsToolOccupied(const ToolRecord& r); // current date not empty
// Record of tool n, or null for tool 0 and numbers outside 1..499.
ToolRecord* ToolOf(ToolDatabase& db, int tool);
const ToolRecord* ToolOf(const ToolDatabase& db, int tool);

int ClampToolNumber(int n); // 0..499

// The last occupied tool from 499 down to 2, or `current` when there is none.
int LastOccupiedTool(const ToolDatabase& db, int current);

std::u16string ToolNumberText(int tool); // "%03i"
struct ToolRow {
    std::u16string number, ncData, description;
};
// Row 0 gets the text given for it.
ToolRow ToolRowTexts(const ToolDatabase& db, int tool, const std::u16string& row0Text);

// A menu entry while its mark is set: "text    12".
std::u16string MarkedMenuText(const std::u16string& text, int tool);

// Asks before an occupied target is overwritten or a tool deleted: true = go on.
using ToolQuestion = std::function<bool(int tool)>;

enum class PasteOutcome : uint8_t {
    Pasted,
    Declined, // the user kept the target
    Refused,  // tool 0 or the source itself
};

// Copies the source onto the target (a copy's NC data gets the copy mark,
// shortened so that the field keeps its width); a move clears the source.
PasteOutcome PasteTool(ToolDatabase& db, int source, int target, bool move,
                       const ToolQuestion& overwrite);
bool DeleteTool(ToolDatabase& db, int tool);

// Pastes the source into every tool from start to end except the source
// itself; occupied tools only when `overwrite` agrees. Returns the number of
// tools pasted; `changed(tool)` is told about each.
int PasteRange(ToolDatabase& db, int source, int start, int end, const ToolQuestion& overwrite,
               const std::function<void(int tool)>& changed);
int DeleteRange(ToolDatabase& db, int start, int end, const std::function<void(int tool)>& changed);

// Marks of the copy, move and range operations.
struct ToolMarks {
    int source = -1; // copy or move source, -1 none
    bool move = false;
    int pasteStart = -1;  // first tool of a range paste
    int deleteStart = -1; // first tool of a range delete

    bool copyPending() const { return source >= 0; }
    void Clear() { *this = ToolMarks(); }
};

enum class MarkResult : uint8_t { Done, Ignored, NoSource, NoStart };

MarkResult MarkCopy(ToolMarks& m, int selected);
MarkResult MarkMove(ToolMarks& m, int selected);
MarkResult MarkPasteStart(ToolMarks& m, int selected);
MarkResult MarkDeleteStart(ToolMarks& m, int selected);

} // namespace lvt
