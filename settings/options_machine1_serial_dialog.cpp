// The send and receive serial settings of the first machine page and its
// port test: the page shows one set at a time and writes what is chosen
// straight into the machine's profile.
#include "settings/options_machine1_dialog.h"

#include "common/format.h"
#include "common/ui_win32.h"
#include "resources/options_ids.h"
#include "settings/machine_fields.h"
#include "text_ids.h"

#include <iterator>
#include <vector>

namespace lvt {
namespace {

// The sheet is repainted every 200 ms, 10 times in all, so about two seconds after a test starts
// or stops.
constexpr UINT kRepaintMs = 200;
constexpr int kRepaintCount = 10;

// The serial combo boxes in the order of SerialCombo.
struct SerialComboControl {
    int id;
    SerialCombo combo;
};
// The row order must match the index order of SerialSetView::positions, because
// ShowSerialSetOnPage selects each combo by its row index.
constexpr SerialComboControl kSerialCombos[] = {
    {IDC_M1_PORT, SerialCombo::Port},         {IDC_M1_BAUD, SerialCombo::BaudRate},
    {IDC_M1_DATABITS, SerialCombo::DataBits}, {IDC_M1_PARITY, SerialCombo::Parity},
    {IDC_M1_STOPBITS, SerialCombo::StopBits}, {IDC_M1_FLOW, SerialCombo::FlowControl},
};

// Labels and fields of the XON/XOFF settings, enabled or disabled together by EnableXOnXOff.
constexpr int kXOnXOffControls[] = {
    IDC_M1_XON_CHAR_LABEL,  IDC_M1_XON_CHAR,  IDC_M1_XOFF_CHAR_LABEL,  IDC_M1_XOFF_CHAR,
    IDC_M1_XON_LIMIT_LABEL, IDC_M1_XON_LIMIT, IDC_M1_XOFF_LIMIT_LABEL, IDC_M1_XOFF_LIMIT,
};

// The connected box and the four modem-line boxes that OnPortStatus ticks.
constexpr int kStatusBoxes[] = {IDC_M1_CONNECTED, IDC_M1_CTS, IDC_M1_DSR, IDC_M1_RING, IDC_M1_RLSD};

void EnableXOnXOff(HWND page, bool enabled) {
    for (int id : kXOnXOffControls) {
        EnableControl(page, id, enabled);
    }
}

void ShowXOnXOffValues(HWND page, const SerialSetView& v) {
    SetFieldText(page, IDC_M1_XON_CHAR, v.xonChar);
    SetFieldText(page, IDC_M1_XOFF_CHAR, v.xoffChar);
    SetFieldText(page, IDC_M1_XON_LIMIT, v.xonLimit);
    SetFieldText(page, IDC_M1_XOFF_LIMIT, v.xoffLimit);
}

void OnSerialCombo(HWND page, Machine1Page& p, const SerialComboControl& c) {
    // StoreSerialCombo writes the chosen position into the set on display and returns whether the
    // XON/XOFF settings apply to it.
    const bool enabled =
        StoreSerialCombo(c.combo, ComboPosition(page, c.id), p.shownSet(), p.showSend);
    // Only the flow-control combo changes which XON/XOFF controls can be used.
    if (c.combo == SerialCombo::FlowControl) {
        // Guards the field writes, so their EN_CHANGE does not run OnLimit or StoreXOnXOffChar
        // again.
        p.filling = true;
        if (enabled) {
            // Values are refreshed only when the controls become usable; disabled ones keep
            // whatever text they had.
            ShowXOnXOffValues(page, lvt::ShowSerialSet(p.shownSet()));
        }
        EnableXOnXOff(page, enabled);
        p.filling = false;
    }
    // Any serial combo change marks the page modified, even though the value is already stored in
    // the profile.
    MarkPageModified(page, p);
}

void ClearStatusBoxes(HWND page, bool enabled) {
    for (int id : kStatusBoxes) {
        // Each box is unticked; enabled is false while a test is starting and true after it stops
        // or fails.
        SetChecked(page, id, false);
        EnableControl(page, id, enabled);
    }
}

void StartRepaints(HWND page, Machine1Page& p) {
    // The count restarts at kRepaintCount. SetTimer with an ID already in use replaces that timer,
    // so a second start does not add a second timer.
    p.repaintsLeft = kRepaintCount;
    SetTimer(page, kRepaintTimer, kRepaintMs, nullptr);
}

} // namespace

// ---------------------------------------------------------------- serial settings

void FillSerialCombos(HWND page) {
    for (const SerialComboControl& c : kSerialCombos) {
        std::vector<std::u16string> items;
        // Each combo gets one label per index, from 0 up to SerialComboCount, so the positions
        // stored in the profile are combo indices.
        for (int32_t i = 0; i < SerialComboCount(c.combo); ++i) {
            items.push_back(SerialComboLabel(c.combo, i));
        }
        FillCombo(page, c.id, items);
    }
}

void ShowSerialSetOnPage(HWND page, Machine1Page& p) {
    const SerialSetView v = lvt::ShowSerialSet(p.shownSet());
    // Set while the set is shown, so the resulting EN_CHANGE and selection notifications are
    // dropped.
    p.filling = true;
    CheckRadioInRange(page, IDC_M1_SEND, IDC_M1_RECEIVE, p.showSend ? IDC_M1_SEND : IDC_M1_RECEIVE);
    for (size_t i = 0; i < std::size(kSerialCombos); ++i) {
        SelectCombo(page, kSerialCombos[i].id, v.positions[i]);
    }
    // The timeout label, unit and field are usable only while the receive set is shown. The field
    // itself holds the profile's TransferTimeout, not a value of the set.
    EnableControl(page, IDC_M1_TIMEOUT_LABEL, !p.showSend);
    EnableControl(page, IDC_M1_TIMEOUT_UNIT, !p.showSend);
    EnableControl(page, IDC_M1_TIMEOUT, !p.showSend);
    SetFieldText(page, IDC_M1_TOUT_MINUTES, v.timeoutMinutes);
    ShowXOnXOffValues(page, v);
    EnableXOnXOff(page, v.xonXoffEnabled);
    p.filling = false;
}

void OnSendReceive(HWND page, Machine1Page& p, bool send) {
    // Clicking the radio of the set already shown does nothing.
    if (p.showSend == send) {
        return;
    }
    p.showSend = send;
    SendMessageW(page, kShowSerialSet, 0, 0);
}

bool OnSerialComboChange(HWND page, Machine1Page& p, int id) {
    for (const SerialComboControl& c : kSerialCombos) {
        if (c.id == id) {
            OnSerialCombo(page, p, c);
            return true;
        }
    }
    return false;
}

void OnLimit(HWND page, Machine1Page& p, int id, uint16_t& limit) {
    // The parsed value is stored even when the text had to be rewritten.
    const LimitInput in = ParseXOnXOffLimit(ReadFieldText(page, id));
    limit = in.value;
    // A rewritten limit is put back into the field as FormatInt of the stored value, under filling
    // so its EN_CHANGE is dropped.
    if (in.rewrite) {
        p.filling = true;
        WriteBackField(page, id, FormatInt(in.value));
        p.filling = false;
    }
}

// ---------------------------------------------------------------- port test

void StopPortTest(HWND page, Machine1Page& p) {
    // Without a running test, nothing changes: no caption, no boxes, no repaint.
    if (!p.test.running()) {
        return;
    }
    p.test.Stop();
    ClearStatusBoxes(page, true);
    SetControlText(page, IDC_M1_TEST, *p.state, IDS_OPTIONS_PORT_TEST);
    StartRepaints(page, p);
}

// The port of the shown set with its settings; a port that cannot be opened
// shows no lines and gives no message.
void StartPortTest(HWND page, Machine1Page& p) {
    // The same button starts and stops the test; a click during a run stops it.
    if (p.test.running()) {
        StopPortTest(page, p);
        return;
    }
    const SerialPortSettings& set = p.shownSet();
    PortOpenRequest request;
    // The request is built from the set on display, send or receive, with its stored baud rate,
    // data bits, parity, stop bits and flow control.
    request.mode = p.showSend ? kComModeSend : kComModeReceive;
    request.baudRate = set.BaudRate;
    request.dataBits = static_cast<uint8_t>(set.DataBits);
    request.parity = static_cast<uint8_t>(set.Parity);
    request.stopBitsCode = StopBitsCode(set.StopBits);
    request.flowControl = set.FlowControl;
    // The boxes are disabled before the start, so no stale ticks show while the port opens.
    ClearStatusBoxes(page, false);
    if (!p.test.Start(page, *p.state, ComPortName(set.Port), request)) {
        // A failed start only re-enables the boxes; the caption stays and no repaint starts.
        ClearStatusBoxes(page, true);
        return;
    }
    // Only a started test switches the caption to the stop text and starts the repaints.
    SetControlText(page, IDC_M1_TEST, *p.state, IDS_OPTIONS_PORT_TEST_STOP);
    StartRepaints(page, p);
}

void OnPortStatus(HWND page, const Machine1Page& p, WPARAM status, LPARAM run) {
    if (!p.test.IsCurrent(run)) {
        return; // posted before the test stopped
    }
    // The status word from the test is split into the four modem lines; connected() derives the
    // last box from them.
    const ModemLines lines = ModemLinesOf(static_cast<DWORD>(status));
    SetChecked(page, IDC_M1_CTS, lines.cts);
    SetChecked(page, IDC_M1_DSR, lines.dsr);
    SetChecked(page, IDC_M1_RING, lines.ring);
    SetChecked(page, IDC_M1_RLSD, lines.rlsd);
    SetChecked(page, IDC_M1_CONNECTED, lines.connected());
}

void OnRepaintTimer(HWND page, Machine1Page& p) {
    // The whole sheet with all its child windows is invalidated on each tick.
    RedrawWindow(SheetOf(page), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    // Counts down from kRepaintCount; at 0 or below, the timer is killed. With 10, the tenth tick
    // is the last.
    if (--p.repaintsLeft <= 0) {
        KillTimer(page, kRepaintTimer);
    }
}

} // namespace lvt
