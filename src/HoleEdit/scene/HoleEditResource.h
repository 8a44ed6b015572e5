#pragma once
// Everything the editor draws that does not come from the hole itself, loaded when the editor
// starts: the page textures and the chip textures of "he/menu.lza", one model per object kind from
// "he/object.lza", the markers and the four sky packs of "he/sky.lza"; and the editor's fixed tables.
#include <cstdint>
#include <memory>

#include "HoleEdit/HoleEditPlacedObject.h"
#include "Lib/File/PackDir.h"
#include "Lib/Scene/StateNodes.h"

class CModelNode;
class CModelNodeEx;
class CSceneNode;
class HoleEditCursor;
struct TexRecord;

class HoleEditResource {
 public:
  static constexpr std::int32_t kMenuTextures = 239;
  static constexpr std::int32_t kChipTextures = 10;
  static constexpr std::int32_t kMarkers = 7;
  // Kinds from the pin on are lit like the edit markers (the sun's light set 2 and micro program 13);
  // the kinds before them take the trees' light set 4.
  static constexpr std::int32_t kFirstSunLitKind = 23;
  static constexpr std::int32_t kTreeLightSet = 4, kMarkerLightSet = 2, kMarkerMicro = 13;

  HoleEditResource();
  ~HoleEditResource();
  HoleEditResource(const HoleEditResource&) = delete;
  HoleEditResource& operator=(const HoleEditResource&) = delete;

  // Loads the three archives; false (with one log line) when one is missing or damaged. The object
  // models hang under layer.
  bool Load(CSceneNode* layer);

  // The chip pack or sky pack k becomes the file system's current memory pack.
  void UseChipPack();
  void UseSkyPack(std::int32_t k);
  CPackDir* SkyPack(std::int32_t k) { return k >= 0 && k < 4 ? &m_SkyDir[k] : nullptr; }
  void AttachObjects();
  void DetachObjects();
  CModelNode* GetObjectModel(std::int32_t kind) const;
  // The object window's preview of a kind; all of them off the screen.
  CModelNodeEx* GetPreviewModel(std::int32_t kind) const;
  void HidePreviews();
  // Marker 0 the edit cursor, 1 the pin, 2 the tee, 3-6 the targets: the marker's object as the
  // object tool picks it (a bare object when the marker was not made).
  HoleEditPlacedObject* GetMarker(std::int32_t index);
  // The marker itself; null when not made.
  HoleEditCursor* GetCursor(std::int32_t kind) const;
  // Menu texture 0-238, then the chip textures 239-248; null when its picture was missing.
  TexRecord* GetTexture(std::int32_t index) const;

  // Tables.
  static float GetObjectScale(std::int32_t kind);
  static void GetObjectValues(std::int32_t kind, float* largest, float* smallest);
  static const char* GetObjectName(std::int32_t kind);
  static std::int32_t GetObjectKindCount() { return 26; }
  static const char* GetMaterialName(std::int32_t material);
  static std::int32_t GetMaterialCount() { return 19; }
  static std::int32_t GetMaterialAttribute(std::int32_t material);
  // The first material whose name is a prefix of name; -1 when none.
  static std::int32_t FindMaterial(const char* name);
  // The edge material between kinds a and b; -99 for the same kind or a kind of 9 and above.
  static std::int32_t GetSurfacePair(std::int32_t a, std::int32_t b);
  // The page texture names, without ".tm2".
  static const char* GetMenuTextureName(std::int32_t index);

 private:
  bool LoadMenu();
  bool LoadObjects(CSceneNode* layer);
  bool LoadSkies();
  // The seven markers, from the model folder that is current.
  void MakeCursors();
  // The light set, fog and program of an object model of a kind.
  static void LightObject(CModelNode* model, std::int32_t kind, bool loaded);

  CModelNode* m_pObject[26] = {};
  CModelNodeEx* m_pPreview[26] = {};
  HoleEditPlacedObject m_Marker[kMarkers];
  HoleEditCursor* m_pCursor[kMarkers] = {};
  TexRecord* m_pTexture[kMenuTextures + kChipTextures] = {};
  CPackDir m_ChipDir;
  CPackDir m_MenuDir;
  CPackDir m_SkyDir[4];
  std::unique_ptr<std::uint8_t[]> m_pChip, m_pMenu, m_pSky[4];
  // Around the objects under the 3D layer: the alpha test of their edges, then the default again.
  CAlphaTestNode m_AlphaTest[2];
  CSceneNode* m_pLayer = nullptr;
  bool m_bObjectsAttached = false;
};
