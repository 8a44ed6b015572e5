// The target marker pane: its items, the marker and ribbon nodes in the world pass, and the per-frame
// placing of the marker, its label and the ribbon.
#include "Game/Inpane/Sub/InpaneTarget.h"

#include <cmath>
#include <cstdio>

#include "Game/Ball/Ball.h"
#include "Game/Camera/CameraRound.h"
#include "Game/Camera/GameCamera.h"
#include "Game/Course/CourseRound.h"
#include "Game/GameData/GameState.h"
#include "Game/Inpane/InpaneMgr.h"
#include "Game/Inpane/Sub/InpaneWorldView.h"
#include "Game/Layout/ResultLayout.h"
#include "Lib/HiG/GsState.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Scene/CameraNode.h"
#include "Lib/Scene/LightNode.h"
#include "Lib/Sprite/Texture.h"
#include "Lib/Texture/TexRecord.h"
#include "Lib/Texture/TexSize.h"
#include "Lib/Utillty/MathUtil.h"
#include "Lib/Utillty/MatrixRotation.h"
#include "Menu/Main/MenuItemState.h"
#include "Menu/Main/MenuLayout.h"
#include "Menu/Main/MenuPoly.h"
#include "Menu/Main/MenuSprite.h"

namespace {

// Works out each Refresh where the aimed shot should land and draws it there. The point comes from
// the ball's position, the aim angle and the club's distance, and a vertical ray drops it onto the
// ground. PlaceTarget stores the point and its scale in m_TargetPos and m_fTargetScale, sizes the
// model and projects the point for the two labels. UpdateGuide reads those results and the model's
// visibility, so it has to run second. The HUD root carries the overlay label, while the model,
// the other label and the ribbon hang in the world pass and are attached and detached separately.
constexpr float kFrames = 10.0f;
constexpr float kStateSlide = -300.0f;
constexpr float kYards = 1.0936133f;
constexpr float kFeet = 3.28084f;
constexpr float kPi = 3.1415927f;
constexpr int kKindPutt = 3;
constexpr int kPutter = 13;
constexpr int kOverheadCamera = 8;
constexpr int kFlyoverCamera = 11;

// This item has no texture name and no size, and Show hides it. It still counts in the tween and
// in IsAnimDone.
const MenuLayoutEntry kSpriteRows[CInpaneTarget::kSprites] = {
    {nullptr, 0, 0, 0, 0, 3.0f, 0.0f, 0.0f, kFrames, 0.0f, {255, 255, 255, 255}},
};

// The order matches POLY_LABEL and POLY_LABEL_OVER. The rows differ only in the last colour byte,
// FF against 80, which makes the overlay copy half as opaque.
const PolyLayoutEntry kPolyRows[CInpaneTarget::kPolys] = {
    {"Inpane_Font", 0, 0, 256, 64, 3.0f, 0.0f, 0.0f, kFrames, 0.0f, 0xFFFFFFFFu, 6, 8},
    {"Inpane_Font", 0, 0, 256, 64, 3.0f, 0.0f, 0.0f, kFrames, 0.0f, 0xFFFFFF80u, 6, 8},
};

CCameraNode* WorldPass() {
  ICameraRound* round = GetCameraRound();
  return round ? round->GetCameraNode(0) : nullptr;
}

CSceneNode* LightZero() {
  ICourseRound* round = GetCourseRound();
  return round ? round->GetLightNode(0) : nullptr;
}

// Row 2 of a rotation about Y by a: the horizontal direction of that yaw.
Vector4 Heading(float a) {
  // At yaw 0 the rotation is the identity and the result is (0, 0, 1, 0). It has unit length, so
  // callers multiply it by a distance and set w to 1 themselves.
  Matrix4 m;
  MatrixMulRotY(&m, &a, ROTMODE_REPLACE);
  return Vector4{m.m[2][0], m.m[2][1], m.m[2][2], 0.0f};
}

}  // namespace

void CTargetModel::Draw() {
  CModelNode::Draw();
  if (!m_bVisible) return;
  // Once more at a fifth of its light's alpha, passing every depth and writing none, so that the
  // marker shows faintly through a hill between it and the eye.
  auto* light = dynamic_cast<CLightNode*>(m_pAttachA);
  // The light is altered in place, so the current one is forgotten on both sides of the second
  // pass: here so that the lowered alpha is taken up, and at the end so that later drawing does
  // not keep it.
  CLightNode::ForgetCurrent();
  // The light comes from the course round and is not the marker's own, so its alpha must be put
  // back after the pass. With no light attached the second pass runs with nothing dimmed.
  const float alpha = light ? light->m_vAmbient.w : 1.0f;
  if (light) light->m_vAmbient.w = 0.2f;
  SetShapeAttrA(2);
  SetShapeAttrB(0);
  CModelNode::Draw();
  // These go back to fixed values, not to ones read beforehand, so whatever draws next starts from
  // 4 and 1.
  SetShapeAttrA(4);
  SetShapeAttrB(1);
  if (light) light->m_vAmbient.w = alpha;
  CLightNode::ForgetCurrent();
}

// Depth test and blend are global state, so both are read first and put back after the ribbon. A
// negative saved blend is not passed back to the setter.
void CGuideArrayNode::Draw() {
  const int ztest = GsState_GetZTest();
  const int blend = GsState_GetBlend();
  GsState_SetZTest(1);
  GsState_SetBlend(4);
  CVertexArrayNode::Draw();
  GsState_SetZTest(ztest);
  if (blend >= 0) GsState_SetBlend(blend);
}

CInpaneCore* InpaneTarget_Make() { return GAME_NEW CInpaneTarget; }

CInpaneTarget::CInpaneTarget() {
  AllocItems(kSprites, 0, kPolys, 1);
  // The four vertices are the ribbon's corners. UpdateGuide fills them, so the ribbon stays hidden
  // until then.
  m_GuideArray.SetupSingle(2, 4, false);
  m_GuideArray.SetPriority(130);
  m_GuideArray.m_bVisible = 0;
}

// Hide comes first so that no node is still in a scene when its texture goes. The light is
// borrowed from the course round, so the model lets go of it before unloading.
CInpaneTarget::~CInpaneTarget() {
  Hide();
  ReleaseItemTextures(kSprites, kPolys);
  m_TargetModel.m_pAttachA = nullptr;
  m_TargetModel.Unload();
  m_GuideArray.Release();
  Texture_Release(m_pGuideTex);
}

void CInpaneTarget::Load() {
  SetupSprites(m_pSprite, m_pSpriteTex, kSpriteRows, 0, kSprites);
  CResultLayout::SetupPolys(m_pPoly, m_pPolyTex, kPolyRows, 0, kPolys);
  m_pGuideTex = Texture_Load("Inpane_Target.tm2", "Inpane_Target");
  m_GuideArray.SetTexture(m_pGuideTex);
  m_GuideArray.SetColorAll(16, 96, 128, 64);
  // The marker is found in the mounted archives, past the display's pack; its animation is the
  // pack's arrow animation, so the pack stays current for both.
  m_TargetModel.LoadByName("inpane/model/target/target.gom");
  m_TargetModel.LoadWithTextures("wind.anm");
  // This may be null when no course round exists yet; Show asks for the light again.
  m_TargetModel.m_pAttachA = LightZero();
  m_TargetModel.SetPriority(255);
  m_TargetModel.SetShown(0);
}

// Detaching first makes repeated calls harmless, as a node is never added twice. Without a camera
// round the nodes simply stay detached.
void CInpaneTarget::AttachWorld(bool on) {
  m_WorldNode.Detach();
  m_TargetModel.Detach();
  if (!on) return;
  if (CCameraNode* world = WorldPass()) {
    world->AddChild(&m_WorldNode);
    world->AddChild(&m_TargetModel);
  }
}

// Hide first takes apart what an earlier Show built, so Show can be called again. Open then resets
// the tweens before the two trees, HUD and world, are put together.
void CInpaneTarget::Show() {
  Hide();
  Open();
  m_RootNode.SetPriority(3000);
  m_RootNode.Set(0, 0, 1);
  if (m_bVisible)
    if (CSceneNode* hud = GetHudNode()) hud->AddChild(&m_RootNode);
  m_SubNode.SetPriority(10000);
  m_SubNode.Set(0, 1, 2);
  m_RootNode.AddChild(&m_SubNode);
  m_RootNode.AddChild(&m_pSprite[0]);
  m_pSprite[0].SetVisible(0);
  m_WorldNode.SetPriority(3000);
  m_WorldNode.Set(0, 1, 2);
  m_WorldSubNode.SetPriority(10000);
  m_WorldSubNode.Set(0, 1, 2);
  m_WorldNode.AddChild(&m_WorldSubNode);
  // The two labels go to different trees: this one is drawn in the world pass at the marker's
  // depth, the other with the HUD.
  m_WorldNode.AddChild(&m_pPoly[POLY_LABEL]);
  m_RootNode.AddChild(&m_pPoly[POLY_LABEL_OVER]);
  for (int i = 0; i < kPolys; ++i) m_pPoly[i].CMenuItemState::SetVisible(0);
  // An earlier light is kept when the course round has none to give.
  if (CSceneNode* light = LightZero()) m_TargetModel.m_pAttachA = light;
  m_TargetModel.SetShown(0);
  m_WorldNode.AddChild(&m_GuideArray);
  m_GuideArray.m_bVisible = 0;
  AttachWorld(m_bVisible != 0);
}

// The shared helper takes care of the ordinary items; the world nodes belong to this pane and are
// detached by hand.
void CInpaneTarget::Hide() {
  DetachDrawNodes(1, 0, kPolys);
  m_TargetModel.Detach();
  m_GuideArray.Detach();
  m_WorldSubNode.Detach();
  m_WorldNode.Detach();
}

// Stores the flag that Show and SetShown consult, then attaches or detaches both trees at once.
void CInpaneTarget::SetVisible(bool visible) {
  m_bVisible = visible ? 1 : 0;
  m_RootNode.Detach();
  if (visible)
    if (CSceneNode* hud = GetHudNode()) hud->AddChild(&m_RootNode);
  AttachWorld(visible);
}

// Changes the attachment but not m_bVisible, so a pane switched off by SetVisible stays out even
// when shown is true.
void CInpaneTarget::SetShown(bool shown) {
  const bool on = shown && m_bVisible;
  m_RootNode.Detach();
  if (on)
    if (CSceneNode* hud = GetHudNode()) hud->AddChild(&m_RootNode);
  AttachWorld(on);
}

void CInpaneTarget::ResetItems() {
  m_pStateOfs[0] = {kStateSlide, 0.0f};
  // The arguments are the start on the way in, the start on the way out and the length, as in the
  // poly loop below: the state waits 10 frames when opening and none when closing.
  m_pState[0].SetTiming(10.0f, 0.0f, kFrames);
  const MenuLayoutEntry& row = kSpriteRows[0];
  m_pSprite[0].SetPos(row.x, row.y);
  m_pSprite[0].SetColor(CColor(static_cast<int>(row.color[0]), row.color[1], row.color[2], row.color[3]));
  MenuItem_SetDepth(&m_pSprite[0], row.depth);
  m_pSpriteOfs[0] = {0.0f, 0.0f};
  m_pSprite[0].SetTiming(0.0f, 0.0f, kFrames);
  for (int i = 0; i < kPolys; ++i) {
    m_pPolyOfs[i] = {0.0f, 0.0f};
    m_pPoly[i].SetTiming(kPolyRows[i].inStart, kPolyRows[i].outStart, kPolyRows[i].frames);
  }
}

void CInpaneTarget::Open() {
  m_bClosed = 0;
  m_nState = STATE_OPENING;
  m_nFrame = 0;
  m_fGuideScroll = 0.0f;
  m_pSpriteTween[0] = 10;
  for (int i = 0; i < kPolys; ++i) m_pPolyTween[i] = 10;
  m_pStateTween[0] = 10;
  ResetItems();
}

// Animate times both directions from m_nFrame, so the count starts over. The offsets are left as
// they are, and so is m_nState, which the caller has to change.
void CInpaneTarget::Close() {
  m_nFrame = 0;
  m_pState[0].SetTiming(10.0f, 0.0f, kFrames);
  m_pSprite[0].SetTiming(0.0f, 0.0f, kFrames);
  for (int i = 0; i < kPolys; ++i) m_pPoly[i].SetTiming(kPolyRows[i].inStart, kPolyRows[i].outStart, kFrames);
}

void CInpaneTarget::Animate(bool closing) {
  StepTween(m_pState[0], m_pStateTween[0], m_pStateOfs[0], {kStateSlide, 0.0f}, m_nFrame, closing);
  StepTween(m_pSprite[0], m_pSpriteTween[0], m_pSpriteOfs[0], {0.0f, 0.0f}, m_nFrame, closing);
  for (int i = 0; i < kPolys; ++i)
    StepTween(m_pPoly[i], m_pPolyTween[i], m_pPolyOfs[i], {0.0f, 0.0f}, m_nFrame, closing);
}

// The slowest item decides, hidden ones included.
bool CInpaneTarget::IsAnimDone() {
  if (m_pState[0].m_fRemaining > 0.0f || m_pSprite[0].m_fRemaining > 0.0f) return false;
  for (int i = 0; i < kPolys; ++i)
    if (m_pPoly[i].m_fRemaining > 0.0f) return false;
  return true;
}

// Subtracting 320 and 224 moves the origin from the top left of a 640 x 448 screen to its centre,
// the space in which PlaceTarget places the labels. A row at (0, 0) with no offset lands at (-320,
// -224).
void CInpaneTarget::PlacePolys() {
  for (int i = 0; i < kPolys; ++i)
    m_pPolyPos[i] = {kPolyRows[i].x + m_pPolyOfs[i].y - 320.0f, kPolyRows[i].y + m_pPolyOfs[i].x - 224.0f};
}

// Only the visibility flags change. The nodes stay attached, so a later Refresh can bring the
// parts back without Show.
void CInpaneTarget::HideAllParts() {
  m_TargetModel.SetShown(0);
  for (int i = 0; i < kPolys; ++i) m_pPoly[i].CMenuItemState::SetVisible(0);
  m_GuideArray.m_bVisible = 0;
  m_bGuideShown = 0;
}

void CInpaneTarget::Refresh() {
  PlacePolys();
  const CInpaneMgr* mgr = CInpaneMgr::GetCurrent();
  // The test of g_pGameState here is what lets PlaceTarget, UpdateGuide and FormatDistance use it
  // unchecked.
  if (!mgr || !IsAimingMode(mgr->m_nDispMode) || !g_pGameState) {
    HideAllParts();
    return;
  }
  PlaceTarget();
  UpdateGuide();
}

// Putts keep one decimal, so 3 m reads 3.0m or 9.8f. Shots are whole numbers: yards are rounded
// and metres cut, so 150.7 m reads 165y or 150m. Unit 1 means metres in both options, but the
// other unit is 2 for putts and 0 for shots.
void CInpaneTarget::FormatDistance(char* out, int size, float d, bool putt) {
  out[0] = '\0';
  const SaveOptions& o = g_pGameState->m_SaveData.m_Options;
  if (putt) {
    if (o.m_ucPuttUnit == 1) std::snprintf(out, size, "%.1fm", d);
    if (o.m_ucPuttUnit == 2) std::snprintf(out, size, "%.1ff", d * kFeet);
  } else {
    if (o.m_ucShotUnit == 0) std::snprintf(out, size, "%dy", static_cast<int>(d * kYards + 0.5f));
    if (o.m_ucShotUnit == 1) std::snprintf(out, size, "%dm", static_cast<int>(d));
  }
}

// With factor 800, depth 10 gives k = 2 and scale 1, depth 20 gives k = 1 and scale 2, and depth
// 40 gives scale 4. Beyond the limit the scale grows with depth, so the marker keeps its size on
// screen; nearer, it grows naturally. Depth 0 would divide by zero, and a negative depth lies
// behind the eye; both give 1.
float CInpaneTarget::ScaleFor(float factor, float depth) {
  if (depth == 0.0f) return 1.0f;
  const float q = factor / depth;
  const float k = q * 0.025f;
  return q > 0.0f && k < 2.0f ? 2.0f / k : 1.0f;
}

void CInpaneTarget::PlaceTarget() {
  ICameraRound* round = GetCameraRound();
  const CBall* ball = round ? round->GetBall() : nullptr;
  if (!ball) {
    HideAllParts();
    return;
  }
  CRoundState& r = g_pGameState->m_Round;
  const Vector4 P = ball->m_vPosition;
  const Vector4 d = Heading(r.m_Shot.m_fAimAngle);
  const float D = r.GetClubDistance();
  m_TargetPos = Vector4{P.x + d.x * D, P.y + d.y * D, P.z + d.z * D, 1.0f};
  CameraHit hit;
  // The heading is horizontal, so the point still has the ball's height. The ray runs from 2000
  // above to 1000 below it and finds ground on higher and lower land alike. With no hit the marker
  // and labels are hidden, and UpdateGuide then drops the ribbon too.
  const bool ground =
      round->HitTest(Vector4{m_TargetPos.x, m_TargetPos.y + 2000.0f, m_TargetPos.z, 1.0f},
                     Vector4{m_TargetPos.x, m_TargetPos.y - 1000.0f, m_TargetPos.z, 1.0f}, &hit);
  if (ground) m_TargetPos.y = hit.point.y;
  m_TargetModel.SetShown(ground ? 1 : 0);
  for (int i = 0; i < kPolys; ++i) m_pPoly[i].CMenuItemState::SetVisible(ground ? 1 : 0);
  // The fly-over shows the course without it.
  if (InpaneGameCameraId() == kFlyoverCamera) m_TargetModel.SetShown(0);
  if (!m_TargetModel.m_bVisible) return;
  ScaleTarget();
  InpaneScreenPoint s;
  // The limits are the half screen, 320 by 224, plus 20 on each side, so a label does not vanish
  // while partly in view. Only the labels are hidden here; the model and ribbon may still be seen.
  // Rejecting z below 1 also keeps the unsigned cast below from taking a negative.
  if (!InpaneProject(m_TargetPos, &s) || s.z < 1 || s.x < -340.0f || s.x > 340.0f || s.y < -244.0f ||
      s.y > 244.0f) {
    for (int i = 0; i < kPolys; ++i) m_pPoly[i].CMenuItemState::SetVisible(0);
    return;
  }
  char text[32];
  FormatDistance(text, sizeof text, D, r.m_nClubKind == kKindPutt || r.m_nClub == kPutter);
  PutDigitText(&m_pPoly[POLY_LABEL], s.x, s.y - 40.0f, text, 0, 1, 1.0f, 0, static_cast<unsigned>(s.z));
  PutDigitText(&m_pPoly[POLY_LABEL_OVER], s.x, s.y - 40.0f, text, 0, 1, 1.0f, 0,
               static_cast<unsigned>(kInpaneDepth));
  for (int i = 0; i < kPolys; ++i) m_pPoly[i].CMenuItemState::SetVisible(1);
}

void CInpaneTarget::ScaleTarget() {
  m_fTargetScale = 1.0f;
  if (const auto* camera = dynamic_cast<const CGameCamera*>(InpaneGameCamera())) {
    // A copy, because the projection works in place and leaves the depth in v.z, while m_TargetPos
    // must remain a world position.
    Vector4 v = m_TargetPos;
    ProjectPerspective(v, camera->m_mView, 45.0f, 640.0f);
    m_fTargetScale = ScaleFor(camera->Focal(), v.z);
  }
  m_TargetModel.SetMode(2);
  const float k = m_fTargetScale;
  m_TargetModel.m_vScale = Vector4{k, k, k, 1.0f};
  m_TargetModel.m_vTranslation = m_TargetPos;
  Matrix4* m = m_TargetModel.GetMatrix();
  // The translation is written into row 3 after the scale call, so that call cannot disturb it.
  MatrixSetScale(m, &m_TargetModel.m_vScale);
  m->m[3][0] = m_TargetPos.x;
  m->m[3][1] = m_TargetPos.y;
  m->m[3][2] = m_TargetPos.z;
}

void CInpaneTarget::UpdateGuide() {
  if (!m_TargetModel.m_bVisible || InpaneGameCameraId() != kOverheadCamera) {
    m_GuideArray.m_bVisible = 0;
    m_bGuideShown = 0;
    return;
  }
  // One texture length passes in about 100 refreshes. Stepping back by a whole 1 does not show,
  // because the pattern repeats.
  m_fGuideScroll += 0.01f;
  if (m_fGuideScroll >= 1.0f) m_fGuideScroll -= 1.0f;
  m_GuideArray.m_bVisible = 1;
  m_bGuideShown = 1;
  const float w = TexRecord_GetTexWidth(m_pGuideTex);
  const float s = m_fGuideScroll;
  // The left edge is moved in by half a texel. V spans ten repeats whatever the ribbon's length,
  // and since the target end has the lower v, a growing scroll carries the pattern from the ball
  // towards the target.
  const float uv[4][2] = {{0.5f / w, s}, {1.0f, s}, {0.5f / w, s + 10.0f}, {1.0f, s + 10.0f}};
  // A quarter turn from the aim gives the sideways direction in which the ribbon gets its width.
  const Vector4 e = Heading(WrapAngleRad(g_pGameState->m_Round.m_Shot.m_fAimAngle - kPi / 2.0f));
  // Half the width, tied to the marker's scale so that a distant ribbon does not thin out: scale 4
  // gives 0.2 to each side.
  const float h = m_fTargetScale * 0.05f;
  ICameraRound* round = GetCameraRound();
  const Vector4 P = round && round->GetBall() ? round->GetBall()->m_vPosition : m_TargetPos;
  const Vector4 ends[2] = {m_TargetPos, P};
  for (int i = 0; i < 4; ++i) {
    // Corners 0 and 1 are at the target, 2 and 3 at the ball; even ones take the -h side, matching
    // the order of the uv rows. The ribbon is flat between the two ends and does not follow the
    // ground.
    const Vector4& c = ends[i / 2];
    const float side = i % 2 == 0 ? -h : h;
    const float xyzw[4] = {c.x + e.x * side, c.y + e.y * side, c.z + e.z * side, 1.0f};
    m_GuideArray.SetXYZ(static_cast<std::uint32_t>(i), xyzw);
    m_GuideArray.SetUV(static_cast<std::uint32_t>(i), uv[i]);
  }
}
