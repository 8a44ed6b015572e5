#pragma once
// The base of the in-play menu's frame and pages: a task-list node with the opening, open and closing
// life of a 2D page, the quadratic slide of its items from their home offsets, the two depth nodes
// that hang the items under the round's 2D pass, the item arrays it owns, its colour set, and the
// resources every page shares (the menu's texture pack and the one text item they print through).
#include <cstdint>

#include "Lib/Scene/StateNodes.h"
#include "Lib/Utillty/Color.h"
#include "Game/Sound/RoundSoundServices.h"
#include "qmk/Thread/PriorityList.h"

class CMenuItemState;
class CMenuPoly;
class CMenuSprite;
class CMenuText;
class CPackDir;
struct PolyLayoutEntry;
struct TexRecord;

// Pages of the in-play menu; 6 while the menu is closed.
enum PlayMenuPage : std::int32_t {
  PLAYMENU_MAIN = 0,
  PLAYMENU_MANUAL = 1,
  PLAYMENU_ITEM = 2,
  PLAYMENU_SYSTEM = 3,
  PLAYMENU_RETURN = 4,
  PLAYMENU_GUIDE = 5,
  PLAYMENU_NONE = 6,
};

struct PlayMenuVec2 {
  float x = 0.0f;
  float y = 0.0f;
};

// How one item slides: its start frames in and out, its duration, and the offset it rests at while
// away.
struct PlayMenuSlide {
  float inStart, outStart, frames;
  PlayMenuVec2 home;
};

// The page a closing page asks for; the manager applies it once per frame.
extern std::int32_t PlayMenuRequestedPage;
// "Inpane/PlayMenu.lza" as read, kept until every page has loaded.
extern std::uint8_t* PlayMenuCommonPack;
// The text item every page prints through ("PlayMenuFont").
extern CMenuText* PlayMenuText;
void PlayMenu_ReleaseCommonPack();

class CPlayMenuCore : public CPriorityNode {
 public:
  enum State : std::int32_t { STATE_OPENING = 0, STATE_OPEN = 1, STATE_CLOSING = 2 };
  enum Group { GROUP_SPRITE, GROUP_TEXT, GROUP_POLY, GROUP_STATE, GROUP_COUNT };
  static constexpr int kColors = 11;

  CPlayMenuCore();
  ~CPlayMenuCore() override;
  CPlayMenuCore(const CPlayMenuCore&) = delete;
  CPlayMenuCore& operator=(const CPlayMenuCore&) = delete;

  // The task-list step: the state's step (closing only until closed), then Refresh.
  void Update() override;
  virtual void LoadCommon();
  virtual void Load() {}
  virtual void Open();
  virtual void Close();
  virtual void DrawHook() {}
  virtual void Prepare();
  virtual void OpeningStep();
  virtual void OpenTick() {}
  virtual void BeginClose();
  virtual void ClosingStep();
  virtual void Animate(bool closing);
  virtual bool IsAnimDone();
  virtual void Refresh() {}

  void Init();
  void Release();
  // Leaves the open state for `page`: closing starts and the sound plays.
  void Leave(int page, int sound);

  // Item arrays with their slides; a page calls it once in its constructor.
  void CreateItems(int sprites, int texts, int polys, int states);
  std::int16_t* Steps(int group) const { return m_pStep[group]; }
  PlayMenuVec2* Offsets(int group) const { return m_pOffset[group]; }
  int Count(int group) const { return m_nCount[group]; }
  CMenuItemState* ItemState(int group, int i) const;

  // Texture "%s.tm2" under the bare name into slot i, primitive i set up from entry i of the table.
  static void LoadPolyTexture(CMenuPoly* polys, TexRecord** textures, const PolyLayoutEntry* table, int i,
                              const char* name);
  // Block 0 of the common pack unpacked and made the file device's current pack while `load` runs.
  template <class F>
  void WithCommonPack(F load) {
    void* unpacked = nullptr;
    CPackDir* previous = AttachCommonPack(&unpacked);
    load();
    DetachCommonPack(previous, unpacked);
  }
  // The root node under the round's 2D pass, the restore node under it, the items under the root.
  void AttachRoot();
  void DetachAll();

  CDepthStateNode m_RootNode;
  CDepthStateNode m_RestoreNode;
  std::int32_t m_nState;
  std::int32_t m_nFrame;
  bool m_bClosed;
  std::int32_t m_nNextPage;
  CMenuSprite* m_pSprite;
  CMenuText* m_pText;
  CMenuPoly* m_pPoly;
  CMenuItemState* m_pState;
  TexRecord** m_pSpriteTex;
  TexRecord** m_pPolyTex;
  PlayMenuVec2* m_pOffset[GROUP_COUNT];
  std::int16_t* m_pStep[GROUP_COUNT];
  PlayMenuSlide* m_pSlide[GROUP_COUNT];
  std::int32_t m_nCount[GROUP_COUNT];
  PlayMenuVec2* m_pPos[3];
  CColor m_Color[kColors];
  std::uint8_t* m_pPack;
  std::int32_t m_nSelection;

 private:
  CPackDir* AttachCommonPack(void** unpacked);
  static void DetachCommonPack(CPackDir* previous, void* unpacked);
};

// The round's 2D pass; null outside a round.
class CSceneNode;
CSceneNode* PlayMenu_GetHudNode();
// The current game mode of the round.
int PlayMenu_GameMode();
// Held-frame counter test: pressed on the frame after the press; repeated in repeat mode 1.
bool PlayMenu_Pressed(int button);
bool PlayMenu_Repeated(int button);
