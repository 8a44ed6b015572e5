// What the object tool shows: its window with the chosen kind's name, number and turning preview,
// the six button hints, the box round an object and the route with its segment lengths.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

#include "CourseEdit/treeanime/BoundBox.h"
#include "Game/GameData/GameState.h"
#include "HoleEdit/HoleEditData.h"
#include "HoleEdit/HoleEditPlacedObject.h"
#include "HoleEdit/menu/HoleEditPageEdit.h"
#include "HoleEdit/menu/HoleEditServices.h"
#include "HoleEdit/overlay/HoleEditOverlayGeom.h"
#include "HoleEdit/overlay/HoleEditOverlayView.h"
#include "HoleEdit/scene/HoleEditResource.h"
#include "Lib/Scene/Camera.h"
#include "Lib/Scene/ModelNode.h"
#include "Lib/Texture/TexRecord.h"

namespace {

// Null when no resource is registered; PictureWidth then falls back to its default width.
TexRecord* MenuTexture(std::int32_t index) {
  const HoleEditResource* resource = HoleEditGetServices().resource;
  return resource ? resource->GetTexture(index) : nullptr;
}
float PictureWidth(std::int32_t index) {
  // A missing picture, or one of width 0, counts as 16 wide, so rows and centred sprites keep a
  // usable spacing.
  const TexRecord* t = MenuTexture(index);
  return t && t->picture.width ? t->picture.width : 16.0f;
}

// The alpha is clamped to 0-255 before the cast, so callers may pass a computed fade without
// checking its range; the fraction is cut off.
CColor Faded(std::int32_t r, std::int32_t g, std::int32_t b, float alpha) {
  return CColor(r, g, b, alpha < 0.0f ? 0 : alpha > 255.0f ? 255 : static_cast<std::int32_t>(alpha));
}

constexpr float kWindowX = 200.0f, kWindowY = -130.0f;  // centre of the object window
constexpr std::int32_t kHintFrames = 10;

// The pictures of the six hints: scale and turn keys, the markers' key, then the free cursor's.
struct Hint {
  const std::int32_t* textures;
  // Must equal the length of the array behind textures, since DrawObjectHints reads that many
  // entries.
  std::int32_t count;
};
const std::int32_t kHeldObject[] = {118, 154, 115, 152, 116};
const std::int32_t kHeldMarker[] = {118};
const std::int32_t kOverObject[] = {107};
const std::int32_t kOverGround[] = {104};
const std::int32_t kFree[] = {115};
const std::int32_t kOverObjectToo[] = {106};
// The order is shared with shown[] in UpdateObjectHints and with m_nHintFade: one index means the
// same hint in all three.
const Hint kHints[6] = {{kHeldObject, 5}, {kHeldMarker, 1}, {kOverObject, 1},
                        {kOverGround, 1}, {kFree, 1},       {kOverObjectToo, 1}};

}  // namespace

// ObjectTool calls this before it clears m_bHighlight and runs ObjectPlacement, so the hints
// follow the grab and highlight left by the previous call.
void HoleEditPageEdit::UpdateObjectHints(bool circleDown) {
  const std::int32_t kind = m_pGrabbed ? m_pGrabbed->m_Object.m_nKind : -1;
  const bool holding = m_pGrabbed && circleDown;
  // The split at OBJECT_FIRST_MARKER matches the kinds MoveHeld scales: only those below it get
  // the row with the scale keys.
  const bool shown[6] = {holding && kind >= 0 && kind < OBJECT_FIRST_MARKER,
                         holding && kind >= OBJECT_FIRST_MARKER,
                         !holding && m_bHighlight,
                         !holding && !m_bHighlight,
                         !holding,
                         !holding && m_bHighlight};
  // Each counter moves by one step per call between 0 and kHintFrames, so when the state changes
  // the old hint fades out while the new one fades in.
  for (int h = 0; h < 6; ++h) {
    std::int32_t& fade = m_nHintFade[h];
    if (shown[h] && fade < kHintFrames) ++fade;
    if (!shown[h] && fade > 0) --fade;
  }
}

void HoleEditPageEdit::DrawObjectHints() {
  constexpr float kX = -300.0f, kY = 150.0f, kRow = 22.0f;
  float y = kY;
  for (int h = 0; h < 6; ++h) {
    // A hidden hint is skipped before y moves, so the visible ones stack without gaps: at 150,
    // then 128, then 106.
    if (m_nHintFade[h] <= 0) continue;
    // A counter of 4 gives 4 * 255 / 10 = 102; a full 10 gives 255.
    const float alpha = static_cast<float>(m_nHintFade[h]) * 255.0f / kHintFrames;
    float x = kX;
    for (std::int32_t i = 0; i < kHints[h].count; ++i) {
      const std::int32_t texture = kHints[h].textures[i];
      DrawSprite(MenuTexture(texture), Faded(255, 255, 255, alpha), x, y);
      x += PictureWidth(texture) + 4.0f;
    }
    y -= kRow;
  }
}

void HoleEditPageEdit::DrawObjectWindow() {
  const float alpha = SlideAlpha();
  const CColor white = Faded(255, 255, 255, alpha);
  DrawSprite(MenuTexture(53), white, kWindowX - PictureWidth(53) * 0.5f, kWindowY - 60.0f);
  DrawSprite(MenuTexture(49), white, kWindowX - PictureWidth(49) * 0.5f, kWindowY + 20.0f);
  const std::int32_t kind = m_nObjectKind;
  // The name pictures lie in kind order from 187, so kind 3 uses 190. ShowObjectBox counts from
  // the same base.
  const std::int32_t name = 187 + kind;
  DrawSprite(MenuTexture(name), white, kWindowX - PictureWidth(name) * 0.5f, kWindowY + 24.0f);
  char number[16];
  // Kinds count from 0 but are shown from 1: kind 0 reads "1" and the target kind 25 reads "26".
  std::snprintf(number, sizeof number, "%d", kind + 1);
  DrawNumber(MenuTexture(218), kWindowX, kWindowY + 44.0f, number, Faded(51, 51, 51, alpha), 2, 1.0f);
  DrawSpriteScaled(MenuTexture(5), kWindowX - 80.0f, kWindowY + 44.0f, white, false, 1.0f);
  DrawSpriteScaled(MenuTexture(5), kWindowX + 64.0f, kWindowY + 44.0f, white, true, 1.0f);
  ShowPreview();
}

// Draws nothing itself: it fills the shared marker records for the box and, for placed kinds, the
// name icon. There is one record of each, so a second call replaces the first.
void HoleEditPageEdit::ShowObjectBox(const HoleEditPlacedObject& object, bool held) {
  HoleEditMarkers::Strip& box = m_Markers.box;
  box.shown = true;
  box.count = kBoxVertices;
  BoxStrip(object.m_Box, box.points);
  const std::uint8_t red[4] = {255, 0, 0, 128}, white[4] = {255, 255, 255, 128};
  for (int i = 0; i < 4; ++i) box.color[i] = held ? red[i] : white[i];
  const std::int32_t kind = object.m_Object.m_nKind;
  // The pin, tee and target kinds above OBJECT_FIRST_MARKER get the box without a name.
  if (kind < 0 || kind > OBJECT_FIRST_MARKER) return;
  // The kind's name over the middle of the box's top face.
  const Vector4& a = object.m_Box.m_vCorner[2];
  const Vector4& b = object.m_Box.m_vCorner[7];
  HoleEditMarkers::Icon& icon = m_Markers.icon;
  icon.shown = true;
  icon.texture = 187 + kind;
  // Corners 2 and 7 lie diagonally across the face, so their mean is its middle: x of 10 and 14
  // gives 12.
  icon.pos = Vector4{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f, 1.0f};
  icon.offsetY = 0;
}

void HoleEditPageEdit::ShowRoute(const HoleEditData& hole) {
  // Room for the longest route: tee, four targets and pin.
  Vector4 points[6];
  std::int32_t count = 0;
  const auto add = [&](const Vector4& p) {
    // An x of FLT_MAX marks a point that is not set; it is left out and the next one takes its
    // slot. The height is read from the ground again instead of using the stored y.
    if (p.x != FLT_MAX) points[count++] = Vector4{p.x, hole.GetHeight(p), p.z, 1.0f};
  };
  add(hole.m_vTee);
  // Stopping at the first unset target is enough, because PlaceObject fills the first free slot
  // and DeleteObject moves the later ones up.
  for (int t = 0; t < 4 && hole.m_vTarget[t].x != FLT_MAX; ++t) add(hole.m_vTarget[t]);
  add(hole.m_vPin);
  if (count < 2) return;
  HoleEditMarkers::Strip& route = m_Markers.route;
  route.shown = true;
  route.count = 6;
  // The strip has a fixed six points, so a shorter route repeats its last one and the spare
  // segments have no length: three points give 0, 1, 2, 2, 2, 2.
  for (int i = 0; i < 6; ++i) route.points[i] = points[i < count ? i : count - 1];
  const std::uint8_t white[4] = {255, 255, 255, 128};
  for (int i = 0; i < 4; ++i) route.color[i] = white[i];
  const bool yards = !g_pGameState || g_pGameState->m_SaveData.m_Options.m_ucShotUnit == 0;
  for (int s = 0; s + 1 < count; ++s) {
    const Vector4& a = points[s];
    const Vector4& b = points[s + 1];
    // Level distance only, the height difference is left out: 30 along x and 40 along z give 50.
    const float length = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.z - a.z) * (b.z - a.z));
    HoleEditMarkers::Text& label = m_Markers.labels[s];
    label.shown = true;
    std::snprintf(label.text, sizeof label.text, "%d%s", HoleEditData::GetShownLength(length, yards),
                  yards ? "y" : "m");
    label.pos = Vector4{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f, 1.0f};
    label.offsetY = -20;
  }
}

// Stands the chosen kind's model in the 3D scene just before the camera, at the spot that projects
// onto the object window. This must run anew as the camera moves, since the place is worked out
// from its current matrices.
void HoleEditPageEdit::ShowPreview() {
  // Turned before the early returns, half a degree per call, so a full turn takes 720 calls.
  m_fPreviewTurn = WrapDegrees(m_fPreviewTurn + 0.5f);
  const HoleEditResource* resource = HoleEditGetServices().resource;
  const HoleEditOverlayView* view = HoleEditOverlays::GetView();
  const CCamera* camera = view ? view->ViewCamera() : nullptr;
  CSceneNode* layer = view ? view->Layer3d() : nullptr;
  CModelNodeEx* model = resource ? resource->GetPreviewModel(m_nObjectKind) : nullptr;
  if (!model || !camera || !layer) return;
  const Vector4 lo = model->m_vBounds[0], hi = model->m_vBounds[1];
  const float extent = std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z});
  // Written as "not greater than 0" so that a NaN extent is turned away too; zero or infinite
  // bounds would give no usable scale.
  if (!(extent > 0.0f) || !std::isfinite(extent)) return;
  // The longest side always comes out 0.45 long, whatever the model's size: an extent of 9 gives a
  // scale of 0.05.
  const float scale = 0.45f / extent;

  // A few metres before the eye, moved across the view until it stands in the window.
  const Matrix4& toWorld = camera->m_mCameraToWorld;
  // Rows 0 to 2 of the camera's matrix are its right, up and view axes in the world, row 3 is its
  // position.
  const auto row = [&](int r) { return Vector4{toWorld.m[r][0], toWorld.m[r][1], toWorld.m[r][2], 1.0f}; };
  const auto along = [](const Vector4& p, const Vector4& d, float k) {
    return Vector4{p.x + d.x * k, p.y + d.y * k, p.z + d.z * k, 1.0f};
  };
  const Vector4 eye = row(3), right = row(0), up = row(1);
  constexpr float kDistance = 3.0f, kProbe = 0.1f;
  Vector4 base = along(eye, row(2), kDistance);
  // A depth of 0 or less means the point is not before the eye, so the other direction along the
  // view axis is taken.
  if (HoleEditOverlayGeom::Project(camera->m_mWorldScreen, base, 0.0f).z <= 0)
    base = along(eye, row(2), -kDistance);
  const HoleEditOverlayGeom::ScreenPoint p0 =
      HoleEditOverlayGeom::Project(camera->m_mWorldScreen, base, 0.0f);
  const HoleEditOverlayGeom::ScreenPoint px =
      HoleEditOverlayGeom::Project(camera->m_mWorldScreen, along(base, right, kProbe), 0.0f);
  const HoleEditOverlayGeom::ScreenPoint py =
      HoleEditOverlayGeom::Project(camera->m_mWorldScreen, along(base, up, kProbe), 0.0f);
  // The probes must move the point on the screen, or the divisions below would be by zero.
  if (p0.z <= 0 || px.x == p0.x || py.y == p0.y) return;
  // Rule of three: if the 0.1 probe moves the point 20 across the screen and the window is 200
  // away, the step is 200 * 0.1 / 20 = 1.0.
  const float a = (kWindowX - p0.x) * kProbe / (px.x - p0.x);
  const float b = (kWindowY - 25.0f - p0.y) * kProbe / (py.y - p0.y);
  Vector4 at = along(along(base, right, a), up, b);
  // Its middle on that point; the tee a little higher.
  at.y -= (lo.y + hi.y) * 0.5f * scale - (m_nObjectKind == 24 ? 0.25f * scale : 0.0f);

  Matrix4 m;
  MatUnit(m);
  m.m[0][0] = m.m[1][1] = m.m[2][2] = scale;
  // Turned after scaling and before the translation below, so the model spins in place and not
  // round the world's origin; the factor turns degrees into radians.
  MatRotY(m, m, m_fPreviewTurn * 0.017453292f);
  Matrix4 world;
  MatTranslate(world, m, at);
  model->m_vScale = Vector4{scale, scale, scale, 1.0f};
  model->m_vTranslation = at;
  *model->GetMatrix() = world;
  model->ApplyFrame();
  // Lit as the resources set it up for its kind.
  if (!model->GetParent()) model->SetParent(layer);
  // Remembered so that HidePreview can detach it from the layer.
  m_pPreview = model;
}

// Clearing the pointer makes a second call do nothing.
void HoleEditPageEdit::HidePreview() {
  if (m_pPreview) m_pPreview->Detach();
  m_pPreview = nullptr;
}
