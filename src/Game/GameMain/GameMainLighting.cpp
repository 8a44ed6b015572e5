// How a hole looks: its lighting by weather class (lights, fog and the background colour of a view
// without the sky), the sun's lens flare and the shadow light, and the view set up for a new player.
#include <cmath>

#include "Game/Camera/GameCameraMgr.h"
#include "Game/Course/Course.h"
#include "Game/GameData/EditCourseSeam.h"
#include "Game/GameData/GameState.h"
#include "Game/GameMain/GameMain.h"
#include "Lib/HiG/HiG.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Scene/FogNode.h"
#include "Lib/Scene/PlugNode.h"
#include "Lib/Sprite/LensFlareNode.h"
#include "qmk/qmkBase/DebugPrint.h"

namespace {

// Derives a hole's look from its course, layout, hole number and weather. SetupLighting either
// shows the sky over a black background or hides it and sets a background colour and fog distances
// instead. SetupLensFlare decides whether the flare may appear, and ShowLensFlare acts on the flag
// it leaves, so the two must run in that order. SetupShadowLight gathers the shadow casters and
// points the shadow light away from the sun, while ChangePlayer applies weather, shadow and flare
// again for a new player.
struct Rgb {
  std::uint8_t r, g, b;
};

// Background colour of a stock course by (2 x course + layout variant) and weather class.
constexpr Rgb kStockBackground[14][4] = {
    {{80, 80, 128}, {140, 140, 140}, {150, 150, 150}, {130, 130, 130}},
    {{80, 80, 128}, {140, 140, 140}, {150, 150, 150}, {130, 130, 130}},
    {{255, 217, 136}, {140, 140, 140}, {180, 170, 170}, {130, 130, 130}},
    {{220, 190, 120}, {150, 140, 90}, {110, 100, 74}, {100, 90, 64}},
    {{180, 112, 102}, {110, 120, 120}, {95, 100, 95}, {80, 80, 70}},
    {{100, 90, 80}, {80, 75, 70}, {70, 65, 60}, {60, 55, 50}},
    {{165, 188, 100}, {150, 150, 150}, {150, 150, 150}, {150, 150, 150}},
    {{170, 170, 175}, {150, 150, 150}, {125, 125, 125}, {100, 100, 100}},
    {{80, 80, 176}, {120, 120, 110}, {110, 110, 110}, {90, 90, 90}},
    {{180, 128, 118}, {120, 120, 110}, {100, 100, 90}, {80, 80, 70}},
    {{165, 188, 100}, {100, 100, 100}, {130, 130, 130}, {100, 100, 100}},
    {{176, 176, 176}, {130, 130, 130}, {110, 110, 110}, {100, 100, 100}},
    {{80, 80, 128}, {120, 120, 110}, {120, 120, 110}, {100, 100, 90}},
    {{80, 80, 128}, {120, 120, 110}, {120, 120, 110}, {100, 100, 90}},
};

// The edit course's background colour (alpha 255) and fog far distances (before x 5) by sky index.
constexpr Rgb kEditBackground[4][4] = {
    {{80, 172, 48}, {84, 100, 84}, {120, 130, 120}, {96, 100, 96}},
    {{128, 224, 224}, {96, 112, 112}, {110, 110, 110}, {90, 90, 90}},
    {{255, 217, 136}, {170, 155, 140}, {170, 160, 150}, {170, 165, 160}},
    {{165, 188, 100}, {145, 150, 130}, {145, 150, 140}, {145, 150, 140}},
};
// The second index is the fog node: sky 0 gives 19100 x 5 = 95500 for node 0 and 11300 x 5 = 56500
// for node 1.
constexpr float kEditFogFar[4][2] = {{19100, 11300}, {4000, 3500}, {3000, 800}, {600, 600}};

int WeatherOf(const Course* course) {
  if (!course || !g_pGameState) return 0;
  // A hole outside 0 to 17 reads the weather of hole 0, and a weather outside 0 to 3 becomes 0, so
  // the result can index the four columns of the colour tables.
  const int hole = course->m_nHole >= 0 && course->m_nHole < 18 ? course->m_nHole : 0;
  const int w = g_pGameState->m_aHole[hole].m_nWeather;
  return w >= 0 && w <= 3 ? w : 0;
}

Vector4 SunOf(const Course* course) {
  // Without course data the sun stands straight overhead, which still gives SetupShadowLight a
  // direction of non-zero length.
  return course && course->m_pHep ? course->m_pHep->m_Light.m_vPos : Vector4{0.0f, 1000.0f, 0.0f, 1.0f};
}

// The course must not be null; the sky and the cloud may each be missing.
void ShowBackground(Course* course, std::uint8_t visible) {
  for (CModelNode* model :
       {static_cast<CModelNode*>(course->m_pSky), static_cast<CModelNode*>(course->m_pCloud)})
    if (model) model->m_bVisible = visible;
}

}  // namespace

Rgb4 GameMain_BackgroundColour(int course, int layout, int hole, int weather, int sky) {
  if (course == 7) {
    const Rgb c = kEditBackground[sky & 3][weather & 3];
    return Rgb4{c.r, c.g, c.b, 255};
  }
  // This case takes the colour that the table holds for course 4 with layout 1 in the same
  // weather.
  if (course == 3 && hole >= 9 && layout == 0 && weather == 0) return Rgb4{180, 128, 118, 255};
  // Course 4 with layout 1 gives row 2 x 4 + 1 = 9. A course number above 7 wraps round: 8 with
  // layout 0 gives 16 % 14 = 2.
  const int row = (2 * course + (layout & 1)) % 14;
  const Rgb c = kStockBackground[row][weather & 3];
  return Rgb4{c.r, c.g, c.b, 255};
}

float GameMain_EditFogFar(int sky, int node) { return kEditFogFar[sky & 3][node & 1] * 5.0f; }

void CGameMain::SetupLighting(bool on) {
  Course* course = m_pCourse;
  const int w = WeatherOf(course);
  if (!on) {
    if (course) {
      ShowBackground(course, 1);
      course->ApplyWeather(w);
    }
    SetShadowDarkness(w);
    g_HiG.SetBgColor(0, 0, 0, 0);
    return;
  }
  if (course) {
    ShowBackground(course, 0);
    course->ApplyWeather(w);
  }
  SetShadowDarkness(w);
  const CRoundState& round = g_pGameState->m_Round;
  // Only course 7 has a sky index to ask for; the stock colours and fog never use it, so 0 merely
  // fills the argument.
  const int sky = round.m_ucCourse == 7 ? GetEditCourseSky() : 0;
  // The far distances are written after ApplyWeather, so they are the values that remain in the
  // nodes.
  for (int i = 0; i < kFogNodes; ++i) {
    if (!m_pFogNodes[i]) continue;
    if (round.m_ucCourse == 7)
      m_pFogNodes[i]->m_fFar = GameMain_EditFogFar(sky, i);
    else if (course)
      m_pFogNodes[i]->m_fFar = course->GetWeatherValues().fog[i].far;
  }
  const Rgb4 c = GameMain_BackgroundColour(round.m_ucCourse, round.m_ucCourseVariant, round.m_ucHole, w, sky);
  g_HiG.SetBgColor(c.r, c.g, c.b, c.a);
  AppLog("round: lit with background %d,%d,%d, fog to %.0f and %.0f\n", c.r, c.g, c.b,
         m_pFogNodes[0] ? m_pFogNodes[0]->m_fFar : 0.0f, m_pFogNodes[1] ? m_pFogNodes[1]->m_fFar : 0.0f);
}

void CGameMain::ChangePlayer() {
  const int w = WeatherOf(m_pCourse);
  if (m_pCourse) m_pCourse->ApplyWeather(w);
  SetShadowDarkness(w);
  // The flare comes down first, so the early return for the overhead view leaves none attached.
  // SetupLensFlare still runs before that return, which keeps the flag right for a later
  // ShowLensFlare.
  HideLensFlare();
  SetupLensFlare();
  // The cloud's visibility is touched on the stock courses alone; on course 7 it stays as it was.
  const bool stock = g_pGameState->m_Round.m_ucCourse < 7;
  CModelNode* second = m_pCourse ? m_pCourse->m_pCloud : nullptr;
  if (m_pCameraMgr && m_pCameraMgr->IsCurrent(CAMERA_OVERHEAD)) {
    // The overhead view looks down past the sky: no second background, no flare.
    if (stock && second) second->m_bVisible = 0;
    return;
  }
  if (stock && second) second->m_bVisible = 1;
  ShowLensFlare();
}

// Weather 0 is required, and the other tests rule out single courses, layouts and holes: course 3
// with layout 0 allows hole index 8 but not 9.
bool GameMain_LensFlareAllowed(int course, int layout, int hole, int weather) {
  if (weather != 0) return false;
  if ((course == 1 || course == 4) && layout == 1) return false;
  if (course == 2) return false;
  if (course == 3 && (layout == 1 || hole >= 9)) return false;
  if (course == 6 && hole == 10) return false;
  return true;
}

void CGameMain::SetupLensFlare() {
  if (!m_pLensFlare) return;
  const CRoundState& round = g_pGameState->m_Round;
  m_bLensFlareAllowed = GameMain_LensFlareAllowed(round.m_ucCourse, round.m_ucCourseVariant, round.m_ucHole,
                                                  WeatherOf(m_pCourse))
                            ? 1
                            : 0;
  m_pLensFlare->SetLightPosition(SunOf(m_pCourse));
}

void CGameMain::ShowLensFlare() {
  if (!m_pLensFlare) return;
  if (!m_bLensFlareAllowed) {
    m_pLensFlare->Detach();
    return;
  }
  m_pLensFlare->SetLightPosition(SunOf(m_pCourse));
  m_pLensFlare->SetPriority(240);
  // Detaching first lets the method be called repeatedly without hanging the node in the scene
  // twice.
  m_pLensFlare->Detach();
  if (m_pCameraNodes[0]) m_pCameraNodes[0]->AddChild(m_pLensFlare);
}

void CGameMain::HideLensFlare() {
  if (m_pLensFlare) m_pLensFlare->Detach();
}

void CGameMain::SetShadowDarkness(int weather) {
  if (!m_pShadowNode) return;
  // The course describes a weather's shadow as a percentage of its Shadow ambient.
  float darkness = 1.0f;
  // A value of 60 in the course data gives a strength of 0.6; without course data the shadow keeps
  // the full 1.0.
  if (m_pCourse && m_pCourse->m_pHep) {
    const HepWeatherEnv& env = m_pCourse->m_pHep->m_Weather[weather & 3];
    darkness = env.m_Ambient[4].m_fPer * 0.01f;
  }
  m_pShadowNode->m_Model.SetStrength(darkness);
}

void CGameMain::SetupShadowCasters() {
  if (!m_pShadowNode || !m_pCourse) return;
  CPlugShadowObj& shadow = m_pShadowNode->m_Model;
  if (CModelNode* ground = m_pCourse->GetCourseModel()) shadow.AddToSecondList(&ground->m_Model);
  // The casts rest on what each list holds: course model holders in the tree list, placed objects
  // in the other.
  for (CLinkNode* n = m_pCourse->m_TreeList.GetHead(); n; n = n->next)
    shadow.AddCaster(&static_cast<CCourseModelHolder*>(n)->m_Model.m_Model);
  for (CLinkNode* n = m_pCourse->m_PlacedObjects.GetHead(); n; n = n->next)
    shadow.AddCaster(&static_cast<CPlacedObject*>(n)->m_Model.m_Model);
}

void CGameMain::SetupShadowLight() {
  // The shadow's allocations are tagged as the course's. The old tag returns on the last line, so
  // an early return in between would leave the wrong one set.
  const std::int32_t tag = SetAllocID(ID_GAME_COURSE);
  SetupShadowCasters();
  SetShadowDarkness(0);
  const Vector4 sun = SunOf(m_pCourse);
  // The light runs from the sun towards the origin: a sun at (0, 1000, 0) becomes (0, -1, 0) after
  // the division. The length test avoids dividing by zero for a sun at the origin.
  Vector4 light{-sun.x, -sun.y, -sun.z, 1.0f};
  const float length = std::sqrt(light.x * light.x + light.y * light.y + light.z * light.z);
  if (length > 0.0f) {
    light.x /= length;
    light.y /= length;
    light.z /= length;
  }
  if (m_pShadowNode) {
    // SetupShadowCasters has already run, so the caster lists are filled when Prepare is called.
    m_pShadowNode->m_Model.Prepare(light);
    m_pShadowNode->m_Model.SetLightDirection(light);
    m_pShadowNode->Detach();
    if (m_pCameraNodes[0]) m_pCameraNodes[0]->AddChild(m_pShadowNode);
  }
  SetAllocID(tag);
}
