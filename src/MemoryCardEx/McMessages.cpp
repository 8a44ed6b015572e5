// The memory-card screen's message table and the choice of the shown message by data mask.
#include "MemoryCardEx/McMessages.h"

#include <cstdio>

#include "MemoryCardEx/SaveImage.h"

namespace {

// "%d" is the required free space in KB.
const char* const kMessages[MC_MESSAGE_COUNT] = {
    "初期化されていません。\n初期化してよろしいですか？\n",  // 0
    "初期化しています。\n",                                  // 1
    "初期化に成功しました\n",                                // 2
    "本ゲームのシステムデータを作成しています。\n",          // 3
    "コースエディットデータを作成しています。\n",            // 4
    "本ゲームのシステムデータを書き込んでいます。\n",        // 5
    "コースエディットデータを書き込んでいます。\n",          // 6
    "本ゲームのシステムデータを作成してよろしいですか？\n",  // 7
    "コースエディットデータを作成してよろしいですか？\n",    // 8
    "本ゲームのシステムデータを作成しました\n",              // 9
    "コースエディットデータを作成しました\n",                // 10
    "本ゲームのシステムデータの\nセーブに成功しました\n",    // 11
    "コースエディットデータの\nセーブに成功しました\n",      // 12
    "本ゲームのシステムデータの\nセーブに失敗しました\n",    // 13
    "コースエディットデータの\nセーブに失敗しました\n",      // 14
    "セーブデータを調べています。\n",                        // 15
    "本ゲームのシステムデータを読み込んでいます。\n",        // 16
    "コースエディットデータを読み込んでいます。\n",          // 17
    "再度セーブデータを\n調べますか？\n",                    // 18
    "本ゲームのシステムデータをロードしました\n",            // 19
    "コースエディットデータを\nロードしました\n",            // 20
    "本ゲームのシステムデータがありません\n",                // 21
    "コースエディットデータ\nがありません\n",                // 22
    "本ゲームのシステムデータ作成に\n失敗しました。\n",      // 23
    "コースエディットデータ\n作成に失敗しました。\n",        // 24
    "空き容量が不足しています。\n本ゲームのシステムデータを作成するには\n%"
    "dKB以上の空き容量が必要です\n",  // 25
    "空き容量が不足しています。\n本ゲームのコースエディットデータを作成するには\n%"
    "dKB以上の空き容量が必要です\n",  // 26
    "空き容量が不足しています。\n本ゲームのシステムデータを作成するには\n%"
    "dKB以上の空き容量が必要です\n",  // 27
    "空き容量が不足しています。\n本ゲームのコースエディットデータを作成するには\n%"
    "dKB以上の空き容量が必要です\n",   // 28
    "セーブデータが見つかりません\n",  // 29
    "本ゲームのシステムデータを読み込む事が出来ません。\nシステムデータが破損している可能性があります"
    "。\n",  // 30
    "本ゲームのシステムデータを読み込む事が出来ません。\nシステムデータが破損している可能性があります"
    "。\n",  // 31
    "コースエディットデータを読み込む事が出来ません。\nコースエディットデータが破損している可能性があ"
    "ります。\n",  // 32
    "コースエディットデータを読み込む事が出来ません。\nコースエディットデータが破損している可能性があ"
    "ります。\n",                                // 33
    "セーブデータが差し替えられました\n",        // 34
    "セーブデータの読み込みに失敗しました。\n",  // 35
    "セーブデータが見つかりません。本ゲームのシステムデータをセーブ\nするには%"
    "dKB以上の空き容量が必要です。\nこのまま開始しますか？\n",  // 36
    "セーブデータが見つかりません。コースエディットデータをセーブ\nするには%"
    "dKB以上の空き容量が必要です。\nこのまま開始しますか？\n",  // 37
    "セーブデータが見つかりません。本ゲームのシステムデータをセーブ\nするには%"
    "dKB以上の空き容量が必要です。\nこのまま終了しますか？\n",  // 38
    "セーブデータが見つかりません。コースエディットデータをセーブ\nするには%"
    "dKB以上の空き容量が必要です。\nこのまま終了しますか？\n",                                     // 39
    "初期化されていません。\nセーブできませんがこのまま開始しますか？\n",                          // 40
    "初期化に失敗しました\n",                                                                      // 41
    "セーブは行われません。\nこのまま開始してよろしいですか？\n",                                  // 42
    "セーブは行われません。\nこのまま終了してよろしいですか？\n",                                  // 43
    "ロードは行われません。\nこのまま開始してよろしいですか？\n",                                  // 44
    "ロードは行われません。\nこのまま終了してよろしいですか？\n",                                  // 45
    "セーブデータが\n差し替えられた可能性があります。\nこのまま処理を継続してよろしいですか？\n",  // 46
    "ロードしたコースエディットデータは\nプレイできません\n",                                      // 47
};

// Mask 4 is left out here, unlike in McRequiredBytes, so a system id asked for under it is not
// shifted to the course-edit text.
bool IsEditMask(std::int32_t mask) { return mask == 1 || mask == 2 || mask == 128; }

}  // namespace

// The range test comes before the table access, so negative ids such as the initial -1 give the
// empty text.
const char* McMessageText(std::int32_t id) { return id >= 0 && id < MC_MESSAGE_COUNT ? kMessages[id] : ""; }

// Turns a general id into the wording for the mask. Ids that already name a course-edit text, such
// as 12, take the default branch and are not shifted twice.
std::int32_t McShownMessage(std::int32_t id, std::int32_t mask, bool* forgetSlot) {
  // Judged by the id asked for, not the one returned: 42 under mask 1 is shown as 43 and still
  // sets the flag, while asking for 43 directly clears it.
  if (forgetSlot) *forgetSlot = id == 18 || id == 42;
  switch (id) {
    case 3:
    case 5:
    case 7:
    case 9:
    case 11:
    case 13:
    case 16:
    case 19:
    case 21:
    case 23:
    case 25:
      // Relies on the table order, where the course-edit text directly follows its system text: 11
      // becomes 12 under mask 2 and stays 11 under mask 8.
      return IsEditMask(mask) ? id + 1 : id;
    case 30:
      if (IsEditMask(mask)) return 32;
      return mask == 64 || mask == 68 ? 31 : 30;
    // Texts 36 and 37 ask whether to start without a save file, 38 and 39 whether to quit; 37 and
    // 39 are the course-edit forms.
    case 36:
      if (mask == 1 || mask == 128) return 39;
      if (mask == 2) return 37;
      return mask == 8 || mask == 64 || mask == 68 ? 38 : 36;
    // 42 and 43 speak of a missing save, 44 and 45 of a missing load, and the odd ids ask about
    // quitting. This case yields only 43, 44 or 45, so text 42 itself is not returned.
    case 42:
      if (mask == 1 || mask == 8) return 43;
      if (mask == 64 || mask == 68 || mask == 128) return 45;
      return 44;
    default:
      return id;
  }
}

std::uint32_t McRequiredBytes(std::int32_t mask) {
  return mask == 1 || mask == 2 || mask == 4 || mask == 128 ? COURSE_EDIT_SAVE_SPACE : SYSTEM_SAVE_SPACE;
}

void McFormatMessage(char* out, std::size_t size, std::int32_t id, std::int32_t mask) {
  // The table text serves as the format string, so an entry may hold at most one conversion, a %d;
  // entries without one ignore the extra argument. Course-edit data gives 942,080 / 1,024 = 920
  // KB.
  std::snprintf(out, size, McMessageText(id), static_cast<int>(McRequiredBytes(mask) / 1024));
}
