#pragma once
// CPlugShadowObj: the model object the scene's model nodes embed. Besides drawing itself as a
// CPlugObj it can draw two kinds of shadow onto its receivers: texture shadows (casters grouped, each
// group drawn from the light into a 128 x 128 texture once, the receiver triangles under it gathered
// as strips and drawn with it every frame) and geometry shadows (a shadow texture drawn every frame
// for each listed object, and the parts of a shadow data image near it drawn again with it).
#include <cstdint>
#include <vector>

#include "Lib/HiG/PlugObj.h"
#include "Lib/Utillty/LinkList.h"
#include "qmk/console/VuMath.h"

struct GsMemBlock;
struct GsTexDesc;
struct VertexArrayRecord;

class CPlugShadowObj : public CPlugObj {
 public:
  // Shadow flags.
  static constexpr std::uint32_t kTextureShadows = 1;
  static constexpr std::uint32_t kShadowData = 2;
  // Special drawing modes.
  static constexpr std::uint32_t kDrawNormal = 0;
  static constexpr std::uint32_t kDrawCaster = 1;
  static constexpr std::uint32_t kDrawGeometryCaster = 2;

  CPlugShadowObj();
  ~CPlugShadowObj() override;

  void Render() override;

  // Texture shadows.
  void SetStrength(float value) { m_Strength = value; }
  int AddCaster(CPlugShadowObj* object);
  int AddToSecondList(CPlugShadowObj* object);
  void ClearCasters();
  void ClearSecondList();
  // 0, or -1 when graphics memory cannot be had; direction is the light's (pointing from it).
  int Prepare(const Vector4& direction);
  void ReleaseTextures();

  // Geometry shadows.
  int AddShadowObject(CPlugShadowObj* object);
  int RemoveShadowObject(CPlugShadowObj* object);
  void ClearShadowObjects();
  void SetLightDirection(const Vector4& direction) { m_LightDirection = direction; }
  void BuildShadow(CPlugObj* model);
  void SetShadowData(void* image);
  void ReleaseShadow();

  // The round's hand-over of the built image: it reads and nulls the generator's output pointer.
  void* GetBuiltImage() const { return m_BuiltImage; }
  void* GetDrawnImage() const { return m_DrawnImage; }
  std::uint32_t GetShadowFlags() const { return m_ShadowFlags; }
  std::uint32_t GetSpecialMode() const { return m_SpecialMode; }
  int GetCasterCount() const { return m_CasterCount; }
  int GetEntryCount() const { return m_EntryCount; }
  const std::int32_t* GetEntryOrder() const { return m_Order.data(); }
  float GetStrength() const { return m_Strength; }

  // The object as a shadow object when it is one (by its object kind), else null.
  static CPlugShadowObj* AsShadow(CPlugObj* object) {
    return object && object->GetObjectKind() == PlugObjKind::Shadow ? static_cast<CPlugShadowObj*>(object)
                                                                    : nullptr;
  }

  // The casters the list stands for (clones of a clone base, enabled ones only).
  static int CountCasters(const CLinkList& casters);

  // The one call up to the game: tells the game system that drawing is finished (after a preparation).
  typedef void (*DrawFinishedHandler)(std::uint8_t flag);
  static void SetDrawFinishedHandler(DrawFinishedHandler handler);

  // A group's receiver data after a preparation, for callers that look.
  struct Caster {
    CPlugObj* object = nullptr;
    CPlugShadowObj* lister = nullptr;
    std::uint32_t* packet = nullptr;  // the group's receiver packet (low memory)
    Vector4* positions = nullptr;
    Vector4* texcoords = nullptr;
    int vertices = 0;
    float bounds[4] = {};  // rectangle during preparation; then centre x, y, z and radius
    std::uint8_t* image = nullptr;
    std::int32_t root = -1;
    std::int32_t link = -1;
    GsTexDesc* texture = nullptr;
    std::uint64_t* texturePair = nullptr;
    std::vector<VertexArrayRecord*> arrays;
  };
  const std::vector<Caster>& GetCasters() const { return m_Casters; }
  const std::uint8_t* GetPalette() const { return m_Palette; }

 private:
  void RenderAsCaster();
  void DrawTextureShadows();
  void GeometryPass();
  void AddObjectBounds(int i, CPlugObj* object, const Matrix4& lightInverse);
  void DrawGroup(int root, const Matrix4& lightFrame);
  void DrawNodes(const std::uint8_t* record, const Matrix4& worldToBox, const float* extent);
  void RebuildEntries();
  void FreeEntries();
  bool PreparePasses(int root, const Matrix4& lightFrame, GsTexDesc* work, std::uint32_t workAddress,
                     std::uint32_t* programs);
  void Gather(int root, const Matrix4& cameraInverse, float xRange, float yRange, float fx, float fy);
  void PackStrips(Caster& group, const class CShadowReceiverGather& gather);
  std::uint32_t* ProgramRows();

  std::uint32_t m_ShadowFlags;
  std::uint32_t m_TextureBlock;
  std::uint32_t m_PaletteBlock;
  CLinkList m_CasterList;
  CLinkList m_ReceiverList;
  std::int32_t m_CasterCount;
  std::vector<Caster> m_Casters;
  std::uint8_t* m_Palette;  // 1,024 bytes, shared by all groups

  CLinkList m_GeometryList;
  void* m_BuiltImage;
  void* m_DrawnImage;
  GsMemBlock* m_GeometryBlock;
  std::uint32_t m_GeometryAddress;
  GsTexDesc* m_GeometryTarget;
  std::uint64_t* m_GeometryPair;
  Vector4 m_LightDirection;
  float m_Reach;
  std::int32_t m_EntryCount;
  std::vector<CPlugObj*> m_Objects;
  std::vector<std::int32_t> m_Order, m_Next, m_Tail;
  std::vector<Vector4> m_Min, m_Max;
  float m_Strength;
  std::uint32_t m_SpecialMode;
  std::uint32_t* m_ProgramRows;  // the ret rows that load programs 18 and 19
};

// The matrix the casters are drawn with into a shadow texture.
const Matrix4& Shadow_GetCamera();
