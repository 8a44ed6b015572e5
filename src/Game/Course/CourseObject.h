#pragma once
// Course objects shared by the in-game course and the story stage: the obstacle kinds of a hole with
// their loaded models, a placed copy of a model positioned by a hep object, and animated placed
// objects that follow a path animation.
#include <cstdint>
#include <vector>

#include "CourseEdit/hep/hep.h"
#include "Lib/HiP/HiPlugHrchy.h"
#include "Lib/Scene/ModelNode.h"
#include "Lib/Utillty/LinkList.h"

class CCourseObjectNode : public CLinkNode {
 public:
  CCourseObjectNode();
  ~CCourseObjectNode() override;

  void Set(const char* name, const char* folder, std::int32_t key);
  // A new model (clone mode 1, plug flag 2 cleared) loads the name (without its folder part when a
  // pack is current); the model image is kept so that trees can be made from it later.
  bool LoadModel(const char* name, const char* folder, std::int32_t key);
  // Deletes the model and clears name and folder.
  void Release();
  // The file LoadModel opens: after the last "/" when a pack is current, else the name itself.
  static const char* LoadName(const char* name, bool packCurrent);

  std::int32_t m_nKey;
  const char* m_pName;
  const char* m_pFolder;
  CModelNode* m_pModel;
  std::int32_t m_nReserved;
  // The loaded image and its sway animation (the trees are clones of the model).
  std::vector<std::uint8_t> m_Image;
  std::vector<std::uint8_t> m_Anime;
};

class CCourseObjectList : public CLinkList {
 public:
  // The first node whose key equals, or null.
  CCourseObjectNode* Find(std::int32_t key) const;
};

class CCourseModelHolder : public CLinkNode {
 public:
  CCourseModelHolder() : m_pObject(nullptr), m_vBox{}, m_pName(nullptr), m_pObstacle(nullptr), m_bNear(0) {}

  HepObject* m_pObject;
  Vector4 m_vBox[2];
  CModelNodeEx m_Model;
  const char* m_pName;
  CCourseObjectNode* m_pObstacle;  // the kind it copies
  std::uint8_t m_bNear;            // touched by the view segment this frame
};

namespace CCourseObject {
// The rotation of a hep object: its quaternion's matrix, or identity x RotY x RotZ x RotX (degrees).
void RotationOf(const HepObject& object, Matrix4& rotation);
// Places the holder's model: diag(scale) x rotation, translated by the position; the box follows.
void SetMatrix(CCourseModelHolder* holder);
}  // namespace CCourseObject

// A model node whose matrix is scale, rotation (Z, Y, X, from degrees) and translation, applied to
// its shapes.
void ModelNodeEx_Compose(CModelNodeEx* node);

// A model loaded from a copy of an image (the engine has no shared clones): owned by the model.
bool ModelNode_LoadCopy(CModelNode* node, const std::vector<std::uint8_t>& image);
// The name after its last '/' (the whole name when it has none).
const char* AfterLastSlash(const char* name);
// A heap block holding a copy of the bytes, for a model to own.
void* MemAllocCopy(const std::vector<std::uint8_t>& bytes);

class CPlacedObject : public CLinkNode {
 public:
  CPlacedObject();
  ~CPlacedObject() override;

  // The three numbers of a name "pld%d_%d_%d_..." (from its last "/"): false when they are missing.
  static bool ParseName(const char* name, std::int32_t* group, std::int32_t* id, std::int32_t* anim);
  // File names of an object id and animation number.
  static void ArchiveName(char* out, std::size_t size, std::int32_t id);                  // "am%03d.lza"
  static void ModelName(char* out, std::size_t size, std::int32_t id);                    // "am%03d.gom"
  static void AnimName(char* out, std::size_t size, std::int32_t id, std::int32_t anim);  // "am%03d_%02d.anm"
  // Ids from 200 on carry an animation of their own.
  static bool HasOwnAnimation(std::int32_t id) { return id >= 200; }

  // The path model loads the line's file (its animation not run at load), the motion node takes the
  // path's animation, and the numbers are read from its name.
  bool LoadPath(const char* line);
  // The visible model from the object's pack (current).
  bool LoadModel();
  void Update();

  std::int32_t m_nGroup;
  std::int32_t m_nId;
  std::int32_t m_nAnim;
  HiPHrchyLoneNode m_Motion;  // the node the path's animation moves; its matrix carries the object
  CModelNode m_PathModel;
  CModelNode m_Model;
};

class CCourseListHolder : public CLinkList {
 public:
  ~CCourseListHolder() override { DeleteAll(); }
  void Append(CPlacedObject* object) { InsertAfter(GetTail(), object); }
  void UpdateAll();
  void SetVisibleAll(bool visible);
};
