#pragma once
// CPlugObj: one drawable model. It owns the model and animation images loaded for it, the plug-in
// instances made from them (grouped by kind), the argument records the game drives them with, its
// world matrix and bounding sphere, textures loaded by name, and its clone relations.
#include <cstdint>

#include "Lib/Utillty/LinkList.h"
#include "qmk/console/VuMath.h"

struct HiGPlugBlock;
struct HiPBaseMatrixRecord;
struct HiPHrchyNode;

// Plug kinds, in the numbering of the kind lists (11 = attached objects).
enum PlugKind : int {
  PLUG_MICRO = 1,
  PLUG_TIM2 = 2,
  PLUG_SHAPE = 3,
  PLUG_HRCHY = 4,
  PLUG_ANIME = 5,
  PLUG_SKIN = 6,
  PLUG_CAMERA = 7,
  PLUG_MORPH = 8,
  PLUG_UVANIME = 9,
  PLUG_SHOWANIME = 10,
  PLUG_ATTACHED = 11,
};
constexpr int kPlugKindLists = 11;

// Set-up flags: the bit of each kind.
constexpr std::uint32_t PLUGOBJ_SETUP_MODEL = 0x73007A;
constexpr std::uint32_t PLUGOBJ_SETUP_ANIME = 0x60;

// A list entry from the object's pool: a data entry, a plug entry or a plug reference.
struct PlugObjEntry {
  void* data;
  std::uint8_t owned;
  char* name;
  char* path;
  std::uint8_t id;
  PlugObjEntry* subHead;  // data entry: references to the plugs made from it
  PlugObjEntry** list;    // owning list head
  PlugObjEntry* prev;
  PlugObjEntry* next;
  std::uint32_t size;  // bytes of a data entry's image or texture (a model image without it is refused)
  const char* label;   // the entry name of a plug reference, or the fixed plug-entry label
};

// Argument records read by the plug-ins (32-bit words where the plug-ins read addresses).
struct PlugObjMicroArgs {
  std::int32_t id;
  float fogNear;
  float fogFar;
};
struct PlugObjTim2Args {
  std::uint32_t mode;  // 2: textures stay in GS memory; 0: released with the model
  std::uint8_t linear;
};
struct PlugObjCameraArgs {
  std::uint32_t frame;
  std::uint32_t useFrame;
  std::uint32_t outFrame;
  std::uint8_t matchName;
  std::uint8_t pad[3];
  std::uint32_t name;
  std::int32_t index;
};
struct PlugObjFrameArgs {
  std::uint32_t frame;
  std::uint32_t useFrame;
  std::uint32_t outFrame;
};
struct PlugObjShapeArgs {
  std::uint32_t objectMode;  // 0 plain, 1 clone base, 2 clone
  std::uint32_t variant;     // drawing variant (the culling mode)
  std::uint8_t doubleBuffer;
  std::uint8_t flip;
  std::uint8_t pad0[2];
  std::uint32_t half;
  std::uint8_t texMatrixAnime;
  std::uint8_t pad1[3];
};
struct PlugObjHrchyArgs {
  std::uint32_t rootMatrix;
  std::uint8_t cull;
  std::uint8_t pad[3];
};

// The bounding sphere member object.
class CPlugObjSphere {
 public:
  virtual ~CPlugObjSphere() {}
  Vector4 centre{0.0f, 0.0f, 0.0f, 1.0f};
  float radius = 0.0f;
};

// Hook of a clone taken out of its base's list (slot 3 is called before the clone draws itself).
class CPlugObjCloneHook {
 public:
  virtual ~CPlugObjCloneHook() {}
  virtual void Unused1() {}
  virtual void Unused2() {}
  virtual void BeforeDraw() {}
};

// What a model object is, fixed at construction: lists that hold model objects of either kind
// (the shadow casters, clone lists) tell them apart by it.
enum class PlugObjKind : std::uint8_t { Model, Shadow };

class CPlugObj : public CLinkNode {
 public:
  CPlugObj() : CPlugObj(PlugObjKind::Model) {}
  ~CPlugObj() override;
  void Clear();
  PlugObjKind GetObjectKind() const { return m_ObjectKind; }

  // Loading.
  bool Load(const char* path, const char* name, std::uint8_t id);
  bool LoadAnime(const char* path, const char* name, std::uint8_t id);
  // size: bytes of the image; an image without its size (0) is refused, since its entries could not be
  // checked against its end.
  void Attach(void* image, const char* name, bool owned, std::uint8_t id, std::uint32_t size);
  std::uint32_t LoadInto(const char* path, void* buffer, std::uint32_t capacity, const char* name,
                         std::uint8_t id);
  bool Reload(const char* path, const char* name, std::uint8_t id);
  void ReloadAttach(void* image, const char* name, bool owned, std::uint8_t id, std::uint32_t size);
  bool ReloadKeepTextures(const char* path, const char* name, std::uint8_t id, std::uint8_t keep);
  void ReloadAttachKeepTextures(void* image, const char* name, bool owned, std::uint8_t id, std::uint8_t keep,
                                std::uint32_t size);
  std::uint32_t LoadIntoKeepTextures(const char* path, void* buffer, std::uint32_t capacity, const char* name,
                                     std::uint8_t id, std::uint8_t keep);
  void RemoveData(const char* name);
  void RemoveDataById(std::uint8_t id);
  static void SetKeepNames(bool on);
  static bool GetKeepNames();

  // Per frame.
  virtual void Render();
  void UpdateMotion();
  void Process(int code);
  void RerunDrawPlugs(int code);

  // Arguments.
  void SetAnimeFrame(std::uint32_t f) { m_AnimeArgs.frame = f; }
  void SetAnimeUseFrame(std::uint8_t b) { m_AnimeArgs.useFrame = b; }
  std::uint32_t GetAnimeFrame() const { return m_AnimeArgs.outFrame; }
  std::uint32_t GetAnimeMaxFrame();
  void SetCameraFrame(std::uint32_t f) { m_CameraArgs.frame = f; }
  void SetCameraUseFrame(std::uint8_t b) { m_CameraArgs.useFrame = b; }
  std::uint32_t GetCameraOutFrame() const { return m_CameraArgs.outFrame; }
  void SetCameraIndex(std::int32_t i) { m_CameraArgs.index = i; }
  std::uint32_t GetCameraMaxFrame();
  std::uint32_t GetCameraMaxFrameAll();
  void SetMorphFrame(std::uint32_t f) { m_MorphArgs.frame = f; }
  void SetMorphUseFrame(std::uint8_t b) { m_MorphArgs.useFrame = b; }
  std::uint32_t GetMorphMaxFrame();
  // Every morph plug bound again (after its shapes were reloaded), or back to its frame-0 blend.
  void RebindMorphs();
  void ResetMorphs();
  void SetUvAnimeFrame(std::uint32_t f) { m_UvAnimeArgs.frame = f; }
  void SetUvAnimeUseFrame(std::uint8_t b) { m_UvAnimeArgs.useFrame = b; }
  std::uint32_t GetUvAnimeMaxFrame();
  void SetShowAnimeFrame(std::uint32_t f) { m_ShowAnimeArgs.frame = f; }
  void SetShowAnimeUseFrame(std::uint8_t b) { m_ShowAnimeArgs.useFrame = b; }
  std::uint32_t GetShowAnimeMaxFrame();
  std::int32_t SetMicro(std::int32_t id);
  std::int32_t GetMicro() const { return m_MicroArgs.id; }
  void SetTim2Mode(std::uint8_t b);
  void SetCullMode(std::int32_t mode) { m_CullMode = mode; }
  std::int32_t GetCullMode() const { return m_CullMode; }
  void SetObjectMode(std::uint32_t mode) { m_ShapeArgs.objectMode = mode; }
  void SetHold(std::uint8_t b) { m_ShapeArgs.doubleBuffer = m_ShapeArgs.flip = b; }
  // Set: drawing leaves the animation and hierarchy plugs alone, so that bone matrices an owner wrote
  // after its own motion update (a solved pose) are drawn as they stand.
  void SetPoseHeld(std::uint8_t b) { m_PoseHeld = b; }
  std::uint8_t IsPoseHeld() const { return m_PoseHeld; }
  void SetTexMatrixAnime(std::uint8_t b) { m_ShapeArgs.texMatrixAnime = b; }
  std::uint8_t SetTim2Flag(std::uint8_t b) { return m_Tim2Args.linear = b; }
  void SetRootMatrix(const Matrix4* m);
  // The matrix the hierarchy is drawn under (null: none, the hierarchy's unit).
  const Matrix4* GetRootMatrix() const;
  void SetBasePath(const char* path);
  void GetBoundingSphere(Vector4* centre, float* radius) const;
  std::int32_t GetMinPriority();
  int GetTextureCount();
  void* GetTexture(int i);
  // size: bytes of the image (the default: one the caller vouches for).
  void SetTexture(int i, void* data, std::uint32_t size = 0x7FFFFFFFu);
  const char* GetTextureName(int i);
  HiGPlugBlock* GetCameraPlug();
  bool GetCameraMatrix(Matrix4* out);
  bool GetCameraVector(Vector4* out);
  bool GetCameraParams(float* a, float* b, float* c, float* d);
  int GetCameraIndex(const char* name);
  int GetCameraCount();
  HiGPlugBlock* GetFirstShapePlug();
  HiGPlugBlock* GetFirstHrchyPlug();
  HiGPlugBlock* GetFirstMicroPlug();
  HiGPlugBlock* GetFirstTim2Plug();
  HiGPlugBlock* GetFirstAnimePlug();
  void FindShape(const char* name, bool on);
  HiPHrchyNode* FindHrchyNode(const char* name);
  HiPBaseMatrixRecord* FindHrchyMatrix(const char* name);
  bool GetHrchyNodeBox(Vector4* out, const char* name, bool exact);
  void* GetShape(int i);
  void SetShapeDepthTest(std::uint8_t v);
  void SetShapeDepthWrite(std::uint8_t v);
  void ResetVertices();
  bool HasShapeFlags2();
  int GetShapeCount();
  void SetAnimeTarget(void* record);
  // An attached object (run through its Render with the first per-frame code), named "DUMMY_IK".
  void AddDummyIK(CPlugObj* object);
  void ClearAttached();
  void ApplyMatrixToShapes();
  void ApplyCloneMatrices();
  // A clone base's steps when its clones are drawn into a shadow: the motion, then the micro,
  // hierarchy and texture steps with micro program `id`; the model's own id is kept.
  void RunCloneBaseStepsWith(std::int32_t id);
  CPlugObj* GetCloneBase() const { return m_CloneBase; }
  // From a view's field of view (degrees), width and height (the last two truncated).
  void UpdateTextureLod(float fov, float width, float height);
  void GetHrchyBounds(Vector4* min, Vector4* max);
  void GetScaledBounds(const Vector4& scale);
  void ComputeBoundingSphere(bool modelSpace);
  bool LoadTexture(const char* path);
  void AddTexture(void* data, const char* path, bool owned, std::uint32_t size);
  void RemoveTexture(const char* path);
  void ReleaseTextures();
  void DetachClone(CPlugObjCloneHook* hook);
  void CreateClone(CPlugObj* base);
  void LeaveCloneBase();
  void Release();

  // Set-up status, for tests and callers that want to know: plugs whose set-up failed.
  int GetFailedPlugCount() const { return m_FailedPlugs; }
  bool IsEnabled() const { return m_Enabled != 0; }
  bool IsVisible() const { return m_Visible != 0; }

  Matrix4& GetWorldMatrix() { return m_World; }
  const Vector4* GetBounds() const { return m_Bounds; }
  std::uint32_t GetShapeFlags() const { return m_ShapeFlags; }
  std::uint32_t GetColourSize() const { return m_ColourSize; }
  PlugObjEntry* GetKindList(int kind) const { return m_Kinds[kind - 1]; }
  const PlugObjEntry* GetDataList() const { return m_DataList; }

 protected:
  explicit CPlugObj(PlugObjKind kind);
  PlugObjEntry* ReadData(const char* path, const char* name, std::uint8_t id);
  bool Setup(PlugObjEntry* entry, std::uint32_t flags);
  bool CreatePlug(PlugObjEntry* entry, const char* name, int kind);
  void BindPlugArgs(HiGPlugBlock* plug, int kind);
  void SelectMicro(std::uint32_t features);
  int Cull();
  void ApplyDrawingState();
  void CallFirst(int kind, int code);
  // What a clone base runs before its clones draw: motion, drawing state, micro, hierarchy, textures.
  void RunCloneBaseSteps();
  void FreeData();
  // Takes one data entry out with the plugs made from it.
  void RemoveEntry(PlugObjEntry* d);
  PlugObjEntry* TakeEntry();
  void ReturnEntry(PlugObjEntry* e);
  void CallKind(int kind, int code);
  void RefreshTextures();
  HiGPlugBlock* TextureAt(int& i);

  // Pool and lists.
  PlugObjEntry* m_Blocks[10];
  std::int32_t m_BlockCount;
  PlugObjEntry* m_FreeEntries;
  PlugObjEntry* m_DataList;
  PlugObjEntry* m_Kinds[kPlugKindLists];
  PlugObjEntry* m_TextureList;
  char m_BasePath[64];

  PlugObjMicroArgs m_MicroArgs;
  PlugObjTim2Args m_Tim2Args;
  PlugObjCameraArgs m_CameraArgs;
  PlugObjFrameArgs m_AnimeArgs;
  PlugObjFrameArgs m_MorphArgs;
  PlugObjFrameArgs m_UvAnimeArgs;
  PlugObjFrameArgs m_ShowAnimeArgs;
  PlugObjShapeArgs m_ShapeArgs;
  PlugObjHrchyArgs m_HrchyArgs;
  Matrix4 m_World;
  CPlugObjSphere m_Sphere;
  std::int32_t m_CullMode;
  const Matrix4* m_RootMatrix;
  std::uint8_t m_RootFromAnime;
  std::uint8_t m_PoseHeld;
  std::uint8_t m_Visible;
  Vector4 m_Bounds[2];
  std::uint32_t m_ShapeFlags;
  std::uint32_t m_ColourSize;
  std::uint8_t m_Enabled;
  CLinkList m_Clones;
  CPlugObj* m_CloneBase;
  void* m_ClonePlug;
  void* m_CloneData[2];
  CPlugObjCloneHook* m_CloneHook;
  int m_FailedPlugs;
  const PlugObjKind m_ObjectKind;
};

// While on, data read into a model object keeps its name and path, so that a part can be dropped by
// its name later.
void HiG_SetPartNames(bool on);
