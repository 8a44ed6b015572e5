// CPlugShadowObj: the preparation of the texture shadows (grouping, the passes drawn from the light,
// read-back, fit and coverage, receiver gathering and their packets) and its release.
#include <algorithm>
#include <cstring>

#include "Addr32.h"
#include "Lib/HiG/GsState.h"
#include "Lib/HiG/HiDma.h"
#include "Lib/HiG/HiGView.h"
#include "Lib/HiG/HiMem.h"
#include "Lib/HiG/HiMicroState.h"
#include "Lib/HiG/PlugShadowObj.h"
#include "Lib/HiG/PlugShadowRows.h"
#include "Lib/HiG/ShadowCoverage.h"
#include "Lib/HiG/ShadowGroups.h"
#include "Lib/HiG/ShadowLight.h"
#include "Lib/HiG/ShadowReceivers.h"
#include "Lib/HiG/ShadowShapeWalk.h"
#include "Lib/Memory/GsMemoryMgr.h"
#include "qmk/console/GsPacketLayout.h"
#include "qmk/console/GsEnvironment.h"
#include "qmk/qmkApp/FrameSkip.h"
#include "qmk/qmkTexture/Texture.h"
#include "qmk/qmkVertex/Vertex.h"
#include "qmk/Graphic/GraphicManagerCalls.h"

// Turns the caster list into shadow textures and the packets that draw them over the receivers.
// Prepare drops the previous result, reserves graphics memory, fills m_Casters and joins casters
// by their rectangles in light space; PreparePasses then draws a group from the light, reads it
// back and fits its scale. Gather collects the receiver strips with matching texture coordinates,
// and PackStrips makes a callable packet of them, which the second pass already draws. The results
// stay in m_Casters and m_Palette until ReleaseTextures, so the vector must not be resized while a
// group is being worked on.
extern CGsMemoryMgr g_GsMemoryMgr;

namespace {

constexpr int S = kShadowSize;
constexpr float kDepthScale = 1.0f / 512.0f;

// Reserves a block for an image of `size` bytes; null when the manager refuses.
GsMemBlock* Reserve(std::uint32_t size, int psm) {
  const int choice = g_GsMemoryMgr.GetAllocTypeChoice(size, psm, 0);
  if (choice < 0) return nullptr;
  return g_GsMemoryMgr.AllocN(size, choice, 0, 0, 0, nullptr, 256, __FILE__, __LINE__, 1);
}

// The box corners of a caster: its hierarchy bounds, or its model bounds without a hierarchy. A clone
// has neither of its own: it takes its base's, placed by its own matrices.
void CasterBox(CPlugObj* object, Vector4* lo, Vector4* hi) {
  // Only the local pointer changes: the base supplies the box, and the caller still places it with
  // the clone's own world matrix.
  if (object->GetCloneBase() != nullptr) object = object->GetCloneBase();
  object->GetHrchyBounds(lo, hi);
  // A minimum above the maximum marks empty hierarchy bounds, which would give an inverted
  // rectangle if used as they are.
  if (lo->x > hi->x) {
    *lo = object->GetBounds()[0];
    *hi = object->GetBounds()[1];
  }
}

}  // namespace

// Can run with nothing prepared: the loop is then empty and the fields just take their idle
// values. Prepare calls it first, so a failed preparation leaves no old group and no texture flag
// behind.
void CPlugShadowObj::ReleaseTextures() {
  for (Caster& c : m_Casters) {
    // The manager's release takes the descriptor, and the descriptor points at texturePair, so the
    // order is release, descriptor, pair.
    if (c.texture) {
      TextureRelease(c.texture);
      delete c.texture;
    }
    delete c.texturePair;
    // These records point into packet, positions and texcoords, so they go before those buffers
    // are freed.
    for (VertexArrayRecord* record : c.arrays) {
      ModelRelease(record);
      delete record;
    }
    HiMemFree(c.packet);
    HiMemFree(c.positions);
    HiMemFree(c.texcoords);
    HiMemFree(c.image);
  }
  m_Casters.clear();
  HiMemFree(m_Palette);
  m_Palette = nullptr;
  m_CasterCount = 0;
  m_ShadowFlags &= ~kTextureShadows;
}

// Each exit calls Shadow_DrawFinished, and those after the work block is reserved also free it; a
// new early return has to do both. Having no casters counts as success: 0 comes back with the
// texture flag still clear.
int CPlugShadowObj::Prepare(const Vector4& direction) {
  ReleaseTextures();
  // The extra 8192 bytes are for ShadowRows_SelectTarget, which rounds the address up to a
  // multiple of 8192; without them the rounded target could run past the end of the block.
  GsMemBlock* work = Reserve(GsImageSize(S, S, 0, 0, 256) + 8192, 0);
  if (work == nullptr) {
    Shadow_DrawFinished();
    return -1;
  }
  // These blocks are reserved only to learn an address, noted in units of 256 bytes, and are given
  // back at once. The work block is still held here, so neither address can fall inside it.
  for (auto [w, h, psm, out] :
       {std::tuple{S, S, 0x14, &m_TextureBlock}, std::tuple{16, 16, 0, &m_PaletteBlock}}) {
    GsMemBlock* block = Reserve(GsImageSize(w, h, psm, 0, 256), psm);
    if (block == nullptr) {
      g_GsMemoryMgr.Free(work);
      Shadow_DrawFinished();
      return -1;
    }
    *out = block->address / 256;
    g_GsMemoryMgr.Free(block);
  }
  // The count fixes the size of m_Casters, so it has to follow the same rules as the filling loop
  // below: an entry left over would keep a null object, which CasterBox dereferences.
  m_CasterCount = GetShadowSetting() ? CountCasters(m_CasterList) : 0;
  if (m_CasterCount == 0) {
    g_GsMemoryMgr.Free(work);
    Shadow_DrawFinished();
    return 0;
  }
  m_Casters.resize(static_cast<std::size_t>(m_CasterCount));
  {
    std::size_t i = 0;
    for (CLinkNode* node = m_CasterList.GetHead(); node && i < m_Casters.size(); node = node->next) {
      auto* object = static_cast<CPlugShadowObj*>(node);
      // An object in mode 1 stands for its enabled clones and is not entered itself: with three
      // clones, one of them disabled, it gives two entries, both naming it as lister.
      if (object->m_ShapeArgs.objectMode == 1) {
        for (CLinkNode* c = object->m_Clones.GetHead(); c && i < m_Casters.size(); c = c->next)
          if (static_cast<CPlugObj*>(c)->IsEnabled())
            m_Casters[i].object = static_cast<CPlugObj*>(c), m_Casters[i++].lister = object;
      } else if (object->m_Enabled) {
        m_Casters[i].object = object;
        m_Casters[i++].lister = object;
      }
    }
  }
  // The pair and its descriptor are locals, so the texture has to be released before this function
  // returns.
  std::uint64_t workPair = 0;
  GsTexDesc workTarget{nullptr, S, S, nullptr, &workPair};
  TextureUploadMode5(&workTarget);

  // The frame takes light space to the world. Its inverse brings the boxes into the light's x/y
  // plane, where shadows that may meet show as overlapping rectangles.
  const Matrix4 light = Shadow_LightFrame(direction);
  Matrix4 lightInverse;
  MatInverse(lightInverse, light);
  std::vector<ShadowRect> rects(m_Casters.size());
  for (std::size_t i = 0; i < m_Casters.size(); ++i) {
    Vector4 lo, hi, a, b;
    CasterBox(m_Casters[i].object, &lo, &hi);
    Shadow_TransformBox(lo, hi, Shadow_Then(m_Casters[i].object->GetWorldMatrix(), lightInverse), &a, &b);
    rects[i] = ShadowRect{a.x, a.y, b.x, b.y};
  }
  std::vector<std::int32_t> root(m_Casters.size()), link(m_Casters.size());
  Shadow_GroupRects(rects.data(), static_cast<int>(rects.size()), root.data(), link.data());
  // A root of -1 marks the entry a group's chain starts from; link leads to the next member and
  // ends at -1. The rectangle in bounds lasts only until Gather writes a sphere over it.
  for (std::size_t i = 0; i < m_Casters.size(); ++i) {
    m_Casters[i].root = root[i];
    m_Casters[i].link = link[i];
    std::memcpy(m_Casters[i].bounds, &rects[i], sizeof rects[i]);
  }
  for (std::size_t i = 0; i < m_Casters.size(); ++i)
    if (m_Casters[i].root == -1)
      PreparePasses(static_cast<int>(i), light, &workTarget, work->address, nullptr);
  TextureRelease(&workTarget);
  g_GsMemoryMgr.Free(work);
  Shadow_DrawFinished();
  return 0;
}

// Pass 0 draws the casters at scale 1 to measure them and gathers the receivers; pass 2 draws them
// again at the refined scale and makes the texture. A group without receivers ends after pass 0.
bool CPlugShadowObj::PreparePasses(int root, const Matrix4& light, GsTexDesc* work, std::uint32_t workAddress,
                                   std::uint32_t*) {
  Caster& group = m_Casters[static_cast<std::size_t>(root)];
  float fx = 1.0f, fy = 1.0f;
  Matrix4 lightInverse;
  MatInverse(lightInverse, light);
  for (int pass : {0, 2}) {
    ShadowSavedTarget saved;
    ShadowRows_SelectTarget(*work->pTex0, workAddress, S, &saved);
    // The light camera over the group's boxes.
    Vector4 lo{3.4e38f, 3.4e38f, 3.4e38f, 1}, hi{-3.4e38f, -3.4e38f, -3.4e38f, 1};
    for (int m = root; m != -1; m = m_Casters[static_cast<std::size_t>(m)].link) {
      CPlugObj* object = m_Casters[static_cast<std::size_t>(m)].object;
      Vector4 blo, bhi, a, b;
      CasterBox(object, &blo, &bhi);
      Shadow_TransformBox(blo, bhi, Shadow_Then(object->GetWorldMatrix(), lightInverse), &a, &b);
      lo = {std::min(lo.x, a.x), std::min(lo.y, a.y), std::min(lo.z, a.z), 1};
      hi = {std::max(hi.x, b.x), std::max(hi.y, b.y), std::max(hi.z, b.z), 1};
    }
    // A box seen edge-on can have no width or height, and both ranges are divisors below.
    const float xRange = std::max(hi.x - lo.x, 1e-6f), yRange = std::max(hi.y - lo.y, 1e-6f);
    Matrix4 camera = light;
    Vector4 origin;
    // The camera sits over the middle of the joined box, 10 units before its nearest side: for x
    // -3 to 5, y 0 to 4 and z 20 to 30 that is (1, 2, 10) in light space, so caster depths run
    // from 10 to 20.
    MatApply(origin, light, Vector4{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, lo.z - 10.0f, 1});
    camera.m[3][0] = origin.x, camera.m[3][1] = origin.y, camera.m[3][2] = origin.z;
    Matrix4 cameraInverse;
    MatInverse(cameraInverse, camera);
    // 62 is half the size less the two-texel margin of the target's scissor. With xRange 8 and fx
    // 1, a point 4 units from the middle gives 128 / 8 * 4 / 62 = 1.03, and Gather maps it to 4 /
    // 8 + 0.5 = 1. Both must use the same fx and fy, or the shadow shifts away from its caster.
    const float half = S / 2.0f - 2.0f;
    // Depth along the light is scaled into the device's depth range (the console kept it as it was);
    // receivers are gathered only up to 200 units from the camera.
    const Matrix4 drawing = Shadow_Then(
        cameraInverse, Shadow_Scale(S / xRange * fx / half, S / yRange * fy / -half, kDepthScale));
    if (pass == 2 && group.packet != nullptr) {
      // Receivers go first so that the casters are tested against their depth. This value sets an
      // alpha test that never passes and lets a failing pixel write depth alone, so no receiver
      // colour gets into the image.
      ShadowRows_SetTest(0x52001);
      ShadowRows_UploadDescriptor(2, 1, 1, 0.0f);
      HiPMicro_SetFog(HiGView_FogNear(), HiGView_FogFar(), 0);
      ShadowRows_Upload(0x7F, drawing.m, 4);
      // Seven rows are one program call plus six for the matrix and packet call. Without room the
      // receivers are left out and the casters are still drawn.
      if (ShadowRows_Room(7)) {
        if (HiPMicro_GetLastId() != 100) ShadowRows_CallProgram(ProgramRows());
        ShadowRows_CallWithMatrix(group.packet, m_World);
        HiPMicro_SetLastId(100);
      }
    }
    // Casters need an alpha of at least 32 and a depth not below the stored one. Depth writing is
    // off meanwhile, so they neither hide one another nor change the receivers' depth.
    ShadowRows_SetTest(0x5020B);
    const bool depthWrite = GsState_IsZWrite();
    GsState_SetZWrite(false);
    Shadow_SetCamera(drawing);
    for (int m = root; m != -1; m = m_Casters[static_cast<std::size_t>(m)].link) {
      CPlugObj* object = m_Casters[static_cast<std::size_t>(m)].object;
      auto* shadow = CPlugShadowObj::AsShadow(object);
      // The mode is set around this one Render; left on, the object would go on drawing as a
      // caster in the scene.
      if (shadow) shadow->m_SpecialMode = kDrawCaster;
      object->Render();
      if (shadow) shadow->m_SpecialMode = kDrawNormal;
    }
    GsState_SetZWrite(depthWrite);
    GsState_SetScissor(0, 0, 0, 0);
    GsState_SetBlend(GS_BLEND_ALPHA);
    ShadowRows_SetTest(0x50000);
    // The scene's own target comes back before the packets are sent.
    ShadowRows_RestoreTarget(saved);
    // The rows have to be sent before the image is read back below, or the read would find a
    // target without these casters.
    HiDma_Kick();
    HiDma_SwapBuffer();

    auto* texels = static_cast<std::uint32_t*>(HiMemAlloc(S * S * 4, __FILE__, __LINE__));
    if (texels != nullptr) {
      GsStoreImage store;
      GsFillStoreImage(&store, static_cast<int>(*work->pTex0 & 0x3FFF), 2, 0, 0, 0, S, S);
      std::memset(texels, 0, S * S * 4);
      GsExecStoreImage(&store, texels);
      if (group.image == nullptr)
        group.image = static_cast<std::uint8_t*>(HiMemAlloc(S * S / 2, __FILE__, __LINE__));
      if (m_Palette == nullptr)
        m_Palette = static_cast<std::uint8_t*>(HiMemAlloc(kShadowPaletteBytes, __FILE__, __LINE__));
      // The pass test comes first because a fit in pass 2 would change factors already built into
      // the texture coordinates. On a nonzero fit the image drawn at scale 1 is not converted;
      // pass 2 makes it anew.
      const bool refit = pass == 0 && Shadow_FitTexture(texels, S, &fx, &fy) != 0;
      if (!refit && group.image && m_Palette) {
        Shadow_MakePalette(m_Palette);
        Shadow_ConvertCoverage(texels, S, group.image);
        if (pass == 2) {
          group.texturePair = new std::uint64_t(0x01400000u);
          group.texture = new GsTexDesc{group.image, S, S, m_Palette, group.texturePair};
          TextureUploadMode2(group.texture);
        }
      }
      HiMemFree(texels);
    }
    // Runs once per group: a gather that leaves no packet also leaves vertices at 0, which ends
    // the loop below.
    if (group.packet == nullptr) {
      // With the refined factors the camera is the same; only the scale changes.
      Gather(root, cameraInverse, xRange, yRange, fx, fy);
    }
    if (pass == 2 || group.vertices == 0) break;
    HiMemFree(m_Palette);
    m_Palette = nullptr;
    HiMemFree(group.image);
    group.image = nullptr;
  }
  return group.packet != nullptr;
}

void CPlugShadowObj::Gather(int root, const Matrix4& cameraInverse, float xRange, float yRange, float fx,
                            float fy) {
  Caster& group = m_Casters[static_cast<std::size_t>(root)];
  // At fx 1, camera x from -xRange / 2 to xRange / 2 becomes 0 to 1. The half is added after
  // scaling, so fx and fy scale about the middle of the image.
  Matrix4 texture = Shadow_Then(cameraInverse, Shadow_Scale(fx / xRange, fy / yRange, 1.0f));
  texture.m[3][0] += 0.5f;
  texture.m[3][1] += 0.5f;
  CShadowReceiverGather gather;
  for (CLinkNode* node = m_ReceiverList.GetHead(); node; node = node->next) {
    auto* receiver = static_cast<CPlugObj*>(static_cast<CPlugShadowObj*>(node));
    // Keeps a strip from running on out of the previous receiver; the callback does the same where
    // a new group of vertices starts.
    gather.NewSource();
    Shadow_ForEachShapeVertex(
        receiver, [&](ShadowVertexStart start, const Vector4& p, float alpha, std::uint32_t flag) {
          if (start != SHADOW_IN_GROUP) gather.NewSource();
          Vector4 uv, depth;
          MatApply(uv, texture, p);
          MatApply(depth, cameraInverse, p);
          gather.AddVertex(p, uv.x, uv.y, alpha, depth.z, (flag & kShadowStripStart) != 0);
          return true;
        });
  }
  if (gather.Count() == 0) return;
  Vector4 centre;
  float radius;
  gather.Sphere(&centre, &radius);
  group.bounds[0] = centre.x, group.bounds[1] = centre.y, group.bounds[2] = centre.z,
  group.bounds[3] = radius;
  PackStrips(group, gather);
}

void CPlugShadowObj::PackStrips(Caster& group, const CShadowReceiverGather& gather) {
  const int count = gather.Count();
  const auto batches = Shadow_CutBatches(gather.Positions(), count);
  // Six rows per batch and one to end the packet: 3 batches take 19 rows, or 304 bytes.
  const int rows = 6 * static_cast<int>(batches.size()) + 1;
  group.packet =
      static_cast<std::uint32_t*>(HiMemAlloc(static_cast<std::uint32_t>(rows) * 16, __FILE__, __LINE__));
  group.positions =
      static_cast<Vector4*>(HiMemAlloc(static_cast<std::uint32_t>(count) * 16, __FILE__, __LINE__));
  group.texcoords =
      static_cast<Vector4*>(HiMemAlloc(static_cast<std::uint32_t>(count) * 16, __FILE__, __LINE__));
  // All three buffers or none: after a failure vertices stays 0, so the group counts as having no
  // receivers.
  if (!group.packet || !group.positions || !group.texcoords) {
    HiMemFree(group.packet), HiMemFree(group.positions), HiMemFree(group.texcoords);
    group.packet = nullptr, group.positions = group.texcoords = nullptr;
    return;
  }
  // The packet refers to these copies by address, so they must live as long as it does; the
  // gatherer's own arrays end with the caller.
  std::memcpy(group.positions, gather.Positions(), static_cast<std::size_t>(count) * 16);
  std::memcpy(group.texcoords, gather.TexCoords(), static_cast<std::size_t>(count) * 16);
  group.vertices = count;
  std::uint32_t* w = group.packet;
  for (const auto& [start, n32] : batches) {
    const auto n = static_cast<std::uint32_t>(n32);
    // Two tag rows go to rows 0 and 1 of the vector-unit buffer, then positions to 2, 4, 6 and
    // texture coordinates to 3, 5, 7, both sent by reference. The count shifted by 16 has one
    // byte, so n must stay below 256.
    const std::uint32_t batch[24] = {0x10000002u,     0,
                                     0x01000404u,     0x6C028000u,
                                     n + 0x8000u,     0x302E4000u,
                                     0x412u,          0,
                                     n + 0x8000u,     0x302EC000u,
                                     0x412u,          0,
                                     n + 0x30000000u, addr32::ToAddr(group.positions + start),
                                     0x01000102u,     0x6C008002u + (n << 16),
                                     n + 0x30000000u, addr32::ToAddr(group.texcoords + start),
                                     0x01000102u,     0x6C008003u + (n << 16),
                                     0x10000000u,     0,
                                     0x17000000u,     0x01000404u};
    std::memcpy(w, batch, sizeof batch);
    auto* record = new VertexArrayRecord{};
    // The header is the batch's second row, where the two tag rows begin; pColor carries the
    // texture coordinates here.
    record->pHeader = w + 4;
    record->pPosition = reinterpret_cast<const VuPosition*>(group.positions + start);
    record->pColor = reinterpret_cast<const VuVector*>(group.texcoords + start);
    ModelUploadMode2(record);
    group.arrays.push_back(record);
    w += 24;
  }
  // A return tag, because the packet is entered through the call row of ShadowRows_CallWithMatrix.
  const std::uint32_t end[4] = {0x60000000u, 0, 0x11000000u, 0};
  std::memcpy(w, end, sizeof end);
  m_ShadowFlags |= kTextureShadows;
}
