// The device selection dialog: the product of the game-controller kind, from the last search.
#include <afxwin.h>

#include "ConfigDlg.h"
#include "DeviceConfigDlg.h"
#include "Devices.h"

namespace {

// Lists the controllers found by the last search in a combo box and, on OK, makes the product GUID
// of the picked one the game-controller kind in g_DeviceKinds[1]. A position in the combo box
// serves as an index into g_Controllers, so both must keep the same order.
class CDeviceSelectDlg : public CDialog {
 public:
  explicit CDeviceSelectDlg(CWnd* parent) : CDialog(IDD_DEVICESELECT, parent) {}
  BOOL OnInitDialog() override {
    auto* list = static_cast<CComboBox*>(GetDlgItem(1038));
    int select = 0;
    for (int i = 0; i < g_nControllers; ++i) {
      list->AddString(g_Controllers[i].instance.tszProductName);
      if (g_Controllers[i].instance.guidProduct == m_guidProduct) select = i;
    }
    list->SetCurSel(select);
    return TRUE;
  }
  void OnOK() override {
    const int sel = static_cast<CComboBox*>(GetDlgItem(1038))->GetCurSel();
    // An empty list gives sel -1; the GUID then stays as the caller set it.
    if (sel >= 0 && sel < g_nControllers) m_guidProduct = g_Controllers[sel].instance.guidProduct;
    EndDialog(IDOK);
  }
  GUID m_guidProduct{};
};

}  // namespace

void CConfigDlg::OnDeviceSelect() {
  CDeviceSelectDlg dialog(this);
  dialog.m_guidProduct = g_DeviceKinds[1].guidProduct;
  if (dialog.DoModal() == IDOK) g_DeviceKinds[1].guidProduct = dialog.m_guidProduct;
}

void CConfigDlg::OnDeviceConfig() {
  CDeviceConfigDlg dialog(g_DeviceKinds[1].guidProduct, this);
  dialog.DoModal();
}
