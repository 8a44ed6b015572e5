// Deleting the save data: the system data and the course-edit data, each a file in a folder of its
// own in the per-user folder.
#include <windows.h>

#include "ConfigDlg.h"
#include "qmk/qmkBase/qmkAppData.h"

namespace {

enum class Step { Done, Failed };

// Deletes one entry of the per-user folder. A missing entry counts as deleted; a link is never
// followed out of the folder: it stops the deletion like any entry that cannot be removed.
Step Remove(const char* consolePath, bool folder) {
  char path[MAX_PATH];
  if (qmkMakeAppDataPath(path, consolePath) != 0) return Step::Failed;
  const DWORD attributes = GetFileAttributesA(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? Step::Done : Step::Failed;
  }
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return Step::Failed;
  if (folder != ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)) return Step::Failed;
  if (folder ? RemoveDirectoryA(path) : DeleteFileA(path)) return Step::Done;
  const DWORD error = GetLastError();
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? Step::Done : Step::Failed;
}

}  // namespace

void DeleteSaveData(CWnd* owner) {
  const HWND window = owner ? owner->GetSafeHwnd() : nullptr;
  if (MessageBoxA(window, "ゲームで保存されている全てのデータを削除します。\nよろしいですか？",
                  "セーブデータ削除", MB_YESNO | MB_DEFBUTTON2 | MB_ICONEXCLAMATION) != IDYES)
    return;
  // The folder is checked before the file in it is touched, so a linked folder stops the deletion.
  const std::pair<const char*, bool> steps[] = {
      {"/DOZIDI-61094", true},   {"/DOZIDI-61094/DOZIDI-61094", false},     {"/DOZIDI-61094", true},
      {"/DOZIDI-61094ce", true}, {"/DOZIDI-61094ce/DOZIDI-61094ce", false}, {"/DOZIDI-61094ce", true},
  };
  for (int i = 0; i < 6; ++i) {
    const auto [path, folder] = steps[i];
    // The first look at each folder only checks that it is a real folder (or absent).
    if (i == 0 || i == 3) {
      char host[MAX_PATH];
      if (qmkMakeAppDataPath(host, path) != 0) {
        MessageBoxA(window, "データの削除に失敗しました。", "セーブデータ削除", MB_ICONERROR);
        return;
      }
      const DWORD attributes = GetFileAttributesA(host);
      if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
      MessageBoxA(window, "データの削除に失敗しました。", "セーブデータ削除", MB_ICONERROR);
      return;
    }
    if (Remove(path, folder) == Step::Failed) {
      MessageBoxA(window, "データの削除に失敗しました。", "セーブデータ削除", MB_ICONERROR);
      return;
    }
  }
}
