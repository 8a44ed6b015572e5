#pragma once
// The edit page on the laid-out test hole: an edit course set with course A hole 1 attached to its
// grids, an operation queue whose rebuild stores a chosen polygon count, the free camera whose
// ground point is the edit cursor, and a controller whose buttons the test holds and lets go, one
// frame at a time (the queue's frame hook runs before the page, as in the editor's list).
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "EditedHole.h"
#include "Game/GameData/GameState.h"
#include "GameSystem/FrameHandshake.h"
#include "HoleEdit/EditCourseSet.h"
#include "HoleEdit/camera/HoleEditCamera.h"
#include "HoleEdit/menu/HoleEditPageEdit.h"
#include "HoleEdit/menu/HoleEditServices.h"
#include "HoleEdit/queue/HoleEditOperation.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Thread/JobThread.h"
#include "Lib/Utillty/PadManager.h"
#include "fixtures/EditCourse.h"

class PolygonRebuilder : public HoleEditRebuilder {
 public:
  bool Rebuild(HoleEditData& record, std::int32_t, std::int32_t, std::int32_t, bool) override {
    record.m_nPolygonCount = polygons;
    ++builds;
    return true;
  }
  std::int32_t polygons = 20000;
  int builds = 0;
};

class FlatWorld : public HoleEditViewWorld {
 public:
  bool ModelsShown() const override { return false; }
  Vector4 TerrainCentre() const override { return Vector4{0, 0, 0, 1}; }
  float GroundHeight(const Vector4&, bool, bool* inside) const override {
    if (inside) *inside = true;
    return 0.0f;
  }
  const CPad* Pad() const override { return nullptr; }
};

struct EditPageTest : testing::Test {
  void SetUp() override {
    if (!GetMainHeap()) InitMemory();
    m_state = std::make_unique<CGameState>();
    g_pGameState = m_state.get();
    m_state->m_pEditCourseSet = m_set = new EditCourseSet;
    m_set->CreateCourses();
    m_set->m_pWork = NewWorkGrid();
    m_set->m_pUndo = NewWorkGrid();
    PutHole(fixtures::EditHole::Varied());
    HoleEditGetServices() = HoleEditServices{};
    HoleEditGetServices().list = &m_list;
    HoleEditGetServices().queue = &m_queue;
    HoleEditGetServices().view = &m_view;
    HoleEditGetServices().pad = &m_pad;
    for (int& b : m_pad.buttons) b = -100;
    g_JobThread.SetJob(nullptr);
    g_bBusy = 0;
  }
  void TearDown() override {
    for (CPriorityNode* node = m_list.GetFirst(); node && node != m_list.GetEnd();) {
      CPriorityNode* next = node->m_pNext;
      CPriorityList::Unlink(node);
      delete node;
      node = next;
    }
    g_JobThread.SetJob(nullptr);
    HoleEditGetServices() = HoleEditServices{};
    delete m_set;
    g_pGameState = nullptr;
    g_bBusy = 0;
  }

  // The record of course A hole 1, expanded into the set's work grid and attached to both grids.
  void PutHole(const fixtures::EditHole& bytes) {
    HoleEditData* hole = Hole();
    std::memcpy(static_cast<void*>(hole), bytes.Bytes().data(), fixtures::EditHole::kSize);
    hole->Detach();
    hole->Expand(m_set->m_pWork);
    hole->AttachWork(m_set->m_pWork);
    hole->AttachUndo(m_set->m_pUndo);
  }
  HoleEditData* Hole() { return m_set->GetHole(0, 0); }
  WorkCell& Cell(int c, int r) { return m_set->m_pWork[c + GRID_COLUMNS * r]; }

  // An open edit page in the list, entered from the hole-select page, one frame on (the main wheel).
  HoleEditPageEdit* Open() {
    m_page = new HoleEditPageEdit;
    m_page->m_nId = HOLE_EDIT_PAGE_EDIT;
    m_page->m_nState = HoleEditMenuCore::kOpen;
    m_list.Insert(m_page, 1);
    m_page->OnEnter(nullptr);
    Frame();
    return m_page;
  }
  // The page on the running step of a tool: from the tool wheel with its cursor on the tool.
  void OpenTool(std::int32_t tool) {
    m_page->m_nStep = 6;
    m_page->m_nToolCursor = tool;
    Press(PAD_CIRCLE);
    for (int i = 0; i < 12 && m_page->m_nStep % 2 == 1; ++i) Frame();
  }
  void SetCursor(const Vector4& at) { m_view.Free()->m_vGround = at; }

  // One frame: held buttons count up from 0, others down from -1; then the queue hook and the page.
  void Frame() {
    for (int b = 0; b < PAD_BUTTON_COUNT; ++b) {
      int& c = m_pad.buttons[b];
      c = m_held[b] ? (c < 0 ? 0 : c + 1) : (c >= 0 ? -1 : c - 1);
    }
    m_queue.Update();
    m_page->Update();
  }
  void Hold(int button) { m_held[button] = true; }
  void Let(int button) { m_held[button] = false; }
  // Held for two frames (a press fires on the second), then the frame of the release.
  void Press(int button) {
    Hold(button);
    Frame();
    Frame();
    Let(button);
    Frame();
  }
  // The first queued command of a type, or null.
  template <class T>
  T* Queued() {
    for (CLinkNode* node = m_queue.m_List.GetHead(); node; node = node->next)
      if (T* command = dynamic_cast<T*>(static_cast<HoleEditCommand*>(node))) return command;
    return nullptr;
  }

  std::unique_ptr<CGameState> m_state;
  EditCourseSet* m_set = nullptr;
  CPriorityList m_list;
  PolygonRebuilder m_rebuilder;
  HoleEditOperation m_queue{&m_rebuilder};
  FlatWorld m_world;
  HoleEditViewCtrl m_view{&m_world};
  CPad m_pad;
  bool m_held[PAD_BUTTON_COUNT] = {};
  HoleEditPageEdit* m_page = nullptr;
};
