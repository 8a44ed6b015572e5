// The registry rows of the plug-ins, in the registry's order, with the operations of each kind that
// the model object calls. The micro, skin and vertex-array plug-ins have none.
#include "Lib/HiP/HiPRegister.h"

#include "Lib/HiG/HiGPlugOps.h"
#include "Lib/HiG/HiGPlugRegistry.h"
#include "Lib/HiP/HiPlugAnime.h"
#include "Lib/HiP/HiPlugCamera.h"
#include "Lib/HiP/HiPlugHrchy.h"
#include "Lib/HiP/HiPlugMicro.h"
#include "Lib/HiP/HiPlugMorph.h"
#include "Lib/HiP/HiPlugShape.h"
#include "Lib/HiP/HiPlugShowAnime.h"
#include "Lib/HiP/HiPlugSkin.h"
#include "Lib/HiP/HiPlugTim2.h"
#include "Lib/HiP/HiPlugUvAnime.h"
#include "Lib/HiP/HiPlugVertexArray.h"
#include "Lib/HiP/HiTim2Data.h"

namespace {

// Builds one table of operations per plug-in kind and hands the registry rows that tie a pair of
// type words to a plug function and its table. Each builder starts from a value-initialised
// HiGPlugOps and fills in just the group its kind supports. The finished tables are constants at
// namespace scope, and the rows hold their addresses, so the tables must be filled by static
// initialisation before an operation is called through them.
HiGPlugOps AnimeOps() {
  HiGPlugOps ops{};
  ops.length = HiPlugAnime_GetLength;
  ops.anime.setTarget = HiPlugAnime_SetTarget;
  return ops;
}

HiGPlugOps CameraOps() {
  HiGPlugOps ops{};
  ops.length = HiPlugCamera_GetLength;
  // Designated initialisers must follow the order in which the group declares its members. The
  // assignment replaces the whole group, so a member left out here falls back to its default.
  ops.camera = {.lengthAll = HiPlugCamera_GetLengthAll,
                .viewMatrix = HiPlugCamera_GetViewMatrix,
                .eye = HiPlugCamera_GetEye,
                .params = HiPlugCamera_GetParams,
                .count = HiPlugCamera_GetCount,
                .findByName = HiPlugCamera_FindByName};
  return ops;
}

// The shared length entry is left unset, as this kind offers no length. The suffix look-ups and
// HiPlugHrchy_ForgetRecord are not reached through this table either.
HiGPlugOps HrchyOps() {
  HiGPlugOps ops{};
  ops.hrchy = {.rootRecord = HiPlugHrchy_GetRootRecord,
               .bounds = HiPlugHrchy_GetBounds,
               .recordBounds = HiPlugHrchy_GetRecordBounds,
               .nodeWorldBox = HiPlugHrchy_GetNodeWorldBox,
               .findNode = HiPlugHrchy_FindNode,
               .findRecord = HiPlugHrchy_FindRecord};
  return ops;
}

HiGPlugOps MorphOps() {
  HiGPlugOps ops{};
  ops.length = HiPlugMorph_GetLength;
  ops.morph = {.rebind = HiPlugMorph_Rebind, .reset = HiPlugMorph_Reset};
  return ops;
}

// Serves the kinds whose one operation is a length; the caller passes the function that measures
// it.
HiGPlugOps TrackOps(int (*length)(HiGPlugBlock*)) {
  HiGPlugOps ops{};
  ops.length = length;
  return ops;
}

HiGPlugOps ShapeOps() {
  HiGPlugOps ops{};
  HiGPlugOps::Shape& s = ops.shape;
  s.flags = HiShape_GetFlags;
  s.flags2 = HiShape_GetFlags2;
  s.colourWords = HiShape_GetColourWords;
  s.maxColourWords = HiShape_GetMaxColourWords;
  s.minPriority = HiShape_GetMinPriority;
  s.shapeCount = HiShape_GetShapeCount;
  // The wrapper gives the entry a plain void* result. It captures nothing, so it converts to an
  // ordinary function pointer, as do the other lambdas here.
  s.shape = [](HiGPlugBlock* plug, int i) -> void* { return HiShape_GetShape(plug, i); };
  s.showShape = [](HiGPlugBlock* plug, const char* name, bool on) {
    HiShapeRecord* shape = HiShape_FindShape(plug, name);
    // The flag is stored the other way round: on = true writes hidden = 0. The result tells
    // whether a shape of that name was found, not whether its state changed.
    if (shape) shape->hidden = on ? 0 : 1;
    return shape != nullptr;
  };
  s.applyDrawingState = [](HiGPlugBlock* plug, HiDmaPacket* packet) {
    // The entry takes no shape index, so the drawing state is that of shape 0, whichever other
    // shapes the plug has.
    HiShape_ApplyDrawingState(HiShape_GetShape(plug, 0), packet);
  };
  s.setDepthTest = HiShape_SetDepthTest;
  s.setDepthWrite = HiShape_SetDepthWrite;
  s.resetVertices = HiShape_ResetVertices;
  s.mulBaseMatrices = HiShape_MulBaseMatrices;
  s.copySize = HiShape_GetCopySize;
  s.copy = HiShape_Copy;
  s.forgetCopy = HiShape_ForgetCopy;
  s.baseMatricesSize = HiShape_GetBaseMatricesSize;
  s.copyBaseMatrices = HiShape_CopyBaseMatrices;
  s.lodGeometries = HiShape_GetLodGeometries;
  return ops;
}

HiGPlugOps Tim2Ops() {
  HiGPlugOps ops{};
  HiGPlugOps::Tim2& t = ops.tim2;
  t.relocateNames = [](HiGPlugBlock* plug) {
    // The data item is looked up on the plug at each call, and the view over it is a temporary
    // that ends with the statement.
    Tim2DataView(HiGGetPlugData(plug, HiGTypeWord0(HIG_KIND_TIM2), HiGTypeWord1(1))).Relocate();
  };
  t.entryCount = HiTim2_GetEntryCount;
  t.entryName = HiTim2_GetEntryName;
  t.entryFile = HiTim2_GetEntryFile;
  t.image = HiTim2_GetImage;
  t.setImage = HiTim2_SetImage;
  t.setClutAnime = HiTim2_SetClutAnime;
  t.freeClutAnime = HiTim2_FreeClutAnime;
  t.refresh = HiTim2_Refresh;
  t.reload = HiTim2_Reload;
  return ops;
}

const HiGPlugOps kTim2Ops = Tim2Ops();
const HiGPlugOps kShapeOps = ShapeOps();
const HiGPlugOps kHrchyOps = HrchyOps();
const HiGPlugOps kAnimeOps = AnimeOps();
const HiGPlugOps kCameraOps = CameraOps();
const HiGPlugOps kMorphOps = MorphOps();
const HiGPlugOps kUvAnimeOps = TrackOps(HiUvAnime_GetLength);
const HiGPlugOps kShowAnimeOps = TrackOps(HiShowAnime_GetLength);

// Both words are needed to tell rows apart: the first and last rows share 0x00010101 and differ in
// the second word, 0x01000001 against 0x01000002. A null last field means the kind has no
// operations, so a user of a row must test it.
const HiGPlugTableEntry kRows[] = {
    {0x00010101, 0x01000001, sceHiPlugMicro, nullptr},
    {0x00090101, 0x01000001, HiPlugTim2, &kTim2Ops},
    {0x00030101, 0x01000001, HiPlugShape, &kShapeOps},
    {0x00040101, 0x01000001, HiPlugHrchy, &kHrchyOps},
    {0x00050101, 0x01000001, HiPlugAnime, &kAnimeOps},
    {0x000D0101, 0x01000001, HiPlugSkin, nullptr},
    {0x00070101, 0x01000001, HiPlugCamera, &kCameraOps},
    {0x00120101, 0x01000001, HiPlugMorph, &kMorphOps},
    {0x00130101, 0x01000001, HiPlugUvAnime, &kUvAnimeOps},
    {0x00140101, 0x01000001, HiPlugShowAnime, &kShowAnimeOps},
    {0x00150101, 0x01000001, HiPlugVertexArray, nullptr},
    {0x00010101, 0x01000002, HiPlugVertexArrayMicro, nullptr},
};

}  // namespace

// Rows go in from top to bottom. They are passed by reference from a static table, so they stay
// valid for the whole run.
void HiP_RegisterPlugins() {
  for (const HiGPlugTableEntry& row : kRows) HiGRegisterPlug(row);
}
