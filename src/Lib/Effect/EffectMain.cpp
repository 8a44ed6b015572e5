// The scripted effect: set-up, start and stop, resources, and the per-frame step over the anchor,
// the keys and the behaviours.
#include "Lib/Effect/EffectMain.h"

#include <cstdio>
#include <initializer_list>
#include <cstring>

#include "Lib/Effect/EffectAnchor.h"
#include "Lib/Effect/EffectVertexNode.h"
#include "Lib/File/File.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Memory/GsMemoryMgr.h"
#include "Lib/Scene/LightNode.h"
#include "Lib/Scene/ModelNode.h"
#include "Lib/Sprite/Texture.h"

namespace {

// Zero in x, y and z with w at 1, so it serves both as the origin point and as "no change" for a
// position, rotation, scale or stretch. Colours are cleared with four zeros instead, because their
// w is the alpha.
constexpr Vector4 kUnitW = {0.0f, 0.0f, 0.0f, 1.0f};
constexpr int kScenePriority = 240;

}  // namespace

CEffectMain::CEffectMain() = default;

// The definition must still exist here, because ReleaseResources reads the texture count from it.
CEffectMain::~CEffectMain() { ReleaseResources(); }

// Gives null for an index outside the table, which covers the -1 that a key carries when it names
// no texture.
TexRecord* CEffectMain::GetTexture(int i) const {
  if (m_ppTextures == nullptr || m_pDef == nullptr || i < 0 || i >= m_pDef->m_nTextureCount) return nullptr;
  return m_ppTextures[i];
}

// A trail element draws all its instances, the joints, through one vertex node; otherwise each
// quad or point has a node of its own.
bool CEffectMain::IsTrail(const EffectElement& element) const { return element.m_ucSharedNode != 0; }

// Sums the sizes of the elements before this one. Its counting must match LoadResources, or
// elements would write into each other's slots. In kScriptThunder nine trails of three joints come
// before the points, so BaseOf(9) gives instance 27 but node 9.
CEffectMain::ElementBase CEffectMain::BaseOf(int element) const {
  ElementBase base{0, 0, 0};
  const EffectElement* script = m_pDef ? m_pDef->m_pScript : nullptr;
  for (int e = 0; e < element; ++e) {
    const EffectElement& el = script[e];
    base.instance += el.m_cCount;
    if (el.m_cKind == EFFECT_MODEL)
      base.model += el.m_cCount;
    else
      base.node += IsTrail(el) ? 1 : el.m_cCount;
  }
  return base;
}

// The definition has to be stored before Load, which sizes the arrays and builds the file names
// from it.
void CEffectMain::Setup(const EffectDef* def, CSceneNode* parent, std::int32_t value) {
  m_pDef = def;
  m_pParentNode = parent;
  m_nValue = value;
  m_bRunning = 0;
  SetVisible(false);
  Load();
}

// m_bLoaded guards the allocations: a second call changes nothing until ReleaseResources has
// cleared the flag.
bool CEffectMain::Load() {
  if (m_bLoaded) return false;
  LoadResources();
  SetPriority(kScenePriority);
  m_bLoaded = 1;
  return true;
}

// Works in two passes: the first counts instances and nodes over the whole script so that each
// array is allocated once, the second configures the nodes element by element. With no definition
// or an empty script the counts stay 0 and no array is allocated.
void CEffectMain::LoadResources() {
  const EffectElement* script = m_pDef ? m_pDef->m_pScript : nullptr;
  m_nElementCount = EffectScript_ElementCount(script);
  m_nInstanceCount = m_nVertexNodeCount = m_nModelCount = 0;
  for (int e = 0; e < m_nElementCount; ++e) {
    const EffectElement& el = script[e];
    m_nInstanceCount += el.m_cCount;
    if (el.m_cKind == EFFECT_MODEL)
      m_nModelCount += el.m_cCount;
    else
      m_nVertexNodeCount += IsTrail(el) ? 1 : el.m_cCount;
  }
  if (m_nInstanceCount > 0) {
    m_pInstances = GAME_NEW EffectInstance[m_nInstanceCount];
    // Clears the counters and flags in one go; the vectors then need their own pass because their
    // w must be 1.
    std::memset(static_cast<void*>(m_pInstances), 0, sizeof(EffectInstance) * m_nInstanceCount);
    for (int i = 0; i < m_nInstanceCount; ++i) {
      EffectInstance& in = m_pInstances[i];
      for (Vector4* v : {&in.m_vPosition, &in.m_vRotation, &in.m_vScale, &in.m_vColour, &in.m_vStretch,
                         &in.m_vPositionDelta, &in.m_vRotationDelta, &in.m_vScaleDelta, &in.m_vColourDelta,
                         &in.m_vStretchDelta, &in.m_vCentre})
        *v = kUnitW;
      // Points into the array itself, so the instances must stay at this address for as long as
      // they are used.
      in.m_pFollow = &in.m_vPosition;
    }
  }
  if (m_nElementCount > 0) {
    // Counts are kept in 8 bits, which limits a key list to 127 keys.
    m_pKeyCounts = GAME_NEW std::int8_t[m_nElementCount];
    for (int e = 0; e < m_nElementCount; ++e)
      m_pKeyCounts[e] = static_cast<std::int8_t>(EffectScript_KeyCount(script[e].m_pKeys));
  }
  const int textures = m_pDef ? m_pDef->m_nTextureCount : 0;
  if (textures > 0) {
    m_ppTextures = GAME_NEW TexRecord* [textures];
    // Files are numbered from 1 but the table from 0: for a definition named "fire", texture 0 in
    // a script is effect/fire/fire1.tm2.
    for (int k = 1; k <= textures; ++k) {
      char file[96];
      char name[48];
      std::snprintf(name, sizeof name, "%s%d", m_pDef->m_pName, k);
      std::snprintf(file, sizeof file, "effect/%s/%s.tm2", m_pDef->m_pName, name);
      m_ppTextures[k - 1] = Texture_Load(file, name);
    }
  }
  if (m_nVertexNodeCount > 0) {
    m_ppVertexNodes = GAME_NEW CEffectVertexNode* [m_nVertexNodeCount];
    for (int n = 0; n < m_nVertexNodeCount; ++n) m_ppVertexNodes[n] = GAME_NEW CEffectVertexNode;
  }
  if (m_nModelCount > 0) {
    // Models and lights are parallel arrays: light n belongs to model n.
    m_ppModelNodes = GAME_NEW CModelNodeEx* [m_nModelCount];
    m_ppLightNodes = GAME_NEW CLightNode* [m_nModelCount];
    for (int n = 0; n < m_nModelCount; ++n) {
      m_ppModelNodes[n] = GAME_NEW CModelNodeEx;
      m_ppLightNodes[n] = GAME_NEW CLightNode;
    }
  }

  for (int e = 0; e < m_nElementCount; ++e) {
    const EffectElement& el = script[e];
    const ElementBase base = BaseOf(e);
    const EffectKey& first = el.m_pKeys[0];
    // Takes the texture from the first key; -1 stays in place when that key names none.
    for (int i = 0; i < el.m_cCount; ++i) m_pInstances[base.instance + i].m_cTexture = first.m_cFirstTexture;
    if (el.m_cKind == EFFECT_MODEL) {
      for (int i = 0; i < el.m_cCount; ++i) {
        CModelNodeEx* model = m_ppModelNodes[base.model + i];
        char path[96];
        std::snprintf(path, sizeof path, "effect/%s/%s.gom", m_pDef->m_pName, m_pDef->m_pName);
        model->LoadByName(path);
        model->SetAttachA(m_ppLightNodes[base.model + i]);
        std::snprintf(path, sizeof path, "effect/%s/%s.anm", m_pDef->m_pName, m_pDef->m_pName);
        // The animation file is optional. It is opened once just to see whether it exists, and
        // closed again before the model loads it by path.
        CFile probe;
        if (probe.Open(path)) {
          probe.Close();
          model->LoadWithTextures(path);
        }
        model->SetPriority(kScenePriority);
        model->SetMode(3);
      }
      continue;
    }
    const int nodes = IsTrail(el) ? 1 : el.m_cCount;
    for (int n = 0; n < nodes; ++n) {
      CEffectVertexNode* node = m_ppVertexNodes[base.node + n];
      node->SetFlag(el.m_ucNodeFlag);
      node->m_bBlend = el.m_ucBlend;
      node->SetPriority(kScenePriority);
      if (IsTrail(el)) {
        // The count for quads is in triangles: a strip with two vertices per joint has 2 x joints
        // - 2 of them. Three joints give 6 vertices and 4 triangles, as a single quad gives 4
        // vertices and 2 triangles below.
        if (el.m_cKind == EFFECT_POINTS)
          node->SetupSingle(static_cast<std::uint32_t>(el.m_cCount), EFFECT_POINTS, false);
        else
          node->SetupSingle(static_cast<std::uint32_t>(2 * el.m_cCount - 2), EFFECT_QUADS, false);
        for (int j = 0; j < el.m_cCount; ++j) {
          // Runs from 0 at the first joint to 1 at the last, so the texture stretches once along
          // the trail: 0, 0.5, 1 for three joints. A single joint takes 0, which avoids dividing
          // by zero.
          const float t =
              el.m_cCount > 1 ? static_cast<float>(j) / static_cast<float>(el.m_cCount - 1) : 0.0f;
          const float left[2] = {0.0f, t}, right[2] = {1.0f, t};
          node->SetUV(2 * j, left);
          node->SetUV(2 * j + 1, right);
        }
      } else if (el.m_cKind == EFFECT_POINTS) {
        node->SetupSingle(1, EFFECT_POINTS, false);
      } else {
        node->SetupSingle(2, EFFECT_QUADS, false);
        // Strip order: vertices 0 and 1 are the left edge, 2 and 3 the right, each pair starting
        // at v = 1.
        const float uv[4][2] = {{0, 1}, {0, 0}, {1, 1}, {1, 0}};
        for (int v = 0; v < 4; ++v) node->SetUV(v, uv[v]);
      }
      if (textures > 0 && first.m_cFirstTexture >= 0) node->SetTexture(GetTexture(first.m_cFirstTexture));
    }
  }
}

// Deletes the objects before the arrays that hold them, then clears pointers and counts so that a
// repeated call, such as the one from the destructor, finds nothing left to free.
void CEffectMain::ReleaseResources() {
  for (int n = 0; n < m_nVertexNodeCount && m_ppVertexNodes; ++n) delete m_ppVertexNodes[n];
  for (int n = 0; n < m_nModelCount && m_ppModelNodes; ++n) {
    // The model goes before the light that was attached to it.
    delete m_ppModelNodes[n];
    delete m_ppLightNodes[n];
  }
  // The count is not kept in the effect, so m_pDef must still be the definition the textures were
  // loaded from.
  const int textures = m_pDef ? m_pDef->m_nTextureCount : 0;
  for (int k = 0; k < textures && m_ppTextures; ++k)
    if (m_ppTextures[k]) Texture_Release(m_ppTextures[k]);
  delete[] m_ppVertexNodes;
  delete[] m_ppModelNodes;
  delete[] m_ppLightNodes;
  delete[] m_ppTextures;
  delete[] m_pKeyCounts;
  delete[] m_pInstances;
  m_ppVertexNodes = nullptr;
  m_ppModelNodes = nullptr;
  m_ppLightNodes = nullptr;
  m_ppTextures = nullptr;
  m_pKeyCounts = nullptr;
  m_pInstances = nullptr;
  m_nVertexNodeCount = m_nModelCount = m_nInstanceCount = m_nElementCount = 0;
  // Has to read m_bLoaded before the next line clears it; an effect that was never loaded is not
  // marked as released.
  if (m_bLoaded) m_bReleased = 1;
  m_bLoaded = 0;
}

// Arms the effect without touching the instances: m_bResetPending leaves that to the first Step
// that gets past the delay. A startDelay of 3 makes three Step calls count down, and the fourth
// one runs.
void CEffectMain::Begin(const Vector4& origin, const Vector4& rotation, const Vector4& scale,
                        std::int32_t startDelay) {
  m_bRunning = 1;
  m_bVisible = 1;
  m_bResetPending = 1;
  m_bFading = 0;
  m_vOrigin = origin;
  m_vRotation = rotation;
  m_vScale = scale;
  // 128 is the base that the scripts' colour offsets are added to.
  m_vColour = Vector4{128.0f, 128.0f, 128.0f, 128.0f};
  m_vAnchorStep = m_vRotationStep = m_vScaleStep = kUnitW;
  m_vColourStep = Vector4{0, 0, 0, 0};
  m_nReserved2 = 0;
  m_nStartDelay = startDelay;
}

// The type id picks the starting point: the ball, or the club link for 27 and 32. Any other id
// resets its instances but is not begun. Without an anchor the effect begins at the origin. Types
// 28 to 31 begin at the ball but FollowAnchor does not track them, so they stay where they began.
void CEffectMain::Start() {
  ResetInstances();
  const int id = m_nTypeId;
  IEffectAnchor* anchor = GetEffectAnchor();
  Vector4 at = kUnitW;
  const Vector4 rotation = kUnitW;
  const bool onBall = (id >= 8 && id <= 26) || id == 28 || id == 29 || id == 31 || id == 38 || id == 30;
  if (onBall) {
    if (anchor) anchor->GetBallPosition(&at);
    const float s = id == 30 ? 2.0f : 1.0f;
    Begin(at, rotation, Vector4{s, s, s, 1.0f}, 0);
  } else if (id == 27 || id == 32) {
    if (anchor) anchor->GetClubLinkPosition(&at);
    Begin(at, rotation, Vector4{1, 1, 1, 1}, 0);
  }
}

// Resources stay loaded, so a later Start can play the effect again.
void CEffectMain::Stop() {
  m_bRunning = 0;
  SetVisible(false);
}

void CEffectMain::FadeOut(std::int32_t frames) {
  m_bFading = 1;
  m_nFadeFrames = frames;
}

// The integer division gives a whole group the same delay: with step 5 and group size 2, instances
// 2 and 3 both wait 6. The zero test also prevents a division by zero.
int EffectStartDelay(const EffectStartParam& start, int i) {
  if (start.m_ucGroupSize == 0) return 1;
  return start.m_ucDelayStep * (i / start.m_ucGroupSize) + 1;
}

// Puts every instance back on the first key with neutral vectors and a fresh delay. Before
// loading, the element count is 0 and nothing is touched.
void CEffectMain::ResetInstances() {
  const EffectElement* script = m_pDef ? m_pDef->m_pScript : nullptr;
  for (int e = 0; e < m_nElementCount; ++e) {
    const EffectElement& el = script[e];
    const ElementBase base = BaseOf(e);
    const EffectKey& first = el.m_pKeys[0];
    for (int i = 0; i < el.m_cCount; ++i) {
      EffectInstance& in = m_pInstances[base.instance + i];
      in.m_nKey = 0;
      in.m_nLoops = 0;
      in.m_nFramesLeft = first.m_sDuration;
      in.m_nRepeatsLeft = first.m_sRepeats;
      in.m_cTexture = first.m_cFirstTexture;
      in.m_bEnding = 0;
      in.m_vPosition = in.m_vRotation = in.m_vScale = in.m_vStretch = kUnitW;
      in.m_vColour = Vector4{0, 0, 0, 0};
      in.m_vPositionDelta = in.m_vRotationDelta = in.m_vScaleDelta = in.m_vStretchDelta = kUnitW;
      in.m_vColourDelta = Vector4{0, 0, 0, 0};
      in.m_nReserved = 0;
      // All joints of a trail get the same delay, since they share one node and have to appear
      // together.
      in.m_nStartDelay = IsTrail(el) ? el.m_pStart->m_ucDelayStep + 1 : EffectStartDelay(*el.m_pStart, i);
    }
    if (el.m_cKind == EFFECT_MODEL) continue;
    const bool textured = m_pDef->m_nTextureCount > 0 && first.m_cFirstTexture >= 0;
    const int nodes = IsTrail(el) ? 1 : el.m_cCount;
    for (int n = 0; n < nodes; ++n) {
      CEffectVertexNode* node = m_ppVertexNodes[base.node + n];
      if (textured) node->SetTexture(GetTexture(first.m_cFirstTexture));
      const float at[4] = {IsTrail(el) ? el.m_fWidth / 2 : 0.0f, IsTrail(el) ? el.m_fHeight / 2 : 0.0f, 0.0f,
                           1.0f};
      // Collapses the geometry to one point with alpha 0, so nothing left from an earlier run
      // shows before the instances are placed.
      for (std::uint32_t v = 0; v < node->GetVertexCount(); ++v) node->SetXYZ(v, at);
      node->SetColorAll(0, 0, 0, 0);
    }
  }
}

// False means there is nothing to follow, and the caller must not read the point.
bool CEffectMain::FollowAnchor(Vector4* point) {
  const int id = m_nTypeId;
  IEffectAnchor* anchor = GetEffectAnchor();
  if (anchor == nullptr) return false;
  if (id >= 8 && id <= 13) {
    // Types 8 to 13 fade over 10 frames once the ball is no longer in flight. The m_bFading test
    // keeps later frames from asking again and restarting the fade.
    if (!anchor->IsBallInFlight() && !m_bFading) FadeOut(10);
    return anchor->GetBallPosition(point);
  }
  if ((id >= 14 && id <= 26) || id == 38) return anchor->GetBallPosition(point);
  if (id == 27 || id == 32) return anchor->GetClubLinkPosition(point);
  return false;
}

// The order matters: anchor movement first, then the keys of all elements, then placement, and the
// origin last. During the frame m_vOrigin is therefore still the old position and m_vAnchorStep
// the way to the new one.
void CEffectMain::Step() {
  if (m_nStartDelay > 0) {
    --m_nStartDelay;
    return;
  }
  if (!m_bLoaded || !m_bRunning || m_pDef == nullptr) return;
  if (m_bResetPending) {
    ResetInstances();
    m_bResetPending = 0;
  }
  Vector4 anchor;
  m_vAnchorStep = kUnitW;
  if (FollowAnchor(&anchor)) {
    // With the origin at x = 2.0 and the ball at 2.5 the step is 0.5, and the addition at the end
    // of the frame brings the origin to 2.5.
    m_vAnchorStep = Vector4{anchor.x - m_vOrigin.x, anchor.y - m_vOrigin.y, anchor.z - m_vOrigin.z, 1.0f};
  }
  AdvanceKeys();
  const EffectElement* script = m_pDef->m_pScript;
  for (int e = 0; e < m_nElementCount; ++e) {
    const EffectElement& el = script[e];
    const ElementBase base = BaseOf(e);
    ApplyBehaviour(el, base);
    for (int i = 0; i < el.m_cCount; ++i) UpdateInstance(el, base, i);
    // Comes after the loop because the strip needs all its joints updated; the first joint's delay
    // stands for the whole trail.
    if (IsTrail(el) && m_pInstances[base.instance].m_nStartDelay <= 0) WriteTrail(el, base);
  }
  m_vOrigin += m_vAnchorStep;
  // Steps last for one frame. Without this reset the same movement would be applied again in the
  // next one.
  m_vAnchorStep = m_vRotationStep = m_vScaleStep = kUnitW;
  m_vColourStep = Vector4{0, 0, 0, 0};
}

void CEffectMain::Draw() {
  // The address mode is global to the memory manager, so the previous setting is put back after
  // drawing.
  const bool simple = g_GsMemoryMgr.IsSimpleAddressCalc();
  g_GsMemoryMgr.SetSimpleAddressCalc(true);
  for (int n = 0; n < m_nVertexNodeCount; ++n) m_ppVertexNodes[n]->Draw();
  for (int n = 0; n < m_nModelCount; ++n) m_ppModelNodes[n]->Draw();
  g_GsMemoryMgr.SetSimpleAddressCalc(simple);
}
