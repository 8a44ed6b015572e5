// The extended settings: modes and rates from the adapter, radio rows and sliders of group 2.
#include "ExConfigDlg.h"

#include <cstdio>

#include "DisplayModes.h"
#include "ToolSettings.h"

namespace {

// A radio row: the setting is the position of the checked button.
struct RadioRow {
  // Key of the setting in g_ToolSettings.
  const char* name;
  // The index in this array is the stored value. Rows of two leave the third id 0, which count
  // keeps out of use.
  int ids[3];
  int count;
};
// A slider and its setting.
struct SliderRow {
  const char* name;
  int id;
};
// Rows in the order the dialog sets and reads them.
struct Row {
  // Tells which of the two members below is filled; the other is empty.
  bool slider;
  RadioRow radio;
  SliderRow bar;
};
// UpdateControls and ReadControls both walk this table, so a new setting with a plain row or
// slider needs just an entry here. Example: button 1007 is second in its row, so checking it
// stores zformat 1.
const Row kRows[] = {
    {false, {"windowed", {1012, 1013}, 2}, {}},
    {false, {"gpu", {1004, 1005}, 2}, {}},
    {true, {}, {"framereset", 1046}},
    {false, {"vbpool", {1027, 1028}, 2}, {}},
    {true, {}, {"vbreside", 1047}},
    {false, {"texmodulate", {1033, 1034, 1035}, 3}, {}},
    {false, {"fog", {1017, 1018}, 2}, {}},
    {false, {"texformat", {1009, 1010, 1011}, 3}, {}},
    {false, {"texsize", {1014, 1015, 1016}, 3}, {}},
    {false, {"zformat", {1006, 1007, 1008}, 3}, {}},
    {true, {}, {"frameskip", 1052}},
    {true, {}, {"framewait", 1053}},
    {true, {}, {"bbcount", 1054}},
    {false, {"mipmap", {1019, 1020}, 2}, {}},
    {false, {"scrinterval", {1031, 1032}, 2}, {}},
    {true, {}, {"multisample", 1055}},
};

void SetRadioRow(CWnd& dialog, const RadioRow& row, int value) {
  // A value outside the row leaves every button unchecked, and ReadRadioRow then keeps the setting
  // as it is.
  for (int i = 0; i < row.count; ++i)
    dialog.CheckDlgButton(row.ids[i], i == value ? BST_CHECKED : BST_UNCHECKED);
}

void ReadRadioRow(CWnd& dialog, const RadioRow& row) {
  for (int i = 0; i < row.count; ++i)
    if (dialog.IsDlgButtonChecked(row.ids[i])) {
      g_ToolSettings[row.name] = i;
      return;
    }
}

CSliderCtrl* Slider(CWnd& dialog, int id) { return static_cast<CSliderCtrl*>(dialog.GetDlgItem(id)); }
CComboBox* List(CWnd& dialog, int id) { return static_cast<CComboBox*>(dialog.GetDlgItem(id)); }

}  // namespace

BOOL CConfirmDlg::OnInitDialog() {
  SetWindowText(m_strCaption.c_str());
  SetDlgItemText(1002, m_strText.c_str());
  return TRUE;
}

// Read here because the check box still exists while the window is being destroyed. The caller can
// use the member after DoModal, whichever button closed the dialog.
void CConfirmDlg::OnDestroy() { m_bDontShowAgain = IsDlgButtonChecked(1013) == BST_CHECKED; }

BOOL CExConfigDlg::OnInitDialog() {
  // Ranges come before UpdateControls, since a slider limits SetPos to its current range.
  Slider(*this, 1046)->SetRange(1, 11);
  for (int id : {1047, 1052, 1053}) Slider(*this, id)->SetRange(0, 10);
  Slider(*this, 1054)->SetRange(0, 3);
  Slider(*this, 1055)->SetRange(0, 16);
  // UpdateControls fills the mode list from this table, so it has to be built first.
  EnumDisplayModes();
  UpdateControls();
  if (ReadConfigDword("OpenDebug", 0) == 0) GetDlgItem(1026)->ShowWindow(SW_HIDE);
  return TRUE;
}

void CExConfigDlg::UpdateControls() {
  ToolSettings& s = g_ToolSettings;
  // When no listed mode has the stored size and format, the format falls back to R5G6B5 and the
  // list is built once more. In a window the desktop format is compared instead, so the second
  // pass may also end without a selection.
  if (FillModeList(s["windowed"] != 0, true) < 0) {
    s["scrformat"] = D3DFMT_R5G6B5;
    FillModeList(s["windowed"] != 0, true);
  }
  GetDlgItem(1019)->EnableWindow(TRUE);
  GetDlgItem(1020)->EnableWindow(TRUE);
  for (const Row& row : kRows) {
    if (row.slider)
      Slider(*this, row.bar.id)->SetPos(s[row.bar.name]);
    else
      SetRadioRow(*this, row.radio, s[row.radio.name]);
  }
}

void CExConfigDlg::ReadControls() {
  // Takes the window state from the button itself, because the "windowed" setting is written only
  // by the loop below.
  ReadModeSelection(IsDlgButtonChecked(1013) == BST_CHECKED);
  for (const Row& row : kRows) {
    if (row.slider)
      g_ToolSettings[row.bar.name] = Slider(*this, row.bar.id)->GetPos();
    else
      ReadRadioRow(*this, row.radio);
  }
}

int CExConfigDlg::FillModeList(bool windowed, bool fromSettings) {
  CComboBox* list = List(*this, 1043);
  const int previousSel = list->GetCurSel();
  // The item data is the record's index in the mode table. It must be read before ResetContent
  // empties the list; -1 stands for no selection.
  const int previous = previousSel >= 0 ? static_cast<int>(list->GetItemData(previousSel)) : -1;
  list->ResetContent();
  const DisplayModeRecord& desktop = g_DisplayModeTable[0];
  ToolSettings& s = g_ToolSettings;
  int width = s["scrwidth"], height = s["scrheight"];
  // After a switch between window and full screen the size last picked is kept, rather than the
  // stored one.
  if (!fromSettings && previous > 0) {
    width = g_DisplayModeTable[previous].width;
    height = g_DisplayModeTable[previous].height;
  }
  const int format = windowed ? desktop.format : s["scrformat"];
  int select = -1;
  for (int i = 1; i < kDisplayModeCount && g_DisplayModeTable[i].width != 0; ++i) {
    const DisplayModeRecord& r = g_DisplayModeTable[i];
    // A window shares the desktop's format, so modes in other formats aren't offered.
    if (windowed && r.format != desktop.format) continue;
    char text[64];
    // Formats of equal depth give equal text: R5G6B5 and X1R5G5B5 both read "640x480-16bit". The
    // item data tells them apart.
    std::snprintf(text, sizeof text, "%dx%d-%dbit", r.width, r.height, GetFormatBitDepth(r.format));
    const int index = list->AddString(text);
    list->SetItemData(index, static_cast<DWORD_PTR>(i));
    if (r.width == width && r.height == height && r.format == format) select = index;
  }
  if (select >= 0) list->SetCurSel(select);
  FillRefreshList(windowed);
  return select;
}

int CExConfigDlg::FillRefreshList(bool windowed) {
  CComboBox* modes = List(*this, 1043);
  const int sel = modes->GetCurSel();
  if (sel < 0) return -1;
  CComboBox* list = List(*this, 1044);
  list->ResetContent();
  const DisplayModeRecord& r = g_DisplayModeTable[modes->GetItemData(sel)];
  const DisplayModeRecord& desktop = g_DisplayModeTable[0];
  char text[32];
  // A window can't change the refresh rate, so just the desktop's rate is shown, if the mode has
  // it. It gets no item data, as ReadModeSelection doesn't read a rate in this case.
  if (windowed) {
    for (int i = 0; i < r.rateCount; ++i)
      if (r.rates[i] == desktop.rates[0]) {
        std::snprintf(text, sizeof text, "%dHz", r.rates[i]);
        list->SetCurSel(list->AddString(text));
        return list->GetCurSel();
      }
    return -1;
  }
  const int limit = g_ToolSettings["refrate"];
  int best = -1, bestRate = -1;
  for (int i = 0; i < r.rateCount; ++i) {
    std::snprintf(text, sizeof text, "%dHz", r.rates[i]);
    const int index = list->AddString(text);
    list->SetItemData(index, static_cast<DWORD_PTR>(r.rates[i]));
    // Picks the highest rate not above the stored one; 0 means no limit. With 60, 75 and 85 Hz, a
    // limit of 80 selects 75, 0 selects 85, and 50 selects nothing.
    if ((limit == 0 || r.rates[i] <= limit) && r.rates[i] > bestRate) {
      bestRate = r.rates[i];
      best = index;
    }
  }
  if (best >= 0) list->SetCurSel(best);
  return best;
}

void CExConfigDlg::ReadModeSelection(bool windowed) {
  CComboBox* modes = List(*this, 1043);
  const int sel = modes->GetCurSel();
  // Without a selection the stored mode stays untouched.
  if (sel < 0) return;
  const DisplayModeRecord& r = g_DisplayModeTable[modes->GetItemData(sel)];
  ToolSettings& s = g_ToolSettings;
  s["scrwidth"] = r.width;
  s["scrheight"] = r.height;
  // In a window only the size is stored; format and refresh rate keep their full-screen values.
  if (windowed) return;
  s["scrformat"] = r.format;
  CComboBox* rates = List(*this, 1044);
  if (const int rate = rates->GetCurSel(); rate >= 0)
    s["refrate"] = static_cast<std::int32_t>(rates->GetItemData(rate));
}

void CExConfigDlg::OnOK() {
  ReadControls();
  EndDialog(IDOK);
}

BOOL CExConfigDlg::OnCommand(int id, int code) {
  if (id == 1043 && code == CBN_SELCHANGE) {
    FillRefreshList(IsDlgButtonChecked(1013) == BST_CHECKED);
    return TRUE;
  }
  if (code != BN_CLICKED) return FALSE;
  switch (id) {
    case 1012:
    case 1013:
      // The clicked id gives the new mode; the "windowed" setting isn't written until OK.
      FillModeList(id == 1013, false);
      return TRUE;
    case 1009:
    case 1010:
    case 1011:
      // The first texture format switches the mipmap buttons off, the other two switch them on.
      GetDlgItem(1019)->EnableWindow(id != 1009);
      GetDlgItem(1020)->EnableWindow(id != 1009);
      return TRUE;
    case 1000:
      // The controls are set again afterwards, because they don't follow the settings by
      // themselves.
      ResetSettings(2);
      UpdateControls();
      return TRUE;
    case 1026: {
      CDebugConfigDlg debug(this);
      debug.DoModal();
      return TRUE;
    }
  }
  return FALSE;
}

BOOL CDebugConfigDlg::OnInitDialog() {
  Slider(*this, 1051)->SetRange(0, 10);
  UpdateControls();
  return TRUE;
}

void CDebugConfigDlg::UpdateControls() {
  ToolSettings& s = g_ToolSettings;
  SetRadioRow(*this, {"showframe", {1022, 1023}, 2}, s["showframe"]);
  SetRadioRow(*this, {"snapshot", {1024, 1025}, 2}, s["snapshot"]);
  Slider(*this, 1051)->SetPos(s["rendpow"]);
  // screffect is a set of bits, one for each box: a value of 5 checks 1048 and 1050.
  CheckDlgButton(1048, (s["screffect"] & 4) ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(1049, (s["screffect"] & 2) ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(1050, (s["screffect"] & 1) ? BST_CHECKED : BST_UNCHECKED);
}

void CDebugConfigDlg::ReadControls() {
  ToolSettings& s = g_ToolSettings;
  ReadRadioRow(*this, {"showframe", {1022, 1023}, 2});
  ReadRadioRow(*this, {"snapshot", {1024, 1025}, 2});
  s["rendpow"] = Slider(*this, 1051)->GetPos();
  // Only the three bits of the boxes change; other bits of the value stay.
  const std::pair<int, int> boxes[] = {{1048, 4}, {1049, 2}, {1050, 1}};
  // With 13 stored (8 + 4 + 1), clearing box 1050 gives 12; the 8, which has no box, survives.
  for (auto [id, bit] : boxes) {
    if (IsDlgButtonChecked(id))
      s["screffect"] |= bit;
    else
      s["screffect"] &= ~bit;
  }
}

void CDebugConfigDlg::OnOK() {
  ReadControls();
  EndDialog(IDOK);
}

BOOL CDebugConfigDlg::OnCommand(int id, int code) {
  if (id == 1000 && code == BN_CLICKED) {
    ResetSettings(3);
    UpdateControls();
    return TRUE;
  }
  return FALSE;
}
