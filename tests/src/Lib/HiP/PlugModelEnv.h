#pragma once
// Whole models run through the model object for the plug-in tests: packet memory and plug registry
// as the game sets them up, images in guarded low memory that outlive their objects, the error
// channel collected, and readers of a shape's vertex arrays and their second-half copies.
#include <memory>
#include <vector>

#include "GuardedLowImage.h"
#include "HiErrorLog.h"
#include "Lib/HiG/HiGData.h"
#include "Lib/HiP/HiPRegister.h"
#include "Lib/HiG/PlugObj.h"
#include "Lib/HiP/HiPlugCache.h"
#include "Lib/HiP/HiPlugShape.h"
#include "Lib/Memory/GameNew.h"
#include "PacketTestEnv.h"
#include "fixtures/ModelImage.h"

class PlugModelEnv : public PacketTestEnv {
 protected:
  void SetUp() override {
    PacketTestEnv::SetUp();
    ASSERT_EQ(Vu1PacketBufInit(65536, 8192, 65536, 1), 0);
    HiPlugCache_ClearAll();
    HiPlugCache_Select(0);
    SetHiPlugCacheMode(0);
    HiShape_ResetForTest();
    HiP_RegisterPlugins();
  }
  void TearDown() override {
    for (CPlugObj* o : objects_) delete o;
    objects_.clear();
    images_.clear();
    HiPlugCache_ClearAll();
    PacketTestEnv::TearDown();
  }
  // A model object holding the image; `hold` keeps two vertex buffers.
  CPlugObj* Load(const fixtures::Bytes& bytes, bool hold = false) {
    images_.push_back(std::make_unique<GuardedLowImage>(bytes));
    objects_.push_back(GAME_NEW CPlugObj);
    CPlugObj* obj = objects_.back();
    obj->SetHold(hold ? 1 : 0);
    obj->Attach(images_.back()->data(), "model", false, 1, images_.back()->size());
    return obj;
  }
  static HiGPlugBlock* Plug(CPlugObj* obj, int kind) {
    PlugObjEntry* e = obj->GetKindList(kind);
    return e ? static_cast<HiGPlugBlock*>(e->data) : nullptr;
  }
  // Vertex k of group `group` of geometry 0 of shape `shape`: its position or normal (element 0 or
  // 1) in buffer half `half`.
  static const float* Element(CPlugObj* obj, int e, std::uint32_t k, int half = 0, int shape = 0,
                              std::uint32_t group = 0) {
    HiGPlugBlock* plug = obj->GetFirstShapePlug();
    HiShapeRecord* s = HiShape_GetShape(plug, shape);
    HiShapeGroup* g = HiShape_GetGroup(HiShape_GetGeometry(s, 0), group);
    const float* own = e == 0 ? HiShapeGeo_GetVertex(s, g, 0) : HiShapeGeo_GetNormal(s, g, 0);
    if (half == 1) {
      own = HiShape_GetHalfArray(plug, g, e);
      if (own == nullptr) return nullptr;
    }
    return own + 4 * k;
  }
  static void SetHalf(CPlugObj* obj, int half) { HiShape_GetArgs(obj->GetFirstShapePlug())->half = half; }

  HiErrorLog log_;
  std::vector<CPlugObj*> objects_;
  std::vector<std::unique_ptr<GuardedLowImage>> images_;
};
