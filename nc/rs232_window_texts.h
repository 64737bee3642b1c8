#pragma once
// Texts, tool tips and the transfer menu of the RS232 window.
#include <cstdint>

#include "common/field_text.h"
#include "resources/rs232_ids.h"
#include "text_ids.h"

namespace lvt {

constexpr uint32_t kRs232WindowCode = 121;

// Button texts put on the template when a language library is loaded; the
// save/edit button follows the editor mode.
inline constexpr ControlLabel kRs232ControlTexts[] = {
    {IDC_RS232_LOAD, IDS_RS232_LOAD, 0}, {IDC_RS232_SEND, IDS_RS232_SEND, 0},
    {IDC_RS232_MORE, IDS_MORE, 0}, {IDC_RS232_MENU, IDS_RS232_MENU, 0},
    {IDC_RS232_EXIT, IDS_RS232_EXIT, 0},
};

// The send button's tip is the window's own: it carries the transfer time.
inline constexpr ToolTipSpec kRs232ToolTips[] = {
    {IDC_RS232_LOAD, IDS_RS232_TIP_LOAD, 0},
    {IDC_RS232_SAVE_EDIT, IDS_RS232_TIP_SAVE_EDIT, 1},
    {IDC_RS232_MORE, IDS_RS232_TIP_MORE, 3},
};

// The transfer menu's items and their texts.
struct MenuText {
    uint32_t command;
    uint32_t text;
};
inline constexpr MenuText kRs232TransferMenuTexts[] = {
    {IDM_RS232_COLOUR_TEXT, IDS_RS232_COLOUR_TEXT},
    {IDM_RS232_RENUMBER, IDS_RS232_RENUMBER},
    {IDM_RS232_UPDATE_TOOLS, IDS_RS232_UPDATE_TOOLS},
    {IDM_RS232_ARM_RECEPTION, IDS_RS232_ARM_RECEPTION},
    {IDM_RS232_STOP_WAITING, IDS_RS232_STOP_WAITING},
    {IDM_RS232_ABORT, IDS_RS232_ABORT},
};

// The lamp captions and where they are drawn (client pixels, y = 20).
struct LampCaption {
    uint32_t text;
    int x;
};
inline constexpr LampCaption kRs232Lamps[] = {
    {IDS_RS232_LAMP_CONNECTED, 40},
    {IDS_RS232_LAMP_SENDING, 160},
    {IDS_RS232_LAMP_RECEIVING, 460},
    {IDS_RS232_LAMP_WAITING, 580},
};
constexpr int kRs232LampY = 20;
constexpr int kRs232StatusX = 300;

// The editor, in client pixels.
constexpr int kRs232EditorX = 20;
constexpr int kRs232EditorY = 40;
constexpr int kRs232EditorWidth = 760;
constexpr int kRs232EditorHeight = 440;
// Characters the editor takes without a file, and beyond a loaded text.
constexpr uint32_t kRs232EditorLimit = 65535;
constexpr uint32_t kRs232EditorReserve = 50000;

} // namespace lvt
