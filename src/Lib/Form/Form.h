#pragma once
// The scene base CForm and the scene-switch base CFormSwitcher: the current scene, the requested
// next scene and the handshake between them (the old scene's Term with the new one, then the new
// scene's Init with the old one).
#include <cstdint>

class CForm {
 public:
  virtual ~CForm();
  // One step of the scene, every frame before the vertical wait.
  virtual void Update() = 0;
  // Every frame after the picture was presented.
  virtual void Draw() {}
  // The scene becomes current; previous is null for the first scene.
  virtual int Init(CForm* previous);
  // The scene stops being current.
  virtual void Term(CForm* next);
  // Asks the game system for a switch at the start of the next frame.
  virtual int ChangeScene(int id);
};

class CFormSwitcher {
 public:
  CFormSwitcher();
  virtual ~CFormSwitcher();
  virtual int Init() = 0;
  virtual int Run() = 0;
  virtual int Term() = 0;
  // Performs a pending switch: the new scene's Init result, 0 when nothing is requested.
  virtual int Switch();
  virtual int SetNextScene(int id) = 0;
  virtual CForm* GetScene(int id) = 0;

  CForm* m_pForm;
  CForm* m_pNextForm;
  std::int32_t m_bQuit;  // the frame loop ends when set; nothing in the game sets it
};

// The one game system as the engine sees it: set by its constructor, cleared by its destructor.
extern CFormSwitcher* g_pFormSwitcher;

// Init, Run and Term of the game system in turn; the result of Term (0 without a game system).
int RunSystem();
