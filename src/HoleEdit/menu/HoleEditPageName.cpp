// The course name page: its input, the name written in place, and the empty-name message.
#include "HoleEdit/menu/HoleEditPageName.h"

#include <cstring>

#include "GameSystem/PlaySe.h"
#include "HoleEdit/EditCourseSet.h"
#include "HoleEdit/menu/HoleEditNameGrid.h"
#include "HoleEdit/menu/HoleEditPadInput.h"
#include "qmk/qmkBase/qmkDebug.h"

namespace {

using HoleEditPadInput::Pressed;
using HoleEditPadInput::Repeated;
namespace Grid = HoleEditNameGrid;

// Runs the course name page: Update shows either the input page or the message window according to
// m_nMessage, and Input turns buttons into cursor moves, typing, deleting or finishing. Typing and
// deleting change the course's name directly; there is no working copy, so cross finishes just as
// start does and discards nothing. Finish leaves the page, or for an empty name starts the
// message, which has to slide in, be dismissed and slide out before keys count again.
constexpr int kSeBank = 1;
constexpr std::int32_t kSeMove = 0, kSeConfirm = 1, kSeDelete = 2, kSeFull = 7;

const char* const kMessage[2] = {"コース名を１文字以上", "入力してください"};

}  // namespace

const char* HoleEditPageName::MessageText(std::int32_t line) {
  return line >= 0 && line < 2 ? kMessage[line] : "";
}

HoleEditPageName::HoleEditPageName() {
  EditCourseSet* set = EditCourseSet::Get();
  // The index is checked before the array is read. Otherwise m_pCourse stays null, which Type,
  // Delete and Finish each test for.
  if (set && set->m_nCourse >= 0 && set->m_nCourse < 2) m_pCourse = set->m_pCourse[set->m_nCourse];
  AppLog("name page: course %c\n", set && set->m_nCourse == 1 ? 'B' : 'A');
}

void HoleEditPageName::Update() {
  if (!Run()) return;
  SetDrawState(true);
  switch (m_nMessage) {
    case kInput:
      // Keys count only on an open page, so that a press cannot change the name of a page that is
      // already closing.
      if (m_nState == kOpen) Input();
      DrawPage(255);
      break;
    case kMessageMoving:
      DrawPage(128);
      DrawMessage();
      if (m_bAppearing) {
        // Finish starts the slide at 0 and it counts to 10; dismissing starts it at 10 and it
        // counts to 0. Input returns only once the window is fully out.
        if (++m_nWindow > 9) m_nMessage = kMessageShown;
      } else if (--m_nWindow < 1) {
        m_nMessage = kInput;
      }
      break;
    case kMessageShown:
      DrawPage(128);
      DrawMessage();
      if (Pressed(PAD_CIRCLE) || Pressed(PAD_CROSS)) {
        m_nMessage = kMessageMoving;
        m_bAppearing = 0;
        m_nWindow = 10;
      }
      break;
  }
  SetDrawState(false);
  ++m_nFrame;
}

// The inverse of Cell(), which multiplies by a literal 11, so kColumns has to be 11 as well: cell
// 25 is row 2, column 3.
void HoleEditPageName::MoveTo(std::int32_t cell) {
  m_nRow = cell / Grid::kColumns;
  m_nColumn = cell % Grid::kColumns;
}

// One chain of tests means one action per frame, with directions ahead of the buttons. Finish
// plays its own sound, so the result is -1 even when the page was finished.
std::int32_t HoleEditPageName::Input() {
  std::int32_t sound = -1;
  if (Repeated(PAD_UP)) {
    MoveTo(Grid::MoveUp(m_nSet, Cell()));
    sound = kSeMove;
  } else if (Repeated(PAD_DOWN)) {
    MoveTo(Grid::MoveDown(m_nSet, Cell()));
    sound = kSeMove;
  } else if (Repeated(PAD_RIGHT)) {
    MoveTo(Grid::MoveRight(m_nSet, Cell()));
    sound = kSeMove;
  } else if (Repeated(PAD_LEFT)) {
    MoveTo(Grid::MoveLeft(m_nSet, Cell()));
    sound = kSeMove;
  } else if (Pressed(PAD_CIRCLE)) {
    sound = Type();
  } else if (Pressed(PAD_SQUARE)) {
    sound = Delete();
  } else if (Pressed(PAD_START) || Pressed(PAD_CROSS)) {
    Finish();
  } else if (Pressed(PAD_R2)) {
    SelectSet((m_nSet + 1) % Grid::kSets);
    sound = kSeMove;
  }
  if (sound >= 0) PlaySe(kSeBank, sound);
  return sound;
}

std::int32_t HoleEditPageName::Type() {
  const Grid::CellKind kind = Grid::Kind(m_nSet, Cell());
  Changed();
  if (kind == Grid::kKeyFinish) {
    Finish();
    return -1;
  }
  if (Grid::KeySet(kind) >= 0) {
    SelectSet(Grid::KeySet(kind));
    return kSeConfirm;
  }
  if (kind != Grid::kCharacter || !m_pCourse) return -1;
  char* name = m_pCourse->m_szName;
  const std::size_t length = strnlen(name, sizeof m_pCourse->m_szName);
  // Two bytes more must still fit the 20 (an odd length from damaged data never grows past it).
  if (length + 2 > static_cast<std::size_t>(kNameLimit)) return kSeFull;
  std::memcpy(name + length, Grid::CellBytes(m_nSet, Cell()), 2);
  // From a length of 18 the new character fills bytes 18 and 19 and the terminator lands at index
  // 20, so the name array needs at least 21 bytes.
  name[length + 2] = '\0';
  AppLog("name page: %d bytes\n", static_cast<int>(length + 2));
  return kSeConfirm;
}

std::int32_t HoleEditPageName::Delete() {
  Changed();
  if (m_pCourse) {
    char* name = m_pCourse->m_szName;
    const std::size_t length = strnlen(name, sizeof m_pCourse->m_szName - 1);
    // Characters are typed as two bytes, so two are removed at a time. A lone byte is cut to
    // nothing, and an empty name stays empty.
    const std::size_t cut = length >= 2 ? length - 2 : 0;
    name[cut] = '\0';
    AppLog("name page: %d bytes\n", static_cast<int>(cut));
  }
  return kSeDelete;
}

void HoleEditPageName::Changed() {
  if (EditCourseSet* set = EditCourseSet::Get()) set->m_bUnsaved = 1;
}

void HoleEditPageName::Finish() {
  // A page without a course is treated like an empty name.
  if (!m_pCourse || m_pCourse->m_szName[0] == '\0') {
    AppLog("name page: an empty name is refused\n");
    m_nMessage = kMessageMoving;
    m_bAppearing = 1;
    m_nWindow = 0;
    return;
  }
  AppLog("name page: finished\n");
  SwitchPage(HOLE_EDIT_PAGE_HOLE_SELECT);
  PlaySe(kSeBank, kSeConfirm);
}

void HoleEditPageName::SelectSet(std::int32_t set) {
  if (set < 0 || set >= Grid::kSets) return;
  const bool changed = set != m_nSet;
  m_nSet = set;
  // The cursor is moved only on a real change of set; choosing the current set again leaves it
  // where it is.
  if (changed) MoveTo(Grid::AfterSetChange(m_nSet, Cell()));
}
