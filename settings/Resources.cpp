// Dialog resources of the settings tool (layout in pixels) and its string table.
#include "Resources.h"

#include "Resource.h"

namespace {

using mfc::ControlKind;
using K = ControlKind;
// Holds the tool's dialogs as data and hands them to the framework. Each template gives an id, a
// caption, a size and its controls, each with id, kind, text, position, size and flags;
// RegisterToolResources registers them all, and LoadToolString serves the texts that aren't part
// of a layout. The dialog classes reach their controls by number, so an id changed here must be
// changed there too. Ids need to be unique only within a dialog: 1013 is a check box in one and a
// radio button in another. Controls with -1 are fixed decoration.
constexpr DWORD G = mfc::kGroup, T = mfc::kTabStop, N = mfc::kNotify;

// The main dialog. The calibration wizard's command 1001 has a button of its own here, so the
// player can reach it.
const mfc::DialogTemplate kConfig{
    IDD_CONFIG,
    "環境設定",
    746,
    430,
    {
        {1027, K::RadioButton, "キーボード", 24, 30, 120, 24, G | T},
        {1028, K::RadioButton, "ゲームパッド", 150, 30, 120, 24, 0},
        {1088, K::Static, "※ゲームパッドを使用する場合はアナログモードに切替てださい。", 24, 58, 300, 40, 0},
        {-1, K::GroupBox, "コントロールデバイス", 12, 8, 330, 100, 0},
        {1002, K::PushButton, "デバイスの選択", 12, 116, 160, 28, T},
        {1005, K::PushButton, "デバイスの設定", 180, 116, 160, 28, T},
        {1003, K::PushButton, "デバイスの再検索", 12, 150, 160, 28, T},
        {IDC_CALIBRATION, K::PushButton, "コントローラの調整", 180, 150, 160, 28, T},
        {-1, K::GroupBox, "描画形式", 12, 186, 160, 80, 0},
        {1051, K::RadioButton, "品質優先", 24, 206, 140, 24, G | T},
        {1050, K::RadioButton, "速度優先", 24, 234, 140, 24, 0},
        {-1, K::GroupBox, "シャドウ生成", 180, 186, 160, 80, 0},
        {1053, K::RadioButton, "有効", 192, 206, 140, 24, G | T},
        {1052, K::RadioButton, "無効", 192, 234, 140, 24, 0},
        {1004, K::PushButton, "拡張設定", 12, 276, 160, 28, T},
        {1045, K::PushButton, "セーブデータ削除", 180, 276, 160, 28, T},
        {1040, K::Picture, "", 360, 14, 320, 240, 0},
        {1039, K::CheckBox, "ゲーム起動時にこの画面を表示", 360, 270, 320, 24, T},
        {1000, K::PushButton, "初期設定", 12, 380, 120, 30, T},
        // Wide enough for the start texts that replace these labels.
        {1, K::DefPushButton, "設定保存", 228, 380, 250, 30, T},
        {2, K::PushButton, "ｷｬﾝｾﾙ", 484, 380, 250, 30, T},
    }};

// Static 1047 has an id and starts empty, while the version line is fixed text with id -1. The
// same number is a slider in the extended dialog, which does no harm because lookups go through
// the dialog that owns the control. The single button has id 1, IDOK, which closes a CDialog by
// default.
const mfc::DialogTemplate kAbout{IDD_ABOUTBOX,
                                 "ﾊﾞｰｼﾞｮﾝ情報",
                                 360,
                                 120,
                                 {
                                     {1047, K::Static, "", 20, 16, 320, 24, 0},
                                     {-1, K::Static, "Version 1.0", 20, 44, 320, 24, 0},
                                     {1, K::DefPushButton, "OK", 260, 80, 80, 28, T},
                                 }};

// Caption and static 1002 are empty because CConfirmDlg::OnInitDialog fills them from m_strCaption
// and m_strText, so one layout serves different questions. The text has to fit a box of 528 by 130
// pixels: it ends at 12 + 130 = 142, just above the check box at 146. CConfirmDlg::OnDestroy reads
// check box 1013. The yes and no buttons carry ids 1 and 2, so by the usual CDialog handling the
// caller sees IDOK or IDCANCEL from DoModal.
const mfc::DialogTemplate kConfirm{
    IDD_CONFIRM,
    "",
    560,
    220,
    {
        {1002, K::Static, "", 16, 12, 528, 130, 0},
        {1013, K::CheckBox, "次回からこのメッセージを表示しない。", 16, 146, 400, 24, T},
        {1, K::DefPushButton, "はい", 340, 180, 100, 28, T},
        {2, K::PushButton, "いいえ", 448, 180, 100, 28, T},
    }};

// Rows of radio buttons and sliders of the extended dialog: a group box and its controls.
const mfc::DialogTemplate kExConfig{IDD_EXCONFIG,
                                    "拡張設定",
                                    760,
                                    560,
                                    {
                                        {-1, K::GroupBox, "画面解像度", 8, 4, 240, 60, 0},
                                        {1043, K::ComboBox, "", 16, 24, 224, 30, T},
                                        {-1, K::GroupBox, "リフレッシュレート", 256, 4, 240, 60, 0},
                                        {1044, K::ComboBox, "", 264, 24, 224, 30, T},
                                        {-1, K::GroupBox, "画面モード", 504, 4, 248, 60, 0},
                                        {1012, K::RadioButton, "フルスクリーン", 512, 26, 120, 24, G | T},
                                        {1013, K::RadioButton, "ウィンドウ", 636, 26, 110, 24, 0},
                                        {-1, K::GroupBox, "GPU 使用", 8, 70, 180, 56, 0},
                                        {1004, K::RadioButton, "無効", 16, 92, 80, 24, G | T},
                                        {1005, K::RadioButton, "自動", 100, 92, 80, 24, 0},
                                        {-1, K::GroupBox, "フォグ", 196, 70, 180, 56, 0},
                                        {1017, K::RadioButton, "無効", 204, 92, 80, 24, G | T},
                                        {1018, K::RadioButton, "有効", 288, 92, 80, 24, 0},
                                        {-1, K::GroupBox, "ミップマップ", 384, 70, 180, 56, 0},
                                        {1019, K::RadioButton, "無効", 392, 92, 80, 24, G | T},
                                        {1020, K::RadioButton, "有効", 476, 92, 80, 24, 0},
                                        {-1, K::GroupBox, "フレームリセット", 8, 132, 240, 56, 0},
                                        {-1, K::Static, "Min", 16, 156, 34, 22, 0},
                                        {1046, K::Slider, "", 52, 152, 152, 30, T},
                                        {-1, K::Static, "Max", 206, 156, 34, 22, 0},
                                        {-1, K::GroupBox, "フレームスキップ", 256, 132, 240, 56, 0},
                                        {-1, K::Static, "Min", 264, 156, 34, 22, 0},
                                        {1052, K::Slider, "", 300, 152, 152, 30, T},
                                        {-1, K::Static, "Max", 454, 156, 34, 22, 0},
                                        {-1, K::GroupBox, "フレームウェイト", 504, 132, 248, 56, 0},
                                        {-1, K::Static, "Min", 512, 156, 34, 22, 0},
                                        {1053, K::Slider, "", 548, 152, 160, 30, T},
                                        {-1, K::Static, "Max", 710, 156, 34, 22, 0},
                                        {-1, K::GroupBox, "垂直同期", 8, 194, 240, 56, 0},
                                        {1031, K::RadioButton, "同期", 16, 216, 100, 24, G | T},
                                        {1032, K::RadioButton, "非同期", 120, 216, 100, 24, 0},
                                        {-1, K::GroupBox, "頂点バッファ保持", 256, 194, 240, 56, 0},
                                        {1027, K::RadioButton, "ビデオメモリ", 264, 216, 110, 24, G | T},
                                        {1028, K::RadioButton, "システムメモリ", 376, 216, 116, 24, 0},
                                        {-1, K::GroupBox, "頂点バッファ常駐数", 504, 194, 248, 56, 0},
                                        {-1, K::Static, "Min", 512, 218, 34, 22, 0},
                                        {1047, K::Slider, "", 548, 214, 160, 30, T},
                                        {-1, K::Static, "Max", 710, 218, 34, 22, 0},
                                        {-1, K::GroupBox, "バックバッファ数", 8, 256, 240, 56, 0},
                                        {-1, K::Static, "0", 16, 280, 34, 22, 0},
                                        {1054, K::Slider, "", 52, 276, 152, 30, T},
                                        {-1, K::Static, "3", 206, 280, 34, 22, 0},
                                        {-1, K::GroupBox, "マルチサンプル", 256, 256, 240, 56, 0},
                                        {-1, K::Static, "0", 264, 280, 34, 22, 0},
                                        {1055, K::Slider, "", 300, 276, 152, 30, T},
                                        {-1, K::Static, "16", 454, 280, 34, 22, 0},
                                        {-1, K::GroupBox, "Z バッファフォーマット", 8, 318, 372, 56, 0},
                                        {1006, K::RadioButton, "16 ビット", 16, 340, 110, 24, G | T},
                                        {1007, K::RadioButton, "24 ビット", 130, 340, 110, 24, 0},
                                        {1008, K::RadioButton, "32 ビット", 244, 340, 110, 24, 0},
                                        {-1, K::GroupBox, "テクスチャフォーマット", 388, 318, 364, 56, 0},
                                        {1009, K::RadioButton, " 8 ビット", 396, 340, 110, 24, G | T},
                                        {1010, K::RadioButton, "16 ビット", 510, 340, 110, 24, 0},
                                        {1011, K::RadioButton, "32 ビット", 624, 340, 110, 24, 0},
                                        {-1, K::GroupBox, "テクスチャサイズ", 8, 380, 372, 56, 0},
                                        {1014, K::RadioButton, "256 x 256", 16, 402, 110, 24, G | T},
                                        {1015, K::RadioButton, "512 x 512", 130, 402, 110, 24, 0},
                                        {1016, K::RadioButton, "1024 x 1024", 244, 402, 120, 24, 0},
                                        {-1, K::GroupBox, "テクスチャモジュレート", 388, 380, 364, 56, 0},
                                        {1033, K::RadioButton, "1X", 396, 402, 100, 24, G | T},
                                        {1034, K::RadioButton, "2X", 500, 402, 100, 24, 0},
                                        {1035, K::RadioButton, "4X", 604, 402, 100, 24, 0},
                                        {1000, K::PushButton, "初期設定", 8, 510, 110, 30, T},
                                        {1026, K::PushButton, "ﾃﾞﾊﾞｯｸﾞ設定", 126, 510, 130, 30, T},
                                        {1, K::DefPushButton, "OK", 540, 510, 100, 30, T},
                                        {2, K::PushButton, "ｷｬﾝｾﾙ", 648, 510, 100, 30, T},
                                    }};

// The order of the radio buttons carries meaning: the first of a pair stores 0 and the second 1,
// so 1022 switches showframe off and 1023 on. G on 1022 and on 1024 starts a new group each time;
// without the second one, all four buttons would form a single group. Slider 1051 gets its range
// of 0 to 10 from CDebugConfigDlg::OnInitDialog, not from here. The three check boxes are
// independent of each other and map to the bits 4, 2 and 1 of screffect. Button 1000 resets the
// settings of group 3.
const mfc::DialogTemplate kDebugConfig{IDD_DEBUGCONFIG,
                                       "デバッグ設定",
                                       440,
                                       300,
                                       {
                                           {-1, K::GroupBox, "フレームレート表示", 8, 4, 200, 56, 0},
                                           {1022, K::RadioButton, "無効", 16, 26, 80, 24, G | T},
                                           {1023, K::RadioButton, "有効", 100, 26, 80, 24, 0},
                                           {-1, K::GroupBox, "スナップショット", 216, 4, 200, 56, 0},
                                           {1024, K::RadioButton, "無効", 224, 26, 80, 24, G | T},
                                           {1025, K::RadioButton, "有効", 308, 26, 80, 24, 0},
                                           {-1, K::GroupBox, "被写界深度", 8, 66, 408, 56, 0},
                                           {-1, K::Static, "Min", 16, 90, 34, 22, 0},
                                           {1051, K::Slider, "", 52, 86, 320, 30, T},
                                           {-1, K::Static, "Max", 374, 90, 34, 22, 0},
                                           {-1, K::GroupBox, "スクリーンエフェクト", 8, 128, 408, 90, 0},
                                           {1048, K::CheckBox, "トランジション", 16, 148, 200, 22, T},
                                           {1049, K::CheckBox, "モーションブラー", 16, 170, 200, 22, T},
                                           {1050, K::CheckBox, "オーバーレイ", 16, 192, 200, 22, T},
                                           {1000, K::PushButton, "初期設定", 8, 256, 100, 30, T},
                                           {1, K::DefPushButton, "OK", 220, 256, 96, 30, T},
                                           {2, K::PushButton, "ｷｬﾝｾﾙ", 320, 256, 96, 30, T},
                                       }};

// CDeviceSelectDlg fills combo box 1038 when the dialog opens, with one line for each listed
// controller. Its OnOK uses the selected position as an index into g_Controllers, so the box
// mustn't reorder its lines. OK has id 1 and Cancel id 2; CConfigDlg::OnDeviceSelect takes the
// product over on IDOK alone, so Cancel leaves the earlier choice in place.
const mfc::DialogTemplate kDeviceSelect{
    IDD_DEVICESELECT,
    "デバイスの選択",
    420,
    140,
    {
        {-1, K::Static, "プログラムで使用するデバイスを選択してください。", 12, 10, 396, 24, 0},
        {1038, K::ComboBox, "", 12, 40, 396, 30, T},
        {1, K::DefPushButton, "OK", 200, 96, 100, 30, T},
        {2, K::PushButton, "ｷｬﾝｾﾙ", 308, 96, 100, 30, T},
    }};

// The markers sit over the controller picture (at 12, 12) where the inputs they watch are.
const mfc::DialogTemplate kDeviceConfig{IDD_DEVICECONFIG,
                                        "デバイスの設定",
                                        720,
                                        400,
                                        {
                                            {-1, K::Picture, "", 12, 12, 320, 240, 0},
                                            {1008, K::BitmapButton, "", 250, 120, 12, 12, T | N},
                                            {1009, K::BitmapButton, "", 270, 100, 12, 12, T | N},
                                            {1006, K::BitmapButton, "", 290, 120, 12, 12, T | N},
                                            {1007, K::BitmapButton, "", 270, 140, 12, 12, T | N},
                                            {1005, K::BitmapButton, "", 60, 40, 12, 12, T | N},
                                            {1002, K::BitmapButton, "", 270, 40, 12, 12, T | N},
                                            {1003, K::BitmapButton, "", 60, 24, 12, 12, T | N},
                                            {1004, K::BitmapButton, "", 270, 24, 12, 12, T | N},
                                            {1001, K::BitmapButton, "", 150, 120, 12, 12, T | N},
                                            {1000, K::BitmapButton, "", 190, 120, 12, 12, T | N},
                                            {1010, K::BitmapButton, "", 110, 200, 12, 12, T | N},
                                            {1011, K::BitmapButton, "", 220, 200, 12, 12, T | N},
                                            {1012, K::BitmapButton, "", 70, 100, 12, 12, T | N},
                                            {1013, K::BitmapButton, "", 90, 120, 12, 12, N},
                                            {1014, K::BitmapButton, "", 70, 140, 12, 12, N},
                                            {1015, K::BitmapButton, "", 50, 120, 12, 12, N},
                                            {1019, K::BitmapButton, "", 90, 180, 12, 12, T | N},
                                            {1017, K::BitmapButton, "", 130, 180, 12, 12, N},
                                            {1016, K::BitmapButton, "", 110, 165, 12, 12, T | N},
                                            {1018, K::BitmapButton, "", 110, 195, 12, 12, N},
                                            {1023, K::BitmapButton, "", 200, 180, 12, 12, T | N},
                                            {1021, K::BitmapButton, "", 240, 180, 12, 12, N},
                                            {1020, K::BitmapButton, "", 220, 165, 12, 12, T | N},
                                            {1022, K::BitmapButton, "", 220, 195, 12, 12, N},
                                            {1082, K::CheckBox, "キー設定", 12, 262, 200, 24, T},
                                            {-1, K::GroupBox, "振動機能", 12, 292, 320, 56, 0},
                                            {1089, K::RadioButton, "有効", 24, 314, 100, 24, G | T},
                                            {1088, K::RadioButton, "無効", 130, 314, 100, 24, 0},
                                            {1087, K::Edit, "", 344, 12, 364, 336, mfc::kMultiLine},
                                            {1, K::DefPushButton, "OK", 500, 360, 100, 30, T},
                                            {2, K::PushButton, "ｷｬﾝｾﾙ", 608, 360, 100, 30, T},
                                        }};

// The long text is written as three adjacent literals, which the compiler joins without adding
// anything between them; a space needed at a seam must be inside one of the pieces. Line breaks
// are explicit \n characters. Static 1002 starts with the words for "not connected" and is the one
// control here with an id of its own. The template has no buttons, although the text tells the
// player to click Next.
const mfc::DialogTemplate kCalibStart{
    IDD_CALIB_START,
    "青空鉄道便！彩雲編 コントローラの調整 - Start",
    520,
    300,
    {
        {-1, K::Static,
         "青空鉄道便！彩雲編 コントローラの調整を始めます。\nUSB ポートに青空鉄道便！彩雲編 "
         "コントローラを挿して、「次へ(&N)"
         "」ボタンをクリックしてください。\n（認識に時間のかかることがあります）",
         16, 12, 488, 120, 0},
        {-1, K::GroupBox, "ゲームポート", 16, 150, 200, 60, 0},
        {1002, K::Static, "未接続", 28, 174, 180, 24, 0},
    }};

// Both controls start empty and have ids, so their content can be set while the page is in use.
// They share the page without overlapping: the text runs from 12 to 60, and the picture from 64 to
// 284 within a height of 300. Id 1002 is a status line on the start page and a text field here.
const mfc::DialogTemplate kCalibBrake{IDD_CALIB_BRAKE,
                                      "青空鉄道便！彩雲編 コントローラの調整 - ブレーキの調整",
                                      520,
                                      300,
                                      {
                                          {1002, K::Static, "", 16, 12, 488, 48, 0},
                                          {1003, K::Picture, "", 16, 64, 488, 220, 0},
                                      }};

// Fixed text with no control to address. It states that the calibration ended normally and that
// the Finish button saves the settings, so the page is fit to be shown only after the steps have
// succeeded.
const mfc::DialogTemplate kCalibEnd{
    IDD_CALIB_END,
    "青空鉄道便！彩雲編 コントローラの調整 - End",
    520,
    300,
    {
        {-1, K::Static,
         "コントローラの調整は正常に終了しました。\n「完了」ボタンをクリックすると、設定項目を保存します。",
         16, 12, 488, 80, 0},
    }};

}  // namespace

// A const at namespace scope is private to its source file by default; extern makes this name
// refer to the definition elsewhere. The declaration stands outside the unnamed namespace for the
// same reason: inside it, it would name a different variable.
extern const char* const kToolIconSvg;

// Call it before the first dialog is created; main does so ahead of theApp.Run. The templates are
// objects of static duration, so the pointers handed over stay valid for the whole run. They are
// also set up before main starts, whereas a call from the initialiser of a global in another
// source file could come too early.
void RegisterToolResources() {
  // The icon goes under the same id that names the main frame's resources, IDR_MAINFRAME, and is
  // supplied as SVG text.
  mfc::RegisterIcon(IDR_MAINFRAME, kToolIconSvg);
  // This list is the single place where the templates are registered. A new dialog needs its
  // template above, its id in Resource.h and an entry here; without the entry, the id stays
  // unknown to the framework.
  for (const mfc::DialogTemplate* t :
       {&kConfig, &kAbout, &kConfirm, &kExConfig, &kDebugConfig, &kDeviceSelect, &kDeviceConfig, &kCalibStart,
        &kCalibBrake, &kCalibEnd})
    mfc::RegisterDialogTemplate(t);
}

// Returns a pointer to a string literal, which lives as long as the program: the caller must
// neither free nor change it. The texts are kept as constants, so the call can't fail for want of
// memory or a file.
const char* LoadToolString(unsigned id) {
  switch (id) {
    // The & marks the letter after it as the keyboard shortcut in a menu, as is usual on Windows.
    case IDS_ABOUTBOX:
      return "ﾊﾞｰｼﾞｮﾝ情報(&A)...";
    case IDS_WIZARD:
      return "Wizard";
    // The ids of the brake steps are consecutive, so a caller can add a step number from 0 to 4 to
    // IDS_BRAKE_STEP: 2100 + 3 = 2103 gives the emergency position. The order is part of the
    // meaning: left end of hold, right end of hold, left end of pressure reduction, then
    // emergency. Inserting a step shifts the numbers of those after it. Other string ids must stay
    // clear of 2100 to 2104, since a duplicate case label doesn't compile.
    case IDS_BRAKE_STEP + 0:
      return "ブレーキを「保ち」の左端に置いて、「アナウンス」ボタンを押してください。";
    case IDS_BRAKE_STEP + 1:
      return "ブレーキを「保ち」の右端に置いて、「アナウンス」ボタンを押してください。";
    case IDS_BRAKE_STEP + 2:
      return "ブレーキを「減圧」の左端に置いて、「アナウンス」ボタンを押してください。";
    case IDS_BRAKE_STEP + 3:
      return "ブレーキを「非常」の位置に置いて、「アナウンス」ボタンを押してください。";
    // The last text names no brake position; it asks for a click on Next. So there are four
    // positions to set and five texts.
    case IDS_BRAKE_STEP + 4:
      return "「次へ(&N)」ボタンをクリックしてください。";
  }
  // An unknown id gives an empty string rather than null, so the result can be used as a string
  // without a check. Step number 5, id 2105, already ends up here.
  return "";
}
