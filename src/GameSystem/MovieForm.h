#pragma once
// Scene 8: plays the opening or the ending movie full screen within one game frame, then changes
// to the scene it was told to return to. PlayMovie is the player loop on the game thread.
#include <cstdint>

#include "Lib/Form/Form.h"

class CMovieForm : public CForm {
 public:
  int Init(CForm* previous) override;
  void Update() override;
  // The movie index of a movie word (0 opening, 1 ending, others the opening) and whether it may
  // be skipped.
  static int ChooseMovie(int word, int* skippable);

  std::int32_t m_nNextScene = -1;  // the main menu sets it before asking for this scene
};

// The movie files by index: 0 the opening, 1 the ending.
extern const char* const g_apszMovieFile[2];

// Plays one movie to its end (or to a skip with cancel after a third of a second when skippable).
// 1 played, -1 the movie did not open. The "host0:" prefix of the path is dropped.
int PlayMovie(const char* path, int skippable);
// Cancel pressed (held count 1) past the first third of a second of a skippable movie.
bool MovieSkipRequested(int skippable, int position, int crossFrames);
