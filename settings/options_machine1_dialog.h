#pragma once
// The first machine page of the Options dialog, shared by its two files:
// options_machine1_dialog.cpp (the page, its fields, lists and apply) and
// options_machine1_serial_dialog.cpp (the send and receive serial settings
// and the port test).
#include <windows.h>

#include "settings/lvt_options.h"
#include "settings/options_pages_win32.h"
#include "settings/options_port_test_win32.h"

#include <cstdint>
#include <string>

namespace lvt {

// The page's own messages (it sends them to itself).
enum Machine1PageMessage : UINT {
    kFillSerialCombos = 2309,
    kShowValues = 2308,
    kLocalise = 4441,
    kShowSerialSet = 2310,
    kApply = 2307,
    kStartPortTest = 2181,
    kStopPortTest = 2182,
    kClearMachine = 4661,
};

// After the port test the sheet is repainted for a while (Wine leaves
// traces of the status boxes).
constexpr UINT_PTR kRepaintTimer = 1;

struct Machine1Page : PageBase {
    int machine = 0;
    bool showSend = true;
    // The lists as the page showed them: an unchanged list is not parsed
    // again on apply, so that the rounding of its display form never
    // reaches the stored values.
    std::u16string shownSpeeds, shownBlocks, shownHoles;
    // The lists as the fields hold them now, whole; the apply reads these.
    std::u16string typedSpeeds, typedBlocks, typedHoles;
    // A field refused part of a paste or of typing (EN_MAXTEXT): what it
    // holds is a fragment, which the apply refuses.
    bool speedsCut = false, blocksCut = false, holesCut = false;
    bool viceTyped = false;
    double viceDisplayValue = 0;
    PortTest test;
    int repaintsLeft = 0;

    MachineProfile& profile() const { return options().Machines[machine]; }
    SerialPortSettings& shownSet() const {
        return showSend ? profile().SendPort : profile().ReceivePort;
    }
};

// ---------------------------------------------------------------- serial settings

// Fills the serial combo boxes with their entries.
void FillSerialCombos(HWND page);
// Shows the send or the receive set, as the page's radio buttons say.
void ShowSerialSetOnPage(HWND page, Machine1Page& p);
// Shows the other set.
void OnSendReceive(HWND page, Machine1Page& p, bool send);
// A serial combo box changed; false for any other control.
bool OnSerialComboChange(HWND page, Machine1Page& p, int id);
// An XON or XOFF limit typed: stored, and rewritten when it was out of range.
void OnLimit(HWND page, Machine1Page& p, int id, uint16_t& limit);

// ---------------------------------------------------------------- port test

// Starts the test of the shown set's port; stops a running one.
void StartPortTest(HWND page, Machine1Page& p);
void StopPortTest(HWND page, Machine1Page& p);
// kPortStatusMessage: the modem lines of the running test.
void OnPortStatus(HWND page, const Machine1Page& p, WPARAM status, LPARAM run);
void OnRepaintTimer(HWND page, Machine1Page& p);

} // namespace lvt
