// CPlugObj: loading and set-up of a model's images into plug-ins, the argument records the plug-ins
// read, the per-frame run in the fixed kind order, culling, and textures by name. The object must
// live in the low arena (GAME_NEW), since the plug-ins read its argument records by 32-bit address.
#include "Lib/HiG/PlugObj.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

#include "Addr32.h"
#include "Lib/File/File.h"
#include "Lib/HiG/GsState.h"
#include "Lib/HiG/HiDma.h"
#include "Lib/HiG/HiGData.h"
#include "Lib/HiG/HiGView.h"
#include "Lib/HiG/HiGMotionAtLoad.h"
#include "Lib/HiG/HiGPlugOps.h"
#include "Lib/HiG/HiMem.h"
#include "Lib/HiG/HiMicroState.h"
#include "Lib/HiG/HiTextureLod.h"
#include "Lib/Memory/GsMemoryMgr.h"
#include "Lib/Utillty/HiError.h"

namespace {

// One switch for all objects, read when an entry is made. RemoveData can find just those entries
// that were loaded while it was on.
bool g_keepNames = false;
const char kPlugLabel[] = "DEBUG_pDataPlug";

struct KindRow {
  int kind;
  const char* entry;
  // The bit in Setup's flags that asks for this kind; the flags thus choose which plugs are made
  // from an image.
  std::uint32_t flag;
  std::uint8_t blockKind;  // the kind byte of the plug block the entry must name
};
// The set-up order.
const KindRow kSetupOrder[] = {
    {PLUG_MICRO, "Micro", 0x2, HIG_KIND_MICRO},
    {PLUG_TIM2, "Tim2", 0x8, HIG_KIND_TIM2},
    {PLUG_SHAPE, "Shape", 0x10, HIG_KIND_SHAPE},
    {PLUG_HRCHY, "Hrchy", 0x20, HIG_KIND_HRCHY},
    {PLUG_ANIME, "Anime", 0x40, HIG_KIND_ANIME},
    {PLUG_SKIN, "Skin", 0x10000, HIG_KIND_SKIN},
    {PLUG_CAMERA, "Camera", 0x20000, HIG_KIND_CAMERA},
    {PLUG_MORPH, "Morph", 0x100000, HIG_KIND_MORPH},
    {PLUG_UVANIME, "UvAnime", 0x200000, HIG_KIND_UVANIME},
    {PLUG_SHOWANIME, "ShowAnime", 0x400000, HIG_KIND_SHOWANIME},
};

// 0 for a kind that is not in the set-up table, such as PLUG_ATTACHED.
std::uint8_t BlockKindOf(int kind) {
  for (const KindRow& row : kSetupOrder)
    if (row.kind == kind) return row.blockKind;
  return 0;
}
// The per-frame order (attached objects between the hierarchy and the skin).
const int kProcessOrder[] = {PLUG_MICRO,     PLUG_TIM2,  PLUG_SHAPE,    PLUG_ANIME, PLUG_MORPH, PLUG_UVANIME,
                             PLUG_SHOWANIME, PLUG_HRCHY, PLUG_ATTACHED, PLUG_SKIN,  PLUG_CAMERA};

// The copy lives in the HiG heap and must be given back with FreeText. Null comes back for a null
// text and when the heap is full.
char* CopyText(const char* s) {
  if (s == nullptr) return nullptr;
  const std::size_t n = std::strlen(s) + 1;
  auto* c = static_cast<char*>(HiMemAlloc(static_cast<std::uint32_t>(n), __FILE__, __LINE__));
  if (c) std::memcpy(c, s, n);
  return c;
}
void FreeText(char*& s) {
  if (s) HiMemFree(s);
  s = nullptr;
}
const char* FileName(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash ? slash + 1 : path;
}

// Reads a whole file into a block of the HiG heap; null when it cannot be read.
void* ReadWhole(const char* path, std::uint32_t* size) {
  CFile file;
  if (!file.Open(path)) return nullptr;
  const std::uint32_t n = file.GetSize();
  void* block = n ? HiMemAlloc(n, __FILE__, __LINE__) : nullptr;
  if (block == nullptr) return nullptr;
  const int got = file.ReadSync(block, static_cast<int>(n));
  file.Close();
  // A read that delivers nothing counts as a failure, and the block is freed here because the
  // caller gets no pointer to it.
  if (got <= 0) {
    HiMemFree(block);
    return nullptr;
  }
  // The size reported is the number of bytes read, not the file's length, so callers that check
  // bounds with it stay within what was filled in.
  if (size) *size = static_cast<std::uint32_t>(got);
  return block;
}

HiGPlugBlock* PlugOf(const PlugObjEntry* e) { return static_cast<HiGPlugBlock*>(e->data); }
const HiGPlugOps& OpsOf(const PlugObjEntry* e) { return HiGGetPlugOps(PlugOf(e)); }

// Calls an operation of the plug's kind; a plug-in that registered none answers as with nothing
// loaded: `none`, or nothing done.
template <class R, class... P, class... A>
R Ask(R (*op)(P...), std::type_identity_t<R> none, A&&... args) {
  return op ? op(std::forward<A>(args)...) : none;
}
template <class R, class... P, class... A>
void Run(R (*op)(P...), A&&... args) {
  if (op) op(std::forward<A>(args)...);
}

// The box every union starts from: nothing in it.
constexpr Vector4 kEmptyMin{3.4028235e38f, 3.4028235e38f, 3.4028235e38f, 1.0f};
constexpr Vector4 kEmptyMax{-3.4028235e38f, -3.4028235e38f, -3.4028235e38f, 1.0f};

// The entry remembers the address of the list's head, so Unlink needs no list argument. The head
// variable must therefore stay where it is while entries hang on it, and an entry can be in one
// list at a time.
void Append(PlugObjEntry*& head, PlugObjEntry* e) {
  e->list = &head;
  e->next = nullptr;
  e->prev = nullptr;
  if (head == nullptr) {
    head = e;
    return;
  }
  PlugObjEntry* t = head;
  while (t->next) t = t->next;
  t->next = e;
  e->prev = t;
}
void Unlink(PlugObjEntry* e) {
  if (e->list == nullptr) return;
  // An entry without a predecessor is the first of its list, so the head itself is moved on.
  if (e->prev)
    e->prev->next = e->next;
  else
    *e->list = e->next;
  if (e->next) e->next->prev = e->prev;
  e->prev = e->next = nullptr;
  e->list = nullptr;
}

// Gives 0 when the pointer has no 32-bit form, so a record outside the low arena reads as no
// address rather than a cut-off one.
std::uint32_t Addr(const void* p) {
  bool ok = true;
  const std::uint32_t a = addr32::ToAddr(p, &ok);
  return ok ? a : 0;
}

// The longest of one kind's plugs, by the operation that gives a plug's length (the kind's
// common length unless another is named).
template <class Select>
std::uint32_t MaxLength(PlugObjEntry* first, Select select) {
  // Starting at 0 makes an empty list, a missing operation and a negative length all count as 0.
  std::int32_t m = 0;
  for (PlugObjEntry* e = first; e; e = e->next) m = std::max(m, Ask(select(OpsOf(e)), 0, PlugOf(e)));
  return static_cast<std::uint32_t>(m);
}
std::uint32_t MaxLength(PlugObjEntry* first) {
  return MaxLength(first, [](const HiGPlugOps& ops) { return ops.length; });
}

}  // namespace

CPlugObj::CPlugObj(PlugObjKind kind) : m_ObjectKind(kind) {
  std::memset(m_Blocks, 0, sizeof m_Blocks);
  // The index of the last pool block, not a count: -1 means no block. The pool is set up here
  // because Clear leaves it alone.
  m_BlockCount = -1;
  m_FreeEntries = nullptr;
  Clear();
}

CPlugObj::~CPlugObj() { Release(); }

// Sets the defaults without freeing anything: the list heads are simply overwritten. On an object
// that holds data this would lose the entries, so Release is the way to empty one.
void CPlugObj::Clear() {
  m_DataList = nullptr;
  for (auto& k : m_Kinds) k = nullptr;
  m_TextureList = nullptr;
  m_BasePath[0] = 0;
  m_MicroArgs = {0, 1000.0f, 100000.0f};
  m_Tim2Args = {2, 0};
  m_CameraArgs = {};
  m_AnimeArgs = m_MorphArgs = m_UvAnimeArgs = m_ShowAnimeArgs = {};
  m_ShapeArgs = {};
  m_ShapeArgs.texMatrixAnime = 1;
  MatUnit(m_World);
  m_HrchyArgs = {Addr(&m_World), 0, {}};
  m_Sphere.centre = {0.0f, 0.0f, 0.0f, 1.0f};
  m_Sphere.radius = 0.0f;
  m_CullMode = 3;
  // The matrix that Cull places the bounding sphere with. Setup may point it at the animated root
  // record, and SetRootMatrix at a caller's matrix.
  m_RootMatrix = &m_World;
  m_RootFromAnime = 0;
  m_PoseHeld = 0;
  m_Visible = 1;
  // An inverted box, so the first real box that is merged in replaces both corners.
  m_Bounds[0] = {3.4028235e38f, 3.4028235e38f, 3.4028235e38f, 1.0f};
  m_Bounds[1] = {-3.4028235e38f, -3.4028235e38f, -3.4028235e38f, 1.0f};
  m_ShapeFlags = 0;
  m_ColourSize = 0;
  m_Enabled = 1;
  m_Clones.Init();
  m_CloneBase = nullptr;
  m_ClonePlug = nullptr;
  m_CloneData[0] = m_CloneData[1] = nullptr;
  m_CloneHook = nullptr;
  m_FailedPlugs = 0;
}

PlugObjEntry* CPlugObj::TakeEntry() {
  if (m_FreeEntries == nullptr) {
    // Ten blocks of 32 entries at most, 320 in all. Data, plugs, references from data to plugs,
    // textures and attached objects all draw on this one pool.
    if (m_BlockCount + 1 >= 10) {
      HiErrorPrintf("プール領域確保に失敗\n");
      return nullptr;
    }
    auto* block = new PlugObjEntry[32]();
    m_Blocks[++m_BlockCount] = block;
    // Filled from the back so that entries are handed out in address order, starting with the
    // block's first.
    for (int i = 31; i >= 0; --i) {
      block[i].next = m_FreeEntries;
      m_FreeEntries = &block[i];
    }
  }
  PlugObjEntry* e = m_FreeEntries;
  m_FreeEntries = e->next;
  *e = PlugObjEntry{};
  return e;
}

// Unlinks before the entry is wiped, since the wipe loses its neighbours. Texts and data are not
// freed here; the caller must do that first.
void CPlugObj::ReturnEntry(PlugObjEntry* e) {
  Unlink(e);
  *e = PlugObjEntry{};
  e->next = m_FreeEntries;
  m_FreeEntries = e;
}

void CPlugObj::SetKeepNames(bool on) { g_keepNames = on; }
void HiG_SetPartNames(bool on) { CPlugObj::SetKeepNames(on); }
bool CPlugObj::GetKeepNames() { return g_keepNames; }

PlugObjEntry* CPlugObj::ReadData(const char* path, const char* name, std::uint8_t id) {
  PlugObjEntry* e = TakeEntry();
  if (e == nullptr) return nullptr;
  if (g_keepNames) {
    e->name = CopyText(name);
    e->path = CopyText(path);
  }
  e->id = id;
  std::uint32_t size = 0;
  e->data = ReadWhole(path, &size);
  e->owned = 1;
  e->size = size;
  if (e->data == nullptr) {
    HiErrorPrintf("ファイル読み込み失敗 %s", path);
    FreeText(e->name);
    FreeText(e->path);
    ReturnEntry(e);
    return nullptr;
  }
  // The folder of the last file read becomes the base path, slash included: "chr/a/body.bin"
  // leaves "chr/a/". BindPlugArgs puts texture names straight behind it. A path without a folder,
  // or with one too long for the buffer, leaves the old base path.
  if (const char* slash = std::strrchr(path, '/')) {
    const std::size_t n = static_cast<std::size_t>(slash - path) + 1;
    if (n < sizeof m_BasePath) {
      std::memcpy(m_BasePath, path, n);
      m_BasePath[n] = 0;
    }
  }
  return e;
}

// False when the file cannot be read or its image is refused. A refused image stays in the data
// list and is freed with the rest of the model.
bool CPlugObj::Load(const char* path, const char* name, std::uint8_t id) {
  PlugObjEntry* e = ReadData(path, name, id);
  return e && Setup(e, PLUGOBJ_SETUP_MODEL);
}

bool CPlugObj::LoadAnime(const char* path, const char* name, std::uint8_t id) {
  PlugObjEntry* e = ReadData(path, name, id);
  return e && Setup(e, PLUGOBJ_SETUP_ANIME);
}

// owned says whether the image is freed with the object. There is no result, so a refused image
// shows in m_Enabled being cleared.
void CPlugObj::Attach(void* image, const char* name, bool owned, std::uint8_t id, std::uint32_t size) {
  if (image == nullptr) return;
  PlugObjEntry* e = TakeEntry();
  if (e == nullptr) return;
  if (g_keepNames) e->name = CopyText(name);
  e->data = image;
  e->owned = owned;
  e->id = id;
  e->size = size;
  Setup(e, PLUGOBJ_SETUP_MODEL);
}

bool CPlugObj::Reload(const char* path, const char* name, std::uint8_t id) {
  // The plugs already present hear of the reload before the new image adds its own. Their entries
  // stay in the lists, and the new ones go in behind them.
  Process(HIG_PROCESS_RELOAD);
  return Load(path, name, id);
}

void CPlugObj::ReloadAttach(void* image, const char* name, bool owned, std::uint8_t id, std::uint32_t size) {
  Process(HIG_PROCESS_RELOAD);
  Attach(image, name, owned, id, size);
}

bool CPlugObj::Setup(PlugObjEntry* entry, std::uint32_t flags) {
  // Listed before any check, so that an image refused below is still found and freed by FreeData.
  Append(m_DataList, entry);
  auto* words = static_cast<std::uint32_t*>(entry->data);
  // Without its size the image's entries could not be kept inside it: the parse would mark blocks
  // past its end (the next heap block).
  if (entry->size < sizeof(HiGDataHeader)) {
    HiErrorPrintf("HiG : model image without its size refused\n");
    m_Enabled = 0;
    return false;
  }
  // The image's second word marks it as parsed, but a file could hold any value there. Parsing is
  // skipped just when HiGWasParsed agrees.
  if (words[1] == 0 || !HiGWasParsed(entry->data)) {
    if (HiGParseData(entry->data, entry->size) != HIG_OK) {
      HiErrorPrintf("HiG : model image could not be parsed\n");
      m_Enabled = 0;
      return false;
    }
    words[1] = 1;
  }
  // Kinds are made in the table's order, whatever order the image names them in. An entry the
  // image lacks is passed over without a message.
  for (const KindRow& row : kSetupOrder)
    if (flags & row.flag) CreatePlug(entry, row.entry, row.kind);
  for (PlugObjEntry* p = m_Kinds[PLUG_MICRO - 1]; p; p = p->next) PlugOf(p)->args = Addr(&m_MicroArgs);
  if (HiPlug_GetMotionAtLoad()) {
    // One motion step places the matrices before the bounding sphere below is taken from them.
    UpdateMotion();
    HiGPlugBlock* hrchy = GetFirstHrchyPlug();
    if (GetFirstAnimePlug() && hrchy) {
      if (HiPBaseMatrixRecord* root = Ask(HiGGetPlugOps(hrchy).hrchy.rootRecord, nullptr, hrchy)) {
        // From here the model is culled where its animation has put it, and Render must keep the
        // motion running even while the model is out of view.
        m_RootMatrix = reinterpret_cast<Matrix4*>(root);
        m_RootFromAnime = 1;
      }
    }
  }
  ComputeBoundingSphere(false);
  m_ShapeFlags = 0;
  m_ColourSize = 0;
  bool first = true, differ = false;
  for (PlugObjEntry* p = m_Kinds[PLUG_SHAPE - 1]; p; p = p->next) {
    const HiGPlugOps::Shape& shape = OpsOf(p).shape;
    m_ShapeFlags |= Ask(shape.flags, 0, PlugOf(p));
    const std::int32_t c = Ask(shape.colourWords, 0, PlugOf(p));
    // A negative word count means the plug's own shapes disagree. Across plugs, counts of 4 and 8
    // also set differ: the size kept is 8 and the model is disabled, since one micro program has
    // to serve all its shapes.
    if (c < 0 || (!first && static_cast<std::uint32_t>(c) != m_ColourSize)) differ = true;
    m_ColourSize = std::max<std::uint32_t>(m_ColourSize, c < 0 ? Ask(shape.maxColourWords, 0, PlugOf(p)) : c);
    first = false;
  }
  if (differ) {
    HiErrorPrintf("シェイプ内の色情報が違います！");
    m_Enabled = 0;
  }
  // Asks for all features; SelectMicro takes away those the shapes lack, so it has to run after
  // the flags and colour size are gathered. It also looks for UV animation plugs, which have been
  // made by now.
  if (m_Kinds[PLUG_SHAPE - 1]) SelectMicro(15);
  return true;
}

bool CPlugObj::CreatePlug(PlugObjEntry* entry, const char* name, int kind) {
  HiGPlugBlock* plug = nullptr;
  // A missing entry is normal, since most models lack some kinds, so it is neither reported nor
  // counted as failed.
  if (HiGFindEntry(entry->data, name, &plug) != HIG_OK || plug == nullptr) return false;
  // The kind's argument record is bound to the block: a block of another kind under this name would
  // have its plug-in read and write a record of the wrong shape.
  const auto blockKind = static_cast<std::uint8_t>(plug->type.word0 >> 16);
  if (blockKind != BlockKindOf(kind)) {
    HiErrorPrintf("CPlugObj : entry \"%s\" names a plug block of kind 0x%02x; left out\n", name, blockKind);
    ++m_FailedPlugs;
    return false;
  }
  PlugObjEntry* pe = TakeEntry();
  if (pe == nullptr) return false;
  pe->data = plug;
  pe->label = kPlugLabel;
  // The arguments must be bound before the init call below, which is the first time the plug-in
  // runs on this block.
  BindPlugArgs(plug, kind);
  if (HiGPlugFunc f = HiGGetPlugFunc(plug)) {
    const int status = f(plug, HIG_PROCESS_INIT);
    if (status != HIG_OK) {
      // The plug stays in the lists as callers expect, but the failure is told once.
      HiErrorPrintf("CPlugObj : plug \"%s\" failed to set up (%d)\n", name, status);
      ++m_FailedPlugs;
    }
  } else {
    HiErrorPrintf("CPlugObj : no plug-in for \"%s\"\n", name);
  }
  Append(m_Kinds[kind - 1], pe);
  // The data entry keeps a reference to each plug made from its image. RemoveEntry follows these
  // references to take the plugs out before the image is freed.
  if (PlugObjEntry* ref = TakeEntry()) {
    ref->data = pe;
    ref->label = name;
    Append(entry->subHead, ref);
  }
  return true;
}

// Plugs of one kind share one argument record in this object. Binding another plug also puts most
// records back to their defaults, so values set for an earlier animation are lost when a second
// image is loaded.
void CPlugObj::BindPlugArgs(HiGPlugBlock* plug, int kind) {
  void* record = nullptr;
  switch (kind) {
    case PLUG_MICRO:
      m_MicroArgs.fogNear = 1000.0f;
      m_MicroArgs.fogFar = 100000.0f;
      record = &m_MicroArgs;
      break;
    case PLUG_TIM2: {
      record = &m_Tim2Args;
      // Texture names are read before the plug-in's set-up, which needs the images found by them.
      const HiGPlugOps::Tim2& tim2 = HiGGetPlugOps(plug).tim2;
      Run(tim2.relocateNames, plug);
      const int n = Ask(tim2.entryCount, 0, plug);
      for (int i = 0; i < n; ++i) {
        // Addresses never come from the file: each entry gets the image found here or none.
        Run(tim2.setImage, plug, i, nullptr, 0u);
        Run(tim2.setClutAnime, plug, i, nullptr, 0u);
        const char* name = Ask(tim2.entryName, nullptr, plug, i);
        if (name == nullptr) continue;
        void* data = nullptr;
        std::uint32_t size = 0;
        // Textures added to the object win over files. When none has the name, the file is read
        // from the base path, and that block then belongs to the model rather than to the texture
        // list.
        for (PlugObjEntry* t = m_TextureList; t && !data; t = t->next)
          if (t->name && t->data && std::strcmp(t->name, name) == 0) data = t->data, size = t->size;
        if (data == nullptr) {
          char path[320];
          std::snprintf(path, sizeof path, "%s%s", m_BasePath, name);
          data = ReadWhole(path, &size);
          // A texture that cannot be found is reported but does not stop the set-up; its entry
          // simply keeps no image.
          if (data == nullptr) HiErrorPrintf("テクスチャファイル読み込みに失敗\n [%s%s]", m_BasePath, name);
        }
        if (data) Run(tim2.setImage, plug, i, data, size);
        // The palette animation's file is tried under its own path first and then below the base
        // path.
        if (const char* pa2 = Ask(tim2.entryFile, nullptr, plug, i)) {
          std::uint32_t psize = 0;
          void* anime = ReadWhole(pa2, &psize);
          if (anime == nullptr && m_BasePath[0]) {
            char path[320];
            std::snprintf(path, sizeof path, "%s%s", m_BasePath, pa2);
            anime = ReadWhole(path, &psize);
          }
          if (anime)
            Run(tim2.setClutAnime, plug, i, anime, psize);
          else
            HiErrorPrintf("pa2ファイル読み込みに失敗\n [%s%s]", m_BasePath, pa2);
        }
      }
      break;
    }
    case PLUG_SHAPE:
      record = &m_ShapeArgs;
      break;
    case PLUG_HRCHY:
      m_HrchyArgs.cull = 0;
      m_HrchyArgs.rootMatrix = Addr(&m_World);
      record = &m_HrchyArgs;
      break;
    case PLUG_ANIME:
      m_AnimeArgs = {};
      record = &m_AnimeArgs;
      break;
    case PLUG_CAMERA:
      m_CameraArgs = {};
      record = &m_CameraArgs;
      break;
    case PLUG_MORPH:
      m_MorphArgs = {};
      record = &m_MorphArgs;
      break;
    case PLUG_UVANIME:
      m_UvAnimeArgs = {};
      record = &m_UvAnimeArgs;
      break;
    case PLUG_SHOWANIME:
      m_ShowAnimeArgs = {};
      record = &m_ShowAnimeArgs;
      break;
    default:
      break;
  }
  plug->args = Addr(record);
}

// Chooses the micro program from the wanted feature bits, less those the model cannot use. From
// 15, a model without colours is left with 7 and gets program 10; one with colours but without
// shape flag 1 is left with 11 and gets 12, or 16 when it has no UV animation.
void CPlugObj::SelectMicro(std::uint32_t features) {
  std::uint32_t f = features;
  if ((m_ShapeFlags & 1) == 0) f &= ~4u;
  if (m_ColourSize == 0) f &= ~8u;
  switch (f) {
    case 7:
      m_MicroArgs.id = 10;
      break;
    case 11:
      m_MicroArgs.id = 12;
      break;
    case 15:
      m_MicroArgs.id = 11;
      break;
    default:
      // No program covers the remaining features, as when 15 loses both bits and leaves 3. The
      // model is disabled rather than drawn with a program that does not fit.
      HiErrorPrintf("vuコードがないです");
      m_Enabled = 0;
      return;
  }
  if (m_MicroArgs.id == 12 && m_Kinds[PLUG_UVANIME - 1] == nullptr) m_MicroArgs.id = 16;
}

void CPlugObj::CallKind(int kind, int code) {
  for (PlugObjEntry* p = m_Kinds[kind - 1]; p; p = p->next) {
    // Entries of this kind hold whole objects, not plug blocks, so they must not reach the plug-in
    // call below. Rendering them in the first calculation step alone draws them once per frame.
    if (kind == PLUG_ATTACHED) {
      if (code == HIG_PROCESS_PRE_CALC && p->data) static_cast<CPlugObj*>(p->data)->Render();
      continue;
    }
    if (HiGPlugFunc f = HiGGetPlugFunc(PlugOf(p))) {
      // A plug whose set-up failed has no work record: it is skipped rather than called.
      if (code != HIG_PROCESS_INIT && PlugOf(p)->work == 0) continue;
      f(PlugOf(p), code);
    }
  }
}

void CPlugObj::Process(int code) {
  for (int kind : kProcessOrder) {
    // A held pose skips the two calculation steps of animation and hierarchy. Reload and end still
    // reach them, so their resources are handled as usual.
    if (m_PoseHeld && (kind == PLUG_ANIME || kind == PLUG_HRCHY) &&
        (code == HIG_PROCESS_PRE_CALC || code == HIG_PROCESS_POST_CALC))
      continue;
    CallKind(kind, code);
  }
}

// Moves the model without drawing it. All three kinds finish the first step before any begins the
// second, and animation runs before the hierarchy within each. A held pose does not stop it,
// because it calls the kinds directly.
void CPlugObj::UpdateMotion() {
  for (int code : {HIG_PROCESS_PRE_CALC, HIG_PROCESS_POST_CALC}) {
    CallKind(PLUG_ANIME, code);
    CallKind(PLUG_HRCHY, code);
    CallKind(PLUG_CAMERA, code);
  }
}

void CPlugObj::RerunDrawPlugs(int code) {
  // The shapes run with flip at 0 for this call alone; the old value is put back afterwards for
  // the regular frame.
  const std::uint8_t flip = m_ShapeArgs.flip;
  m_ShapeArgs.flip = 0;
  CallKind(PLUG_MICRO, code);
  CallKind(PLUG_TIM2, code);
  CallKind(PLUG_SHAPE, code);
  m_ShapeArgs.flip = flip;
}

// Decides whether the model is drawn and, as a side effect, sets the variant, the hierarchy's
// culling flag and the fog state for this frame. It must therefore run before Process in each
// frame.
int CPlugObj::Cull() {
  const HiGViewVolume* camera = HiGView_GetCamera();
  // Without a camera there is nothing to test against, so the model counts as visible.
  if (camera == nullptr) return 1;
  m_ShapeArgs.variant = static_cast<std::uint32_t>(m_CullMode);
  if (m_CullMode > 7 || m_CullMode < 0) return 1;
  Vector4 c = m_Sphere.centre;
  c.w = 1.0f;
  Vector4 w, v;
  // The sphere's centre goes from model to world space by the root matrix and on to view space by
  // the camera. The radius is used as stored, so a scale in the root matrix does not enlarge the
  // sphere.
  MatApply(w, *m_RootMatrix, c);
  MatApply(v, camera->WorldView(), w);
  const float r = m_Sphere.radius;
  auto setFog = [](int on) { HiPMicro_SetFog(HiGView_FogNear(), HiGView_FogFar(), on); };
  switch (m_CullMode) {
    case 1: {
      m_HrchyArgs.cull = 0;
      // The strictest mode: a sphere that gets less than result 2 from either test is not drawn at
      // all.
      const bool drawn = camera->TestSphere(v, r) == 2 && camera->TestGuardBand(v, r) == 2;
      setFog(0);
      return drawn;
    }
    case 2:
      setFog(1);
      return 1;
    case 3: {
      m_HrchyArgs.cull = 0;
      if (camera->TestSphere(v, r) == 0) return 0;
      // The model is drawn either way once the sphere test passes; the guard band test just picks
      // the last argument of the fog call, 0 at result 2 and 1 otherwise.
      setFog(camera->TestGuardBand(v, r) == 2 ? 0 : 1);
      return 1;
    }
    case 5:
      // Modes 5 and 7 leave finer culling to the hierarchy plug-in through this flag. Mode 7
      // differs in keeping the fog state that was set before.
      m_HrchyArgs.cull = 1;
      setFog(0);
      return camera->TestSphere(v, r) != 0;
    case 7:
      m_HrchyArgs.cull = 1;
      return camera->TestSphere(v, r) != 0;
    case 0:
      setFog(0);
      return 1;
    // Modes 4 and 6 draw without a test and change neither the fog nor the hierarchy's flag.
    default:
      return 1;
  }
}

void CPlugObj::ApplyDrawingState() {
  HiDmaPacket packet;
  HiDma_Begin(&packet);
  HiGPlugBlock* shape = GetFirstShapePlug();
  Run(HiGGetPlugOps(shape).shape.applyDrawingState, shape, &packet);
  HiDma_End(&packet);
}

// Runs just the first plug of a kind, with the same check as CallKind: a plug without a work
// record is passed over.
void CPlugObj::CallFirst(int kind, int code) {
  PlugObjEntry* e = m_Kinds[kind - 1];
  if (e == nullptr) return;
  if (HiGPlugFunc f = HiGGetPlugFunc(PlugOf(e)))
    if (PlugOf(e)->work != 0) f(PlugOf(e), code);
}

// Sets up everything that clones share: the pose, the drawing state, the micro program and the
// textures. The shape plug itself is not run, since drawing is left to each clone.
void CPlugObj::RunCloneBaseSteps() {
  UpdateMotion();
  ApplyDrawingState();
  CallFirst(PLUG_MICRO, HIG_PROCESS_PRE_CALC);
  CallFirst(PLUG_HRCHY, HIG_PROCESS_PRE_CALC);
  CallFirst(PLUG_MICRO, HIG_PROCESS_POST_CALC);
  CallFirst(PLUG_TIM2, HIG_PROCESS_POST_CALC);
}

void CPlugObj::RunCloneBaseStepsWith(std::int32_t id) {
  UpdateMotion();
  // The other program applies to these steps alone; the object's own id comes back at the end.
  // Unlike RunCloneBaseSteps, this leaves the drawing state to the caller.
  const std::int32_t kept = m_MicroArgs.id;
  m_MicroArgs.id = id;
  CallFirst(PLUG_MICRO, HIG_PROCESS_PRE_CALC);
  CallFirst(PLUG_HRCHY, HIG_PROCESS_PRE_CALC);
  CallFirst(PLUG_MICRO, HIG_PROCESS_POST_CALC);
  CallFirst(PLUG_TIM2, HIG_PROCESS_POST_CALC);
  m_MicroArgs.id = kept;
}

void CPlugObj::Render() {
  // 0 is an ordinary model, 1 a base that draws through its clones, and 2 a clone that draws
  // itself. CreateClone accepts bases of mode 1 and sets mode 2 on the clone.
  switch (m_ShapeArgs.objectMode) {
    case 0:
      m_Visible = static_cast<std::uint8_t>(Cull());
      if (m_Enabled && m_Visible) {
        Process(HIG_PROCESS_PRE_CALC);
        Process(HIG_PROCESS_POST_CALC);
      }
      break;
    case 1:
      // The base sets up the drawing once; each clone then draws its shared packet with its matrices.
      RunCloneBaseSteps();
      for (CLinkNode* n = m_Clones.GetHead(); n; n = n->next) {
        auto* clone = static_cast<CPlugObj*>(n);
        clone->m_Visible = static_cast<std::uint8_t>(clone->Cull());
        if (!clone->m_Enabled || !clone->m_Visible) continue;
        // The matrices must be in the clone's copy before its plugs run, since the drawing step
        // reads them from there.
        clone->ApplyCloneMatrices();
        clone->Process(HIG_PROCESS_PRE_CALC);
        clone->Process(HIG_PROCESS_POST_CALC);
      }
      break;
    case 2:
      m_Visible = static_cast<std::uint8_t>(Cull());
      if (m_Enabled && m_Visible && m_CloneBase) {
        // A clone rendered by itself cannot count on its base having run this frame, so it runs
        // the base's steps first. The hook comes after them, so that what it changes is not
        // overwritten by the base.
        m_CloneBase->RunCloneBaseSteps();
        if (m_CloneHook) m_CloneHook->BeforeDraw();
        ApplyCloneMatrices();
        Process(HIG_PROCESS_PRE_CALC);
        Process(HIG_PROCESS_POST_CALC);
      }
      break;
    default:
      break;
  }
  // Cull places the sphere with the animated root matrix. If the motion stopped while the model
  // was out of view, the sphere would stay there and the model could not come back.
  if (m_Visible == 0 && m_RootFromAnime) UpdateMotion();
}

std::int32_t CPlugObj::SetMicro(std::int32_t id) {
  // Ids are held within 0 to 18, and the one really set is returned: -3 gives 0 and 25 gives 18.
  m_MicroArgs.id = id < 0 ? 0 : std::min(id, 18);
  return m_MicroArgs.id;
}

void CPlugObj::SetTim2Mode(std::uint8_t b) {
  // Mode 1 is left alone. Otherwise a non-zero argument selects mode 0 and zero selects mode 2.
  if (m_Tim2Args.mode != 1) m_Tim2Args.mode = b ? 0 : 2;
}

const Matrix4* CPlugObj::GetRootMatrix() const {
  return static_cast<const Matrix4*>(addr32::FromAddr(m_HrchyArgs.rootMatrix));
}

void CPlugObj::SetRootMatrix(const Matrix4* m) {
  m_HrchyArgs.rootMatrix = Addr(m);
  // Null changes what the hierarchy reads but leaves the culling matrix, which Cull uses without a
  // check. The matrix is kept by address, so it must outlive its use here.
  if (m) m_RootMatrix = m;
}

void CPlugObj::SetBasePath(const char* path) {
  // Names are put directly behind this text, so a folder needs its closing slash. Null empties the
  // path, and a text longer than the buffer is cut.
  std::snprintf(m_BasePath, sizeof m_BasePath, "%s", path ? path : "");
}

void CPlugObj::GetBoundingSphere(Vector4* centre, float* radius) const {
  if (centre) *centre = m_Sphere.centre;
  if (radius) *radius = m_Sphere.radius;
}

std::int32_t CPlugObj::GetMinPriority() {
  // A clone answers with its base's shapes. Without any shape plug the result is the largest
  // integer, so it loses every comparison for the minimum.
  CPlugObj* top = m_CloneBase ? m_CloneBase : this;
  std::int32_t p = 0x7FFFFFFF;
  for (PlugObjEntry* e = top->m_Kinds[PLUG_SHAPE - 1]; e; e = e->next)
    p = std::min(p, Ask(OpsOf(e).shape.minPriority, 0x7FFFFFFF, PlugOf(e)));
  return p;
}

HiGPlugBlock* CPlugObj::GetFirstShapePlug() {
  return m_Kinds[PLUG_SHAPE - 1] ? PlugOf(m_Kinds[PLUG_SHAPE - 1]) : nullptr;
}
HiGPlugBlock* CPlugObj::GetFirstHrchyPlug() {
  if (m_Kinds[PLUG_HRCHY - 1]) return PlugOf(m_Kinds[PLUG_HRCHY - 1]);
  // A clone has no hierarchy of its own unless one was loaded, so its base's is used.
  return m_CloneBase ? m_CloneBase->GetFirstHrchyPlug() : nullptr;
}
HiGPlugBlock* CPlugObj::GetFirstMicroPlug() {
  return m_Kinds[PLUG_MICRO - 1] ? PlugOf(m_Kinds[PLUG_MICRO - 1]) : nullptr;
}
HiGPlugBlock* CPlugObj::GetFirstTim2Plug() {
  return m_Kinds[PLUG_TIM2 - 1] ? PlugOf(m_Kinds[PLUG_TIM2 - 1]) : nullptr;
}
HiGPlugBlock* CPlugObj::GetFirstAnimePlug() {
  return m_Kinds[PLUG_ANIME - 1] ? PlugOf(m_Kinds[PLUG_ANIME - 1]) : nullptr;
}

std::uint32_t CPlugObj::GetAnimeMaxFrame() { return MaxLength(m_Kinds[PLUG_ANIME - 1]); }

std::uint32_t CPlugObj::GetUvAnimeMaxFrame() { return MaxLength(m_Kinds[PLUG_UVANIME - 1]); }

std::uint32_t CPlugObj::GetShowAnimeMaxFrame() { return MaxLength(m_Kinds[PLUG_SHOWANIME - 1]); }

std::uint32_t CPlugObj::GetMorphMaxFrame() { return MaxLength(m_Kinds[PLUG_MORPH - 1]); }

void CPlugObj::RebindMorphs() {
  for (PlugObjEntry* e = m_Kinds[PLUG_MORPH - 1]; e; e = e->next)
    if (PlugOf(e)->work) Run(OpsOf(e).morph.rebind, PlugOf(e));
}

void CPlugObj::ResetMorphs() {
  for (PlugObjEntry* e = m_Kinds[PLUG_MORPH - 1]; e; e = e->next)
    if (PlugOf(e)->work) Run(OpsOf(e).morph.reset, PlugOf(e));
}

int CPlugObj::GetShapeCount() {
  int n = 0;
  for (PlugObjEntry* e = m_Kinds[PLUG_SHAPE - 1]; e; e = e->next)
    n += Ask(OpsOf(e).shape.shapeCount, 0, PlugOf(e));
  return n;
}
void* CPlugObj::GetShape(int i) {
  // The index counts within the first shape plug, whereas GetShapeCount adds up all of them. An
  // index from a model with several shape plugs must not be passed on unchecked.
  HiGPlugBlock* plug = GetFirstShapePlug();
  return Ask(HiGGetPlugOps(plug).shape.shape, nullptr, plug, i);
}
bool CPlugObj::HasShapeFlags2() {
  for (PlugObjEntry* e = m_Kinds[PLUG_SHAPE - 1]; e; e = e->next)
    if (Ask(OpsOf(e).shape.flags2, 0, PlugOf(e))) return true;
  return false;
}
void CPlugObj::SetShapeDepthTest(std::uint8_t v) {
  for (PlugObjEntry* e = m_Kinds[PLUG_SHAPE - 1]; e; e = e->next)
    Run(OpsOf(e).shape.setDepthTest, PlugOf(e), v);
}
void CPlugObj::SetShapeDepthWrite(std::uint8_t v) {
  for (PlugObjEntry* e = m_Kinds[PLUG_SHAPE - 1]; e; e = e->next)
    Run(OpsOf(e).shape.setDepthWrite, PlugOf(e), v);
}
void CPlugObj::FindShape(const char* name, bool on) {
  char full[96];
  // Shapes are stored with this prefix, so callers pass the bare name: "arm" looks for
  // "shape_arm". The search ends at the first plug that reports a match.
  std::snprintf(full, sizeof full, "shape_%s", name);
  for (PlugObjEntry* e = m_Kinds[PLUG_SHAPE - 1]; e; e = e->next)
    if (Ask(OpsOf(e).shape.showShape, false, PlugOf(e), full, on)) return;
}
HiPHrchyNode* CPlugObj::FindHrchyNode(const char* name) {
  for (PlugObjEntry* e = m_Kinds[PLUG_HRCHY - 1]; e; e = e->next)
    if (HiPHrchyNode* n = Ask(OpsOf(e).hrchy.findNode, nullptr, PlugOf(e), name)) return n;
  return nullptr;
}
HiPBaseMatrixRecord* CPlugObj::FindHrchyMatrix(const char* name) {
  for (PlugObjEntry* e = m_Kinds[PLUG_HRCHY - 1]; e; e = e->next)
    if (HiPBaseMatrixRecord* r = Ask(OpsOf(e).hrchy.findRecord, nullptr, PlugOf(e), name)) return r;
  return nullptr;
}

// The union of the boxes of all hierarchy plugs. Without any, the caller gets the inverted
// starting box, with min above max, and has to test for that. The w components of the results are
// left as they were.
void CPlugObj::GetHrchyBounds(Vector4* min, Vector4* max) {
  Vector4 lo{3.4028235e38f, 3.4028235e38f, 3.4028235e38f, 1.0f};
  Vector4 hi{-3.4028235e38f, -3.4028235e38f, -3.4028235e38f, 1.0f};
  for (PlugObjEntry* e = m_Kinds[PLUG_HRCHY - 1]; e; e = e->next) {
    Vector4 b[2] = {kEmptyMin, kEmptyMax};
    Run(OpsOf(e).hrchy.bounds, PlugOf(e), b, true);
    lo = {std::min(lo.x, b[0].x), std::min(lo.y, b[0].y), std::min(lo.z, b[0].z), lo.w};
    hi = {std::max(hi.x, b[1].x), std::max(hi.y, b[1].y), std::max(hi.z, b[1].z), hi.w};
  }
  if (min) min->x = lo.x, min->y = lo.y, min->z = lo.z;
  if (max) max->x = hi.x, max->y = hi.y, max->z = hi.z;
}

void CPlugObj::ComputeBoundingSphere(bool modelSpace) {
  // A clone without a hierarchy of its own measures its base's.
  CPlugObj* src = m_Kinds[PLUG_HRCHY - 1] || !m_CloneBase ? this : m_CloneBase;
  Vector4 lo{3.4028235e38f, 3.4028235e38f, 3.4028235e38f, 1.0f};
  Vector4 hi{-3.4028235e38f, -3.4028235e38f, -3.4028235e38f, 1.0f};
  bool any = false;
  for (PlugObjEntry* e = src->m_Kinds[PLUG_HRCHY - 1]; e; e = e->next) {
    if (PlugOf(e)->work == 0) continue;
    Vector4 b[2] = {kEmptyMin, kEmptyMax};
    Run(OpsOf(e).hrchy.bounds, PlugOf(e), b, !modelSpace);
    // Still inverted, so the plug found nothing to measure; merging it is pointless, and any must
    // stay false.
    if (b[0].x > b[1].x) continue;
    any = true;
    lo = {std::min(lo.x, b[0].x), std::min(lo.y, b[0].y), std::min(lo.z, b[0].z), 1.0f};
    hi = {std::max(hi.x, b[1].x), std::max(hi.y, b[1].y), std::max(hi.z, b[1].z), 1.0f};
  }
  // With nothing measured, the earlier sphere stays as it was.
  if (!any) return;
  // The centre is taken before the corners go through the world matrix, because Cull applies the
  // root matrix to it later.
  m_Sphere.centre = {(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2, 1.0f};
  if (!modelSpace) {
    Vector4 a, b;
    // The corners go through the world matrix so that its scale enters the radius; rotation and
    // translation do not change the distance between them.
    MatApply(a, m_World, lo);
    MatApply(b, m_World, hi);
    lo = a, hi = b;
  }
  const float dx = hi.x - lo.x, dy = hi.y - lo.y, dz = hi.z - lo.z;
  // Half the box's diagonal: a box of 2 x 4 x 4 has a diagonal of 6 and so a radius of 3.
  m_Sphere.radius = std::sqrt(dx * dx + dy * dy + dz * dz) / 2;
}

bool CPlugObj::LoadTexture(const char* path) {
  std::uint32_t size = 0;
  void* data = ReadWhole(path, &size);
  if (data == nullptr) {
    HiErrorPrintf("テクスチャ読み込み失敗 %s", path);
    return false;
  }
  AddTexture(data, path, true, size);
  return true;
}

void CPlugObj::AddTexture(void* data, const char* path, bool owned, std::uint32_t size) {
  PlugObjEntry* e = TakeEntry();
  if (e == nullptr) return;
  e->data = data;
  e->owned = owned;
  e->size = size;
  e->path = CopyText(path);
  e->name = CopyText(FileName(path));
  Append(m_TextureList, e);
  // The texture plugs are disturbed just when one of them uses this name. Otherwise the texture
  // waits in the list until a model that needs it is loaded.
  bool named = false;
  for (PlugObjEntry* p = m_Kinds[PLUG_TIM2 - 1]; p && !named; p = p->next) {
    const HiGPlugOps::Tim2& tim2 = OpsOf(p).tim2;
    for (int i = 0; i < Ask(tim2.entryCount, 0, PlugOf(p)); ++i) {
      const char* n = Ask(tim2.entryName, nullptr, PlugOf(p), i);
      named = named || (n && std::strcmp(n, e->name) == 0);
    }
  }
  if (!named) return;
  // Every texture plug is refreshed before any image changes; afterwards, just the plugs that
  // received an image are reloaded.
  for (PlugObjEntry* p = m_Kinds[PLUG_TIM2 - 1]; p; p = p->next) Run(OpsOf(p).tim2.refresh, PlugOf(p));
  for (PlugObjEntry* p = m_Kinds[PLUG_TIM2 - 1]; p; p = p->next) {
    const HiGPlugOps::Tim2& tim2 = OpsOf(p).tim2;
    bool got = false;
    for (int i = 0; i < Ask(tim2.entryCount, 0, PlugOf(p)); ++i) {
      const char* n = Ask(tim2.entryName, nullptr, PlugOf(p), i);
      // The first entry of that name wins and new ones go to the end, so an older texture of the
      // same name must be removed before its replacement can take effect.
      for (PlugObjEntry* t = m_TextureList; n && t; t = t->next)
        if (t->name && std::strcmp(t->name, n) == 0) {
          Run(tim2.setImage, PlugOf(p), i, t->data, t->size);
          got = true;
          break;
        }
    }
    if (got) Run(tim2.reload, PlugOf(p));
  }
}

void CPlugObj::RemoveTexture(const char* path) {
  const char* name = FileName(path);
  for (PlugObjEntry* t = m_TextureList; t;) {
    // Fetched before the entry is returned, since that wipes its links. The loop goes on, so all
    // textures with this file name are removed.
    PlugObjEntry* next = t->next;
    if (t->name && std::strcmp(t->name, name) == 0) {
      if (t->owned && t->data) HiMemFree(t->data);
      FreeText(t->name);
      FreeText(t->path);
      ReturnEntry(t);
    }
    t = next;
  }
}

// Takes one image out with the plugs made from it. The plugs must end before the image is freed,
// because their blocks lie inside it; returning a plug's entry also takes it out of its kind's
// list.
void CPlugObj::RemoveEntry(PlugObjEntry* d) {
  for (PlugObjEntry* r = d->subHead; r;) {
    PlugObjEntry* next = r->next;
    auto* pe = static_cast<PlugObjEntry*>(r->data);
    // A texture plug's GS memory goes with it, as in Release.
    g_GsMemoryMgr.FreeByOwner(static_cast<int>(addr32::ToAddr(PlugOf(pe))));
    HiGCallPlugTree(PlugOf(pe), HIG_PROCESS_END);
    ReturnEntry(pe);
    ReturnEntry(r);
    r = next;
  }
  FreeText(d->name);
  FreeText(d->path);
  if (d->owned && d->data) {
    // The parser must forget the image before its memory is reused, or a new image at the same
    // address could pass as already parsed.
    HiGForgetData(d->data);
    HiMemFree(d->data);
  }
  ReturnEntry(d);
}

void CPlugObj::RemoveDataById(std::uint8_t id) {
  for (PlugObjEntry* d = m_DataList; d; d = d->next)
    if (d->id == id) return RemoveEntry(d);
}

void CPlugObj::RemoveData(const char* name) {
  // The named entry itself: parts of one model share an id, so the id would find another part.
  for (PlugObjEntry* d = m_DataList; d; d = d->next)
    if (d->name && name && std::strcmp(d->name, name) == 0) return RemoveEntry(d);
}

// Frees the images and texts, then the pool that holds every entry. All list heads must be cleared
// along with it, since their entries were in those blocks. Plugs have to be ended before this.
void CPlugObj::FreeData() {
  for (PlugObjEntry* lists[2] = {m_DataList, m_TextureList}; PlugObjEntry * head : lists)
    for (PlugObjEntry* d = head; d; d = d->next) {
      FreeText(d->name);
      FreeText(d->path);
      if (d->owned && d->data) {
        // Textures are not registered with the parser, so just the model images are forgotten.
        if (head == m_DataList) HiGForgetData(d->data);
        HiMemFree(d->data);
      }
    }
  for (int i = 0; i <= m_BlockCount; ++i) delete[] m_Blocks[i];
  std::memset(m_Blocks, 0, sizeof m_Blocks);
  m_BlockCount = -1;
  m_FreeEntries = nullptr;
  m_DataList = nullptr;
  for (auto& k : m_Kinds) k = nullptr;
  m_TextureList = nullptr;
}

void CPlugObj::Release() {
  // With an empty texture list, the images in the plugs are those that were read for this model.
  // Otherwise they may belong to list entries, which FreeData frees, and freeing them here as well
  // would free them twice.
  if (m_TextureList == nullptr) {
    for (PlugObjEntry* p = m_Kinds[PLUG_TIM2 - 1]; p; p = p->next) {
      const HiGPlugOps::Tim2& tim2 = OpsOf(p).tim2;
      for (int i = 0; i < Ask(tim2.entryCount, 0, PlugOf(p)); ++i) {
        // Images read by name for this model are its own blocks.
        if (void* image = Ask(tim2.image, nullptr, PlugOf(p), i)) {
          // Cleared before the block is freed, so that the plugs' end step below does not find a
          // dangling image.
          Run(tim2.setImage, PlugOf(p), i, nullptr, 0u);
          HiMemFree(image);
        }
        Run(tim2.freeClutAnime, PlugOf(p), i);
      }
    }
  }
  // The GS memory the texture plugs took goes with them, in every upload mode: blocks locked in
  // mode 0 would otherwise stay taken for good, under an owner tag a later plug may reuse.
  for (PlugObjEntry* p = m_Kinds[PLUG_TIM2 - 1]; p; p = p->next)
    g_GsMemoryMgr.FreeByOwner(static_cast<int>(addr32::ToAddr(PlugOf(p))));
  // The plugs end while their images, argument records and clone blocks are still in memory;
  // everything after this line takes those away.
  Process(HIG_PROCESS_END);
  LeaveCloneBase();
  // The operations are looked up through the clone's plug block, so this must come before that
  // block is freed.
  const HiGPlugOps::Shape& cloneShape = HiGGetPlugOps(static_cast<HiGPlugBlock*>(m_ClonePlug)).shape;
  if (m_ClonePlug) HiMemFree(m_ClonePlug);
  for (void*& block : m_CloneData) {
    if (block == nullptr) continue;
    Run(cloneShape.forgetCopy, block);
    HiMemFree(block);
    block = nullptr;
  }
  m_ClonePlug = nullptr;
  m_CloneHook = nullptr;
  FreeData();
}

// Loads a file into the caller's buffer, which stays the caller's and must outlive the model.
// Returns 0 when the file cannot be read and otherwise its size, even when it did not fit: a
// result above capacity means that nothing was attached.
std::uint32_t CPlugObj::LoadInto(const char* path, void* buffer, std::uint32_t capacity, const char* name,
                                 std::uint8_t id) {
  std::uint32_t size = 0;
  void* block = ReadWhole(path, &size);
  if (block == nullptr) {
    HiErrorPrintf("ファイル読み込み失敗 %s", path);
    return 0;
  }
  if (size <= capacity && buffer != nullptr) {
    std::memcpy(buffer, block, size);
    Process(HIG_PROCESS_RELOAD);
    Attach(buffer, name, false, id, size);
  } else {
    HiErrorPrintf("格納メモリサイズが足りません %s", path);
  }
  HiMemFree(block);
  return size;
}

void CPlugObj::RefreshTextures() {
  // Two passes, so that every texture plug has been refreshed before the first one is reloaded.
  for (PlugObjEntry* p = m_Kinds[PLUG_TIM2 - 1]; p; p = p->next) Run(OpsOf(p).tim2.refresh, PlugOf(p));
  for (PlugObjEntry* p = m_Kinds[PLUG_TIM2 - 1]; p; p = p->next) Run(OpsOf(p).tim2.reload, PlugOf(p));
}

bool CPlugObj::ReloadKeepTextures(const char* path, const char* name, std::uint8_t id, std::uint8_t keep) {
  if (keep) RefreshTextures();
  const bool loaded = Reload(path, name, id);
  // Done after the load, so that the morphs are bound again with the new image's plugs in the
  // lists.
  RebindMorphs();
  return loaded;
}

void CPlugObj::ReloadAttachKeepTextures(void* image, const char* name, bool owned, std::uint8_t id,
                                        std::uint8_t keep, std::uint32_t size) {
  if (keep) RefreshTextures();
  ReloadAttach(image, name, owned, id, size);
  RebindMorphs();
}

std::uint32_t CPlugObj::LoadIntoKeepTextures(const char* path, void* buffer, std::uint32_t capacity,
                                             const char* name, std::uint8_t id, std::uint8_t keep) {
  if (keep) RefreshTextures();
  const std::uint32_t size = LoadInto(path, buffer, capacity, name, id);
  RebindMorphs();
  return size;
}

void CPlugObj::ReleaseTextures() {
  // The plugs give up their data and are refreshed before the unlocked GS memory is freed for
  // others.
  Process(HIG_PROCESS_RELOAD);
  RefreshTextures();
  g_GsMemoryMgr.FreeUnlocked(false);
}

// Texture entries counted through the texture plugs in list order.
HiGPlugBlock* CPlugObj::TextureAt(int& i) {
  if (i < 0) return nullptr;
  for (PlugObjEntry* p = m_Kinds[PLUG_TIM2 - 1]; p; p = p->next) {
    const int n = std::max(Ask(OpsOf(p).tim2.entryCount, 0, PlugOf(p)), 0);
    if (i < n) return PlugOf(p);
    // Reduces i to an index within the plug that is returned, which is why it is passed by
    // reference. With plugs of 3 and 5 textures, index 4 gives the second plug and leaves i at 1.
    i -= n;
  }
  return nullptr;
}

int CPlugObj::GetTextureCount() {
  int n = 0;
  for (PlugObjEntry* p = m_Kinds[PLUG_TIM2 - 1]; p; p = p->next)
    n += std::max(Ask(OpsOf(p).tim2.entryCount, 0, PlugOf(p)), 0);
  return n;
}
void* CPlugObj::GetTexture(int i) {
  HiGPlugBlock* plug = TextureAt(i);
  // i now counts within this plug, since TextureAt has changed it. An index out of range gives
  // null.
  return plug ? Ask(HiGGetPlugOps(plug).tim2.image, nullptr, plug, i) : nullptr;
}
void CPlugObj::SetTexture(int i, void* data, std::uint32_t size) {
  if (HiGPlugBlock* plug = TextureAt(i)) Run(HiGGetPlugOps(plug).tim2.setImage, plug, i, data, size);
}
const char* CPlugObj::GetTextureName(int i) {
  HiGPlugBlock* plug = TextureAt(i);
  return plug ? Ask(HiGGetPlugOps(plug).tim2.entryName, nullptr, plug, i) : nullptr;
}

HiGPlugBlock* CPlugObj::GetCameraPlug() {
  return m_Kinds[PLUG_CAMERA - 1] ? PlugOf(m_Kinds[PLUG_CAMERA - 1]) : nullptr;
}
// True says that a camera plug exists; without the matrix operation, out is left as it was.
bool CPlugObj::GetCameraMatrix(Matrix4* out) {
  HiGPlugBlock* plug = GetCameraPlug();
  if (plug == nullptr || out == nullptr) return false;
  Run(HiGGetPlugOps(plug).camera.viewMatrix, plug, *out);
  return true;
}
bool CPlugObj::GetCameraVector(Vector4* out) {
  HiGPlugBlock* plug = GetCameraPlug();
  if (plug == nullptr || out == nullptr) return false;
  Run(HiGGetPlugOps(plug).camera.eye, plug, *out);
  return true;
}
bool CPlugObj::GetCameraParams(float* a, float* b, float* c, float* d) {
  HiGPlugBlock* plug = GetCameraPlug();
  if (plug == nullptr) return false;
  // Starts at zero so that values the plug-in does not supply come back as 0. Callers may pass
  // null for those they do not want.
  float v[4] = {};
  Run(HiGGetPlugOps(plug).camera.params, plug, &v[0], &v[1], &v[2], &v[3]);
  if (a) *a = v[0];
  if (b) *b = v[1];
  if (c) *c = v[2];
  if (d) *d = v[3];
  return true;
}
int CPlugObj::GetCameraIndex(const char* name) {
  HiGPlugBlock* plug = GetCameraPlug();
  return plug && name ? Ask(HiGGetPlugOps(plug).camera.findByName, -1, plug, name) : -1;
}
int CPlugObj::GetCameraCount() {
  HiGPlugBlock* plug = GetCameraPlug();
  // A missing operation answers -1, which is reported as no cameras.
  return plug ? std::max(Ask(HiGGetPlugOps(plug).camera.count, -1, plug), 0) : 0;
}
std::uint32_t CPlugObj::GetCameraMaxFrame() { return MaxLength(m_Kinds[PLUG_CAMERA - 1]); }
std::uint32_t CPlugObj::GetCameraMaxFrameAll() {
  return MaxLength(m_Kinds[PLUG_CAMERA - 1], [](const HiGPlugOps& ops) { return ops.camera.lengthAll; });
}

bool CPlugObj::GetHrchyNodeBox(Vector4* out, const char* name, bool exact) {
  if (out == nullptr) return false;
  for (PlugObjEntry* e = m_Kinds[PLUG_HRCHY - 1]; e; e = e->next)
    if (Ask(OpsOf(e).hrchy.nodeWorldBox, false, PlugOf(e), name, exact, out)) return true;
  return false;
}

// Leaves its result in m_Bounds. The motion update runs with a unit world matrix, so the
// hierarchy's records stay in model space until the next update.
void CPlugObj::GetScaledBounds(const Vector4& scale) {
  m_Bounds[0] = {3.4028235e38f, 3.4028235e38f, 3.4028235e38f, 1.0f};
  m_Bounds[1] = {-3.4028235e38f, -3.4028235e38f, -3.4028235e38f, 1.0f};
  // The records are placed in model space: the world matrix is left out of this one update.
  const Matrix4 world = m_World;
  // Cleared in place rather than swapped, because the hierarchy reads m_World by its address. The
  // saved value must be back before anything is drawn.
  MatUnit(m_World);
  UpdateMotion();
  m_World = world;
  CPlugObj* src = m_Kinds[PLUG_HRCHY - 1] || !m_CloneBase ? this : m_CloneBase;
  for (PlugObjEntry* e = src->m_Kinds[PLUG_HRCHY - 1]; e; e = e->next) {
    Vector4 b[2] = {kEmptyMin, kEmptyMax};
    Run(OpsOf(e).hrchy.recordBounds, PlugOf(e), b);
    m_Bounds[0] = {std::min(m_Bounds[0].x, b[0].x), std::min(m_Bounds[0].y, b[0].y),
                   std::min(m_Bounds[0].z, b[0].z), m_Bounds[0].w};
    m_Bounds[1] = {std::max(m_Bounds[1].x, b[1].x), std::max(m_Bounds[1].y, b[1].y),
                   std::max(m_Bounds[1].z, b[1].z), m_Bounds[1].w};
  }
  const float s[3] = {scale.x, scale.y, scale.z};
  float* lo[3] = {&m_Bounds[0].x, &m_Bounds[0].y, &m_Bounds[0].z};
  float* hi[3] = {&m_Bounds[1].x, &m_Bounds[1].y, &m_Bounds[1].z};
  for (int k = 0; k < 3; ++k) {
    // Each axis is scaled about the middle of the box, so the box grows in place: -1 to 3 with
    // scale 2 has its middle at 1 and becomes -3 to 5.
    const float c = (*hi[k] + *lo[k]) / 2;
    *hi[k] = (*hi[k] - c) * s[k] + c;
    *lo[k] = (*lo[k] - c) * s[k] + c;
  }
}

void CPlugObj::SetAnimeTarget(void* record) {
  for (PlugObjEntry* e = m_Kinds[PLUG_ANIME - 1]; e; e = e->next)
    Run(OpsOf(e).anime.setTarget, PlugOf(e), record);
}

// The object is kept by pointer and not owned. It is rendered in this model's first calculation
// step, after the hierarchy has moved and before the skin, and must be taken off with
// ClearAttached before it is deleted.
void CPlugObj::AddDummyIK(CPlugObj* object) {
  PlugObjEntry* e = TakeEntry();
  if (e == nullptr) return;
  e->data = object;
  e->label = "DUMMY_IK";
  Append(m_Kinds[PLUG_ATTACHED - 1], e);
}

void CPlugObj::ClearAttached() {
  while (m_Kinds[PLUG_ATTACHED - 1]) ReturnEntry(m_Kinds[PLUG_ATTACHED - 1]);
}

void CPlugObj::ResetVertices() {
  for (PlugObjEntry* e = m_Kinds[PLUG_SHAPE - 1]; e; e = e->next)
    Run(OpsOf(e).shape.resetVertices, PlugOf(e));
  // Morphs change the vertices, so their state is reset together with them.
  ResetMorphs();
}

void CPlugObj::UpdateTextureLod(float fov, float width, float height) {
  // The shape plug-in lists its textured geometries; the level of detail is the drawing context's.
  constexpr int kMaxGeometries = 256;
  // One array serves all shape plugs in turn, so the limit of 256 geometries applies to each plug
  // and not to the whole model.
  std::vector<HiPLodGeometry> geometries(kMaxGeometries);
  // Going through int drops any fraction, so the frame size is in whole pixels.
  const float w = static_cast<float>(static_cast<int>(width));
  const float h = static_cast<float>(static_cast<int>(height));
  for (PlugObjEntry* e = m_Kinds[PLUG_SHAPE - 1]; e; e = e->next) {
    const int n = Ask(OpsOf(e).shape.lodGeometries, 0, PlugOf(e), geometries.data(), kMaxGeometries);
    HiPMicro_UpdateTextureLodOf(geometries.data(), n, fov, w, h);
  }
}

void CPlugObj::ApplyMatrixToShapes() {
  // A clone multiplies its base's matrices by its own world matrix and keeps the result in its own
  // copy. The source is untouched, so each clone of a frame starts from the same pose.
  HiGPlugBlock* source = m_CloneBase ? m_CloneBase->GetFirstShapePlug() : nullptr;
  for (PlugObjEntry* e = m_Kinds[PLUG_SHAPE - 1]; e; e = e->next)
    Run(OpsOf(e).shape.mulBaseMatrices, PlugOf(e), source ? source : PlugOf(e), m_World);
}

void CPlugObj::ApplyCloneMatrices() { ApplyMatrixToShapes(); }

void CPlugObj::LeaveCloneBase() {
  // Clones draw with their base's packets: once it goes they can no longer draw.
  while (CLinkNode* n = m_Clones.GetHead()) {
    m_Clones.Remove(n);
    auto* clone = static_cast<CPlugObj*>(n);
    clone->m_CloneBase = nullptr;
    clone->m_Enabled = 0;
  }
  if (m_CloneBase != nullptr) {
    // A clone with a hook was already taken out of the base's list by DetachClone, so removing it
    // again would act on a node that is in no list.
    if (m_CloneHook == nullptr) m_CloneBase->m_Clones.Remove(this);
    m_CloneBase = nullptr;
  }
}

// A hook takes the clone out of its base's list, so the base no longer draws it and it must be
// rendered by itself. Null puts it back at the end of the list. Asking for the state it is already
// in does nothing.
void CPlugObj::DetachClone(CPlugObjCloneHook* hook) {
  if (m_CloneBase == nullptr) return;
  if (hook != nullptr && m_CloneHook == nullptr) {
    m_CloneBase->m_Clones.Remove(this);
    m_CloneHook = hook;
  } else if (hook == nullptr && m_CloneHook != nullptr) {
    m_CloneBase->m_Clones.InsertAfter(m_CloneBase->m_Clones.GetTail(), this);
    m_CloneHook = nullptr;
  }
}

// Builds a shape plug block by hand from copies of the base's shapes and matrices, so that the
// plug-in can treat it like one from a file. Textures, hierarchy and animation stay with the base,
// which therefore has to outlive its drawing clones.
void CPlugObj::CreateClone(CPlugObj* base) {
  if (base == nullptr || base->m_ShapeArgs.objectMode != 1) {
    HiErrorPrintf("Clone ベースとして作成されていないモデルでクローンを作成しようとしました");
    return;
  }
  HiGPlugBlock* source = base->GetFirstShapePlug();
  const HiGPlugOps::Shape& ops = HiGGetPlugOps(source).shape;
  const std::uint32_t shapeSize = Ask(ops.copySize, 0, source);
  const std::uint32_t matrixSize = Ask(ops.baseMatricesSize, 0, source);
  auto* plug = static_cast<HiGPlugBlock*>(HiMemAlloc(5 * 16, __FILE__, __LINE__));
  auto* shapes =
      static_cast<std::uint8_t*>(shapeSize ? HiMemAlloc(shapeSize + 4, __FILE__, __LINE__) : nullptr);
  auto* matrices =
      static_cast<std::uint8_t*>(matrixSize ? HiMemAlloc(matrixSize + 1, __FILE__, __LINE__) : nullptr);
  // The pool entry is taken last, when all blocks exist, so entry alone tells whether everything
  // succeeded.
  PlugObjEntry* entry = plug && shapes && matrices ? TakeEntry() : nullptr;
  if (entry != nullptr) {
    std::memset(plug, 0, 5 * 16);
    const HiGType shapeData{HiGTypeWord0(HIG_KIND_SHAPE), HiGTypeWord1(1)};
    const HiGType shapeMatrices{HiGTypeWord0(HIG_KIND_SHAPE), HiGTypeWord1(2)};
    plug->type = shapeData;
    plug->rows = 5;
    HiGRef* refs = HiGPlugRefs(plug);
    refs[0] = {shapeData, Addr(shapes), 0};
    refs[1] = {shapeMatrices, Addr(matrices), 0};
    plug->dataRefs = 2;
    HiGRef* texEnv = nullptr;
    // The texture environment is not copied: the clone refers to the base's own. A base without
    // one leaves the block with two references.
    if (HiGFindBlockItem(source, &texEnv, 0x00020101, 0x01000002) == HIG_OK) refs[plug->dataRefs++] = *texEnv;
    Run(ops.copy, source, shapes);
    Run(ops.copyBaseMatrices, source, matrices);
    static const std::uint8_t kGuard[4] = {0xAF, 0xBF, 0xCF, 0xEF};
    // Guard bytes behind each copy, for which the extra 4 and 1 bytes were allocated above; the
    // copies themselves must not reach them.
    std::memcpy(shapes + shapeSize, kGuard, 4);
    matrices[matrixSize] = 0xAF;
    HiGFindPlugTableEntry(plug);
  }
  if (entry == nullptr || HiGGetPlugFunc(plug) == nullptr) {
    HiErrorPrintf("Clone モデルの作成に失敗しました");
    if (entry) ReturnEntry(entry);
    // A failure can come at any of the allocations, so each block is checked and freed by itself.
    // The plug-in forgets the shape copy before its memory goes.
    if (shapes) Run(ops.forgetCopy, shapes), HiMemFree(shapes);
    if (matrices) HiMemFree(matrices);
    if (plug) HiMemFree(plug);
    return;
  }
  // From here the object owns the three blocks, and Release frees them.
  m_ClonePlug = plug;
  m_CloneData[0] = shapes;
  m_CloneData[1] = matrices;
  entry->data = plug;
  entry->label = kPlugLabel;
  Append(m_Kinds[PLUG_SHAPE - 1], entry);
  // Mode and argument address must be set before the init call, because the shape plug-in finds
  // the mode through this record.
  m_ShapeArgs.objectMode = 2;
  plug->args = Addr(&m_ShapeArgs);
  HiGCallPlugTree(plug, HIG_PROCESS_INIT);
  if (plug->work == 0) ++m_FailedPlugs;
  // When the base is itself a clone, the new one joins the topmost base, so a clone's base is not
  // another clone.
  CPlugObj* top = base->m_CloneBase ? base->m_CloneBase : base;
  m_CloneBase = top;
  // The clone has no hierarchy to measure, so it takes over the base's sphere for its culling.
  m_Sphere.centre = top->m_Sphere.centre;
  m_Sphere.radius = top->m_Sphere.radius;
  top->m_Clones.InsertAfter(top->m_Clones.GetTail(), this);
}
