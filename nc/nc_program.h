#pragma once
// The NC program as the RS232 window handles it, without the window: the
// backup name of a saved file, the line count, the received text made
// printable, the status line, the send button's time text and the check of
// the program's tool calls against the machine's tool database.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "nc/serial_transfer.h"

namespace lvt {

struct MachineProfile;

// A local date and time.
struct StampTime {
    int year, month, day, hour, minute, second;
};

// The date stamp of a backup name: German (language 49) day, month, year,
// otherwise year, month, day, then the time; every "." and ":" becomes "_".
std::u16string BackupDateStamp(const StampTime& t, uint32_t language);

// The path without its last 4 characters, "_Save_", the stamp, "." and the
// part of the path after its last "." (C:\nc\p01.dat ->
// C:\nc\p01_Save_13_12_2026_21_30_05.dat).
std::u16string BackupName(std::u16string_view path, std::u16string_view stamp);

// CR LF pairs in the text; 0 for a text shorter than 2 units.
uint32_t CountLines(std::u16string_view text);

// Replaces every zero byte among the first count bytes by a blank (count is
// kept below capacity, so the terminating zero stays).
void ZerosToBlanks(char* text, uint32_t count, uint32_t capacity);

// "n Bytes" of the status line; red from the machine's Mem value on.
std::u16string ProgramSizeText(uint32_t characters);
inline bool ProgramSizeIsRed(uint32_t characters, uint32_t mem) {
    return characters >= mem;
}

// The words of the send button's tool tip and of the send progress.
struct TransferTimeWords {
    std::u16string before; // "Übertragungszeit: "
    std::u16string hours, minutes, seconds;
    std::u16string after;
};
// before, "%02i" hours, hours word, "%02i" minutes, ..., after.
std::u16string TransferTimeText(const TransferTime& t, const TransferTimeWords& words);

// The status line while sending: "<sent> / <total> Bytes" and the line time
// of the rest.
std::u16string SendProgressText(uint32_t sent, uint32_t total, const TransferTime& left);

// ---------------------------------------------------------------- tool calls

// The tool key of the machine's NC tool length format (T00: prefix "T",
// width 2).
struct ToolKeyFormat {
    std::u16string prefix;
    int width = 0;
    bool umlauts = false; // the format holds ä, Ä, ö, Ö, ü or Ü
};
ToolKeyFormat ReadToolKeyFormat(std::u16string_view format);

// The key of tool n in form 1 to 4 (T05, T 05, T5, T 5 for T00 and n 5).
std::u16string ToolKey(const ToolKeyFormat& f, int n, int form);

// Where positions of a text stand: whether a comment is open there (the
// nearest "(", ")", CR or LF before it is "(") and where their line starts
// (after the last CR LF before it). Asked for growing positions it reads each
// unit at most once, so a long line full of keys is not read again per key.
class CommentScan {
  public:
    explicit CommentScan(std::u16string_view text) : text_(text) {}
    // Moves to p (not before the last position asked) and tells whether a
    // comment is open there.
    bool Open(std::size_t p);
    std::size_t LineStart() const { return lineStart_; }

  private:
    std::u16string_view text_;
    std::size_t pos_ = 0; // the units before pos_ are known
    std::size_t lineStart_ = 0;
    bool open_ = false;
};

// A key ending at end is a whole tool word there when no digit follows it:
// T05 is not the start of T050.
inline bool EndsToolWord(std::u16string_view text, std::size_t end) {
    return end >= text.size() || text[end] < u'0' || text[end] > u'9';
}

// Where key first stands in text as a whole tool word outside a comment
// ("(T05 spare)" calls nothing); npos when nowhere. Program and records are
// searched alike, so a record and the call it fills always agree.
std::size_t FindToolKey(std::u16string_view text, std::u16string_view key);

// The tool call of key in the text: from the key's first place (FindToolKey)
// to the next CR LF (or, without one, the next CR). Empty when the key is not
// there or no line end follows it.
std::u16string_view FindToolCall(std::u16string_view text, std::u16string_view key);

// The NC data text of the first of the machine's 500 tool records that holds
// key (FindToolKey); index -1 when none does.
struct ToolRecordMatch {
    int index = -1;
    std::u16string text;
};
ToolRecordMatch FindToolRecord(const MachineProfile& machine, std::u16string_view key);

// The keys of tools 1 to 499 in one form, found in one scan of a text: the
// places FindToolKey gives, for all tools at once. Usable when no key is empty
// or holds a line break.
class ToolKeyScan {
  public:
    static constexpr int kLastTool = 499;
    ToolKeyScan(const ToolKeyFormat& f, int form);
    bool Usable() const { return usable_; }

    // Calls found(tool, position, line start) for each key that stands in s
    // as a whole tool word outside a comment, in order of position; the line
    // starts after the last CR LF before the key.
    template <typename Found> void Scan(std::u16string_view s, Found&& found) const {
        CommentScan place(s);
        for (std::size_t i = NextCandidate(s, 0); i < s.size(); i = NextCandidate(s, i + 1)) {
            const int n = ToolAt(s, i);
            if (n > 0 && !place.Open(i)) {
                found(n, i, place.LineStart());
            }
        }
    }
    // Per tool, the index of the first record that holds its key, -1 for
    // none (FindToolRecord for all tools at once).
    std::vector<int> FirstRecords(const MachineProfile& machine) const;

  private:
    int ToolAt(std::u16string_view s, std::size_t i) const;
    std::size_t NextCandidate(std::u16string_view s, std::size_t from) const;

    std::u16string prefix_;
    std::vector<std::u16string> keys_; // index = tool number
    std::vector<uint8_t> first_;       // per UTF-16 unit: some key begins with it
    char16_t lead_ = 0;                // the unit every key begins with, if there is one
    bool oneLead_ = false;
    bool usable_ = true;
};

// Before a send: 1 when a tool the program calls (form 1) is in the database
// with an NC data text other than the call, else 0. Tools the database does
// not hold do not count.
struct ToolOffsetCheck {
    int result = 0;
    bool umlauts = false; // show the umlaut message (the check still runs)
};
ToolOffsetCheck CheckToolOffsets(const MachineProfile& machine, std::u16string_view text);
// The same, searching the whole text for each tool in turn; CheckToolOffsets
// gives the same from one scan and falls back on this for keys it cannot
// scan for.
ToolOffsetCheck CheckToolOffsetsByFullSearch(const MachineProfile& machine,
                                             std::u16string_view text);

} // namespace lvt
