// The device settings dialog: markers follow the controller every 33 ms, and the key setting moves
// each input to the place its marker stands for.
#include "DeviceConfigDlg.h"

#include <cstring>

#include "ConfigDlg.h"
#include "ToolSettings.h"

namespace {

// Shows the controller's live state on 24 markers and lets the user reassign its inputs. A 33 ms
// timer polls the device and runs one step of a state machine held in m_nState: monitor, wait for
// an input, wait for its release, move on. Focus on a marker picks the capture target, and a
// detected input exchanges two offsets in the joystick's object table. With the key setting box
// (1082) checked, the dialog then tabs to the next marker, until the last row ends the run. OK
// copies the mapping into g_ToolSettings.
constexpr UINT_PTR kTimer = 102;
constexpr DWORD kCentred = 0xFFFFFFFF;

// The markers in the dialog's order, which is also the Tab order of the key setting.
struct MarkerRow {
  // Control ids that light together while this input is captured; only the first count entries are
  // used.
  int ids[4];
  int count;
  int kind;
  // Button number, or the axis pair that indexes kPairOffset and kPairAxis.
  int index;
};
const MarkerRow kRows[] = {
    {{1008}, 1, CDeviceConfigDlg::kButton, 0},
    {{1009}, 1, CDeviceConfigDlg::kButton, 1},
    {{1006}, 1, CDeviceConfigDlg::kButton, 2},
    {{1007}, 1, CDeviceConfigDlg::kButton, 3},
    {{1005}, 1, CDeviceConfigDlg::kButton, 4},
    {{1002}, 1, CDeviceConfigDlg::kButton, 5},
    {{1003}, 1, CDeviceConfigDlg::kButton, 6},
    {{1004}, 1, CDeviceConfigDlg::kButton, 7},
    {{1001}, 1, CDeviceConfigDlg::kButton, 8},
    {{1000}, 1, CDeviceConfigDlg::kButton, 11},
    {{1010}, 1, CDeviceConfigDlg::kButton, 9},
    {{1011}, 1, CDeviceConfigDlg::kButton, 10},
    {{1012, 1013, 1014, 1015}, 4, CDeviceConfigDlg::kPov, 0},
    {{1019, 1017}, 2, CDeviceConfigDlg::kAxis, 0},
    {{1016, 1018}, 2, CDeviceConfigDlg::kAxis, 1},
    {{1023, 1021}, 2, CDeviceConfigDlg::kAxis, 2},
    {{1020, 1022}, 2, CDeviceConfigDlg::kAxis, 3},
};
// The same ids as kRows, flattened in the same order; the position here is also the index into
// m_Markers.
constexpr int kMarkerIds[24] = {1008, 1009, 1006, 1007, 1005, 1002, 1003, 1004, 1001, 1000, 1010, 1011,
                                1012, 1013, 1014, 1015, 1019, 1017, 1016, 1018, 1023, 1021, 1020, 1022};
// Axis pairs: their offsets and their axis numbers in 32-bit steps from lX.
constexpr int kPairOffset[4] = {0, 4, 12, 16};
// Each number is the pair's offset divided by 4, so pair 2 at offset 12 is axis 3; axis 2 belongs
// to no pair.
constexpr int kPairAxis[4] = {0, 1, 3, 4};

// Treats the consecutive LONG members from lX on as an array, so axis must stay within 0 to 5.
LONG Axis(const DIJOYSTATE& s, int axis) { return (&s.lX)[axis]; }
// Testing just the low word accepts both 0xFFFF and 0xFFFFFFFF as centred.
bool Centred(DWORD pov) { return LOWORD(pov) == 0xFFFF; }

const char kHelp[] =
    "接続されているコントローラの操作が正しく認識されているか確認してください。\r\n\r\n"
    "正しく認識しない場合は、下記の方法で設定してください。\r\n\r\n"
    "　１：　「キー設定」をチェックします。\r\n"
    "　２：　赤印と同じ位置にあるボタンを押してください。\r\n"
    "　３：　操作が認識されると赤印が次の位置に移動し\r\n"
    "　　　　ますので、赤印と同じ位置にあるボタンを押し\r\n"
    "　　　　てください。\r\n"
    "　４：　すべてのボタン設定が終わるまで２と３を繰り\r\n"
    "　　　　返します。\r\n\r\n"
    "※左右のアナログスティックは、真下に押し込むことでボタンとして動作します。";

}  // namespace

// Bit 1 is tested before bit 8, so a marker waiting for input shows red even if both are set.
void CBitmapButtonEx::SetMark(int value) {
  m_nMark = value;
  SetMarkValue(value);
  if ((value & 1) && m_bitmaps[1])
    ShowBitmap(m_bitmaps[2]);
  else if ((value & 8) && m_bitmaps[2])
    ShowBitmap(m_bitmaps[1]);
  else
    ShowBitmap(m_bitmaps[0]);
}

CBitmapButtonEx* CDeviceConfigDlg::Marker(int id) {
  for (int i = 0; i < 24; ++i)
    if (kMarkerIds[i] == id) return &m_Markers[i];
  return nullptr;
}

int CDeviceConfigDlg::RowOf(int markerId) const {
  for (int r = 0; r < static_cast<int>(std::size(kRows)); ++r)
    for (int i = 0; i < kRows[r].count; ++i)
      if (kRows[r].ids[i] == markerId) return r;
  return -1;
}

BOOL CDeviceConfigDlg::OnInitDialog() {
  m_nCaptureIndex = -1;
  m_nState = kMonitor;
  m_nCaptureKind = kNone;
  for (int i = 0; i < 24; ++i) {
    m_Markers[i].LoadBitmaps(IDB_MARK_BLUE, IDB_MARK_YELLOW, IDB_MARK_RED);
    m_Markers[i].SubclassDlgItem(kMarkerIds[i], this);
    m_Markers[i].SizeToContent();
    m_Markers[i].SetMark(0);
  }
  SetDlgItemText(1087, kHelp);
  UpdateControls();
  SetTimer(kTimer, 33, nullptr);
  return TRUE;
}

void CDeviceConfigDlg::UpdateControls() {
  // Opens the device with the stored mapping; the result decides whether ReadControls may copy a
  // mapping back.
  m_bOpened = m_Joystick.OpenMapped(m_guidProduct, g_ToolSettings.ofsjoy, GetSafeHwnd());
  const BOOL ff = HasForceFeedback(1);
  GetDlgItem(1088)->EnableWindow(ff);
  GetDlgItem(1089)->EnableWindow(ff);
  CheckRadioButton(1088, 1089, g_ToolSettings["ffb"] ? 1089 : 1088);
}

void CDeviceConfigDlg::ReadControls() {
  // A controller that could not be opened has no mapping of its own to give back.
  if (m_bOpened) m_Joystick.GetObjectOffsets(g_ToolSettings.ofsjoy);
  if (int id = GetCheckedRadioButton(1088, 1089)) g_ToolSettings["ffb"] = id - 1088;
}

void CDeviceConfigDlg::OnOK() {
  ReadControls();
  EndDialog(IDOK);
}

void CDeviceConfigDlg::OnDestroy() {
  // The timer stops first, so no tick polls a released device.
  KillTimer(kTimer);
  m_Joystick.Release();
}

// Marks the whole row of the current capture: a button lights one marker, an axis pair two, the
// POV four.
void CDeviceConfigDlg::MarkCapture(int mark) {
  for (const MarkerRow& row : kRows)
    if (row.kind == m_nCaptureKind && row.index == m_nCaptureIndex)
      for (int i = 0; i < row.count; ++i) Marker(row.ids[i])->SetMark(mark);
}

BOOL CDeviceConfigDlg::OnCommand(int id, int code) {
  const int row = RowOf(id);
  // Focus alone starts a capture, which is how tabbing from marker to marker drives the key
  // setting. The focus loss of the old marker arrives first and clears its mark.
  if (row >= 0 && (code == BN_CLICKED || code == BN_SETFOCUS)) {
    m_nCaptureKind = kRows[row].kind;
    m_nCaptureIndex = kRows[row].index;
    MarkCapture(1);
    m_nState = kWaitInput;
    return TRUE;
  }
  if (row >= 0 && code == BN_KILLFOCUS) {
    if (m_nCaptureKind != kNone) {
      MarkCapture(0);
      m_nState = kMonitor;
      m_nCaptureKind = kNone;
    }
    return TRUE;
  }
  if (code == BN_CLICKED || code == BN_SETFOCUS) {
    if (m_nCaptureKind != kNone) {
      MarkCapture(1);
      m_nState = kWaitInput;
    }
    // Checking the box moves the focus to the first marker, whose focus notice then starts the
    // capture of button 0.
    if (id == 1082 && code == BN_CLICKED && IsDlgButtonChecked(1082) && m_nCaptureKind == kNone)
      GotoDlgCtrl(GetDlgItem(1008));
  }
  return FALSE;
}

void CDeviceConfigDlg::OnTimer(UINT_PTR id) {
  if (id != kTimer || !m_Joystick.Poll()) return;
  switch (m_nState) {
    case kMonitor:
      Monitor();
      break;
    case kWaitInput:
      WaitInput();
      break;
    case kWaitRelease:
      WaitRelease();
      break;
    case kMoveOn:
      MoveOn();
      break;
  }
}

void CDeviceConfigDlg::Monitor() {
  const DIJOYSTATE& now = m_Joystick.state;
  const DIJOYSTATE& before = m_Joystick.previousState;
  for (const MarkerRow& row : kRows) {
    if (row.kind == kButton) {
      // The high four bits tell whether the button is held; WaitInput looks at the low four for a
      // new press.
      const BYTE b = now.rgbButtons[row.index];
      if (b != before.rgbButtons[row.index]) Marker(row.ids[0])->SetMark((b & 0xF0) ? 8 : 0);
    } else if (row.kind == kPov) {
      if (now.rgdwPOV[0] == before.rgdwPOV[0]) continue;
      const DWORD p = now.rgdwPOV[0];
      const bool c = Centred(p);
      // Angles are in hundredths of a degree, and the ranges share their ends so that diagonals
      // light two markers: 4500 lights 1012 and 1013, 31500 lights 1015 and 1012.
      Marker(1012)->SetMark(!c && (p <= 4500 || (p >= 31500 && p <= 35999)) ? 8 : 0);
      Marker(1013)->SetMark(!c && p >= 4500 && p <= 13500 ? 8 : 0);
      Marker(1014)->SetMark(!c && p >= 13500 && p <= 22500 ? 8 : 0);
      Marker(1015)->SetMark(!c && p >= 22500 && p <= 31500 ? 8 : 0);
    } else {
      const int axis = kPairAxis[row.index];
      const LONG v = Axis(now, axis);
      if (v == Axis(before, axis)) continue;
      // Values from 64 to 192 are the rest zone and light neither marker of the pair.
      Marker(row.ids[0])->SetMark(v < 64 ? 8 : 0);
      Marker(row.ids[1])->SetMark(v > 192 ? 8 : 0);
    }
  }
}

// Finds the input that has just become active and gives it the captured marker's offset. Offsets
// follow DIJOYSTATE: axes from 0, POVs from 32, buttons from 48. For example, with button 2
// captured and button 5 pressed, wanted is 50 and newOffset is 53; the objects holding them trade
// offsets, so the pressed button reports as button 2 from then on. first and last limit the search
// to objects of the same kind.
void CDeviceConfigDlg::WaitInput() {
  const DIJOYSTATE& now = m_Joystick.state;
  const DIJOYSTATE& before = m_Joystick.previousState;
  int newOffset = -1, wanted = -1, first = 0, last = 0;
  if (m_nCaptureKind == kButton) {
    for (int b = 0; b < 32 && newOffset < 0; ++b)
      if ((now.rgbButtons[b] & 0x0F) == 8) newOffset = 48 + b;
    wanted = 48 + m_nCaptureIndex;
    first = 12, last = 43;
  } else if (m_nCaptureKind == kPov) {
    for (int p = 0; p < 4 && newOffset < 0; ++p)
      if (Centred(before.rgdwPOV[p]) && !Centred(now.rgdwPOV[p])) newOffset = 32 + 4 * p;
    wanted = 32;
    first = 8, last = 11;
  } else if (m_nCaptureKind == kAxis) {
    for (int a = 0; a < 6 && newOffset < 0; ++a) {
      const LONG was = Axis(before, a), is = Axis(now, a);
      // Only crossing a limit counts, so a stick already held over when the capture starts is not
      // taken.
      if ((was >= 64 && is < 64) || (was <= 192 && is > 192)) newOffset = 4 * a;
    }
    wanted = kPairOffset[m_nCaptureIndex];
    first = 0, last = 5;
  }
  // Nothing was pressed; the state stays kWaitInput and the next tick looks again.
  if (newOffset < 0) return;
  DIOBJECTDATAFORMAT* atWanted = nullptr;
  DIOBJECTDATAFORMAT* atNew = nullptr;
  for (int i = first; i <= last; ++i) {
    if (static_cast<int>(m_Joystick.objects[i].dwOfs) == wanted) atWanted = &m_Joystick.objects[i];
    if (static_cast<int>(m_Joystick.objects[i].dwOfs) == newOffset) atNew = &m_Joystick.objects[i];
  }
  // Exchanging keeps every offset in use once, where overwriting would leave two inputs on one
  // place. Pressing the input already in place changes nothing.
  if (atWanted && atNew) std::swap(atWanted->dwOfs, atNew->dwOfs);
  m_Joystick.ApplyFormat();
  m_nState = IsDlgButtonChecked(1082) ? kWaitRelease : kMonitor;
}

void CDeviceConfigDlg::WaitRelease() {
  const DIJOYSTATE& now = m_Joystick.state;
  bool released = false;
  // Reads the captured place, not the one first pressed, because the new mapping is already
  // applied.
  if (m_nCaptureKind == kButton)
    released = (now.rgbButtons[m_nCaptureIndex] & 0xF0) == 0;
  else if (m_nCaptureKind == kPov)
    released = Centred(now.rgdwPOV[0]);
  else if (m_nCaptureKind == kAxis) {
    const LONG v = Axis(now, kPairAxis[m_nCaptureIndex]);
    released = v > 64 && v < 192;
  }
  if (released) m_nState = kMoveOn;
}

void CDeviceConfigDlg::MoveOn() {
  m_nState = kMonitor;
  // Axis pair 3 is the last row of kRows, so the run ends here instead of tabbing on.
  if (m_nCaptureKind == kAxis && m_nCaptureIndex == 3) {
    MessageBox("設定が終了しました。\n正しく認識されているか再度確認してください。\n", "キー設定",
               MB_ICONINFORMATION);
    CheckDlgButton(1082, BST_UNCHECKED);
    GotoDlgCtrl(GetDlgItem(IDOK));
    return;
  }
  // The focus, and with it the capture, moves to the next marker in the Tab order.
  keybd_event(VK_TAB, 0, 0, 0);
  // The release completes the simulated keystroke; without it Tab would stay down for the system.
  keybd_event(VK_TAB, 0, KEYEVENTF_KEYUP, 0);
}
