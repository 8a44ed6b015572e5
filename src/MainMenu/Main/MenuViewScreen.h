#pragma once
// The base of the club-house screens that only show what the save holds and go back to the top menu
// (item data, rival data, replays): the guide bar's opening, the enter, leave and end steps, the
// items' attach to the menu layer, and the closing draw that hands over to the top menu.
#include "MainMenu/Main/MenuScreen.h"

class CSceneNode;
struct TexRecord;

class CMenuViewScreen : public CMenuScreen {
 public:
  // First frame: the guide bar, the screen's own opening, its items attached; ready after 30 frames.
  void StartStep() override;
  // Ends when the guide bar has left (20 frames).
  void EndStep() override;
  // While shown and attached the screen's own drawing; once ended, its items come off and the top
  // menu takes over as soon as it is ready.
  void Draw() override;

 protected:
  // The screen's own state on entering, after the guide bar is set.
  virtual void Open() = 0;
  // The line the log shows when the screen has come in.
  virtual void LogReady() = 0;
  virtual void DrawShown() = 0;
  // Hangs every item under layer 3; false while there is no layer.
  virtual bool AttachItems() = 0;
  virtual void DetachItems() = 0;

  void DetachAll();
  // The end of every run step: counts the frame; the first frame of leaving starts the guide bar's leave.
  void CountFrame();
  static void ReleaseTextures(TexRecord** textures, int count);

 private:
  bool m_bAttached = false;
  bool m_bLeaveSetUp = false;
};
