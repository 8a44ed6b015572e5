#pragma once
// The model node: a loaded model in the scene graph with its visibility, bounds, animation frame
// counter, two attached nodes drawn with it and a segment test against the model's collision; and
// the model node with scale, rotation and translation components.
#include <cstdint>

#include "Lib/Collision/CollisionResult.h"
#include "Lib/HiG/FrameCounter.h"
#include "Lib/HiG/PlugShadowObj.h"
#include "Lib/Scene/CollisionNode.h"
#include "qmk/console/VuMath.h"

struct CProjection;

class CModelNode : public CCollisionNode {
 public:
  CModelNode();
  ~CModelNode() override;

  void Release() override;
  void Draw() override;
  void Reset();

  bool LoadFromFolder(const char* folder, const char* name);
  bool LoadByName(const char* path);
  // size: bytes of the image (an image without it is refused).
  void LoadFromPack(void* data, int owned, std::uint32_t size);
  bool LoadWithTextures(const char* path);
  // Nothing at all for null data. size: bytes of the image (an image without it is refused).
  void LoadWithTextureList(void* data, int owned, std::uint32_t size);
  // The model object's reloads, adding the model as the part called name: every plug-in told of the
  // reload, the part set up, the morph plug-ins bound again; with textures set the registered
  // textures are bound again first (a body core).
  bool ReloadFromFile(const char* path, const char* name, std::uint8_t textures);
  void ReloadFromMemory(void* data, const char* name, int owned, std::uint8_t textures, std::uint32_t size);
  // Reads the file into the caller's buffer (when it fits in space) and sets the part up from it
  // there; the file's size either way, 0 when it cannot be read.
  std::uint32_t LoadIntoBuffer(const char* path, void* buffer, std::uint32_t space, const char* name,
                               std::uint8_t textures);
  // A part read under its name while part names were on (HiG_SetPartNames).
  void DropPart(const char* name) { m_Model.RemoveData(name); }
  void DropTexture(const char* path) { m_Model.RemoveTexture(path); }
  // The texture plug-ins see the images set since (SetTextureValue) from the next frame on.
  void ReloadTextures() { m_Model.CPlugObj::ReleaseTextures(); }
  void Unload();

  void ResetAnimation();
  std::uint32_t GetAnimLength();
  // Negative: frame driving off for every animation kind; else all kinds driven at n.
  void SetFrameInt(int n);
  void ApplyFrame();
  void UpdateMotion() { m_Model.UpdateMotion(); }
  // The motion, then the texture level of detail of the shapes for the view record.
  void UpdateMotionWith(const CProjection* view);

  // Ignored on a null node; 1 also detaches it from the scene.
  static void SetHidden(CModelNode* node, std::uint8_t h);
  // Both visibility bytes with their one meaning: visible 1 draws, hidden 1 does not.
  void SetShown(std::uint8_t shown) {
    m_bVisible = shown ? 1 : 0;
    m_bHidden = shown ? 0 : 1;
  }
  void SetAttachA(CSceneNode* node) { m_pAttachA = node; }
  void SetAttachB(CSceneNode* node) { m_pAttachB = node; }

  int GetMode() const { return m_Model.GetCullMode(); }
  void SetMode(int mode) { m_Model.SetCullMode(mode); }
  void SetPlugState(int on) { m_Model.SetTim2Mode(on ? 0 : 2); }
  void SetPlugFlag(std::uint8_t b) { m_Model.SetTim2Flag(b); }
  void SetPlugFlag2(std::uint8_t b) { m_Model.SetTexMatrixAnime(b); }
  bool IsModelVisible() const { return m_Model.IsVisible(); }
  void RemoveData(const char* name) { m_Model.RemoveData(name); }
  void RemoveTextureData() { m_Model.RemoveDataById(1); }
  void SetCloneMode(std::uint32_t mode) { m_Model.SetObjectMode(mode); }
  // The other node's bounds and mode; the model becomes a clone of the other's (a clone base).
  void CopyFrom(CModelNode* other);
  void DetachClones() { m_Model.LeaveCloneBase(); }
  void SetCloneHook(CPlugObjCloneHook* hook) { m_Model.DetachClone(hook); }
  void AddDummyIK(CPlugObj* object) { m_Model.AddDummyIK(object); }
  void ClearAttached() { m_Model.ClearAttached(); }
  void FindShape(const char* name, bool on);
  HiPHrchyNode* FindNode(const char* name) { return m_Model.FindHrchyNode(name); }
  HiPBaseMatrixRecord* FindMatrix(const char* name) { return m_Model.FindHrchyMatrix(name); }
  bool GetNodeBox(Vector4* corners, const char* name, bool exact) {
    return m_Model.GetHrchyNodeBox(corners, name, exact);
  }
  void SetParentMatrix(const Matrix4* m) { m_Model.SetRootMatrix(m); }
  const Matrix4* GetParentMatrix() const { return m_Model.GetRootMatrix(); }
  void SetAnimeTarget(void* record) { m_Model.SetAnimeTarget(record); }
  void ApplyMatrixToShapes() { m_Model.ApplyMatrixToShapes(); }
  bool LoadTexture(const char* path) { return m_Model.LoadTexture(path); }
  void AddTexture(void* data, const char* path, bool owned, std::uint32_t size) {
    m_Model.AddTexture(data, path, owned, size);
  }
  void RemoveTexture(const char* path) { m_Model.RemoveTexture(path); }
  // The model object's textures, not the shadow object's casters of the same name.
  void ReleaseTextures() { m_Model.CPlugObj::ReleaseTextures(); }
  void SetBasePath(const char* path) { m_Model.SetBasePath(path); }
  int GetTextureCount() { return m_Model.GetTextureCount(); }
  void* GetTextureValue(int i) { return m_Model.GetTexture(i); }
  void SetTextureValue(int i, void* data, std::uint32_t size = 0x7FFFFFFFu) {
    m_Model.SetTexture(i, data, size);
  }
  const char* GetTextureEntry(int i) { return m_Model.GetTextureName(i); }
  void SetShapeAttrA(std::uint8_t v) { m_Model.SetShapeDepthTest(v); }
  void SetShapeAttrB(std::uint8_t v) { m_Model.SetShapeDepthWrite(v); }
  std::uint32_t GetShapeFlags() const { return m_Model.GetShapeFlags(); }
  bool HasShapeFlags2() { return m_Model.HasShapeFlags2(); }
  void SetHold(std::uint8_t b) { m_Model.SetHold(b); }
  void ComputeBounds(bool modelSpace) { m_Model.ComputeBoundingSphere(modelSpace); }
  void GetScaledBounds(const Vector4& scale) { m_Model.GetScaledBounds(scale); }
  Matrix4* GetMatrix() { return &m_Model.GetWorldMatrix(); }

  // The segment in world space against testBox, then the model's collision in model space.
  bool TestRay(void* query, const CSegment& segment, CCollisionResult& result);

  Vector4 m_vBounds[2];
  Vector4 m_vTestBox[2];
  CFrameCounter m_Frame;
  std::uint8_t m_bVisible;
  std::uint8_t m_bHidden;
  CPlugShadowObj m_Model;
  CSceneNode* m_pAttachA;
  CSceneNode* m_pAttachB;
};

// A model node whose owner composes its matrix from scale, rotation and translation.
class CModelNodeEx : public CModelNode {
 public:
  CModelNodeEx();

  Vector4 m_vScale;
  Vector4 m_vRotationDeg;
  Vector4 m_vTranslation;
  Vector4 m_vRotation;  // radians
  std::uint8_t m_bScaleSet;
  std::uint8_t m_bRotationSet;  // 1: m_vRotation was set directly
  std::uint8_t m_bTranslationSet;
};
