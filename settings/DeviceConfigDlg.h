#pragma once
// The device settings dialog: the live display of the controller's inputs over its picture, the key
// setting that edits the input mapping by exchanging offsets, and the vibration switch.
#include <afxwin.h>

#include "Devices.h"
#include "Resource.h"

// A marker over the controller picture: blue normally, yellow while its input is active (mark 8),
// red while it waits for an input (mark 1).
class CBitmapButtonEx : public CBitmapButton {
 public:
  void SetMark(int value);
  int m_nMark = 0;
};

class CDeviceConfigDlg : public CDialog {
 public:
  enum CaptureKind { kNone = 0, kButton = 1, kPov = 2, kAxis = 3 };
  enum KeyState { kMonitor = 0, kWaitInput = 1, kWaitRelease = 2, kMoveOn = 3 };

  explicit CDeviceConfigDlg(const GUID& product, CWnd* parent = nullptr)
      : CDialog(IDD_DEVICECONFIG, parent), m_guidProduct(product) {}
  BOOL OnInitDialog() override;
  void OnOK() override;
  BOOL OnCommand(int id, int code) override;
  void OnTimer(UINT_PTR id) override;
  void OnDestroy() override;

  void UpdateControls();
  void ReadControls();

  CJoystickDevice m_Joystick;
  GUID m_guidProduct;
  bool m_bOpened = false;
  CBitmapButtonEx m_Markers[24];
  int m_nCaptureKind = kNone;
  int m_nCaptureIndex = -1;
  int m_nState = kMonitor;

 private:
  int RowOf(int markerId) const;
  void MarkCapture(int mark);
  void Monitor();
  void WaitInput();
  void WaitRelease();
  void MoveOn();
  CBitmapButtonEx* Marker(int id);
};
