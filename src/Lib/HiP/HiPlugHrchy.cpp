// The hierarchy plug-in: binding (relocation with every offset checked against the data block, base
// matrices, links by name, pivots, the shared tree), node matrices, culling and the end.
#include "Lib/HiP/HiPlugHrchy.h"

#include <cstring>

#include "Lib/HiG/HiGView.h"
#include "Lib/HiG/HiMem.h"
#include "Lib/HiP/HiPHrchyWork.h"
#include "Lib/HiP/HiPlugCache.h"
#include "Lib/Utillty/HiError.h"
#include "Lib/Utillty/QuatToMatrix.h"

namespace {

// Builds a tree of nodes from one data block and computes a world and a normal matrix for the
// nodes it reaches, storing them in the base matrix records found by name. Binding checks,
// relocates, links by name and picks the root; each pre-calc call settles the root matrix, walks
// the tree and then culls if asked. With the cache mode on, the first plug bound becomes the
// shared one, and later plugs link their nodes into its tree and walk from its root. The end call
// cuts those nodes out again before the work record goes.
struct ErrorRow {
  const char* message;
  int result;
};
const ErrorRow kErrors[] = {
    {"HiP Hrchy : null pointer\n", HIG_INVALID_VALUE},
    {"HiP Hrchy : can't allocate memory from HiG Heap\n", HIG_NO_MEMORY},
    {"HiP Hrchy : plug stack is null\n", HIG_INVALID_DATA},
    {"HiP Hrchy : Not Version\n", HIG_INVALID_DATA},
};
int g_lastError = -1;

int HrchyError(int index) {
  // A message goes out only when the error differs from the previous one, so a plug failing every
  // frame prints once. g_lastError serves all hierarchy plugs together: errors 2, 2, 0, 2 print
  // three times.
  if (index != g_lastError) {
    g_lastError = index;
    HiGGetWorkArea()->lastError = kErrors[index].message;
    HiErrorPrintf("%s", kErrors[index].message);
  }
  return kErrors[index].result;
}

using Node = HiPHrchyNode;

std::uint8_t* HeadOf(void* payload) { return static_cast<std::uint8_t*>(payload) - sizeof(HiGDataBlock); }
std::uint32_t SizeOf(void* payload) { return reinterpret_cast<HiGDataBlock*>(HeadOf(payload))->rows * 16u; }

// --- Checks ----------------------------------------------------------------------------------------

// Offsets of one hierarchy block, as file offsets or (once relocated) addresses. Names must end
// inside the block and lie outside the node table, the only part of the block that is written after
// set-up (links here, translations, rotations and scales by the animation), so they stay intact.
class HrchyCheck {
 public:
  // base_ is computed from head_, so head_ must stay declared before it: members are initialised
  // in the order of declaration. tableEnd_ is 64 bits wide so that a huge count cannot wrap to a
  // small table.
  explicit HrchyCheck(HiPHrchyHeader* data)
      : head_(HeadOf(data)), size_(SizeOf(data)), base_(data->relocated ? addr32::ToAddr(head_) : 0) {
    tableEnd_ = 32 + std::uint64_t{sizeof(Node)} * data->count;
  }
  bool CountFits() const { return size_ >= 32 && tableEnd_ <= size_; }
  bool Span(std::uint32_t word, std::uint32_t bytes) const {
    const std::uint32_t offset = word - base_;
    return offset <= size_ && bytes <= size_ - offset && offset % 4 == 0;
  }
  bool Name(std::uint32_t word) const {
    const std::uint32_t offset = word - base_;
    if (offset < tableEnd_ || offset >= size_) return false;
    return std::memchr(head_ + offset, 0, size_ - offset) != nullptr;
  }

 private:
  std::uint8_t* head_;
  std::uint32_t size_;
  std::uint32_t base_;
  std::uint64_t tableEnd_;
};

bool CheckData(HiPHrchyHeader* data) {
  const HrchyCheck check(data);
  // Has to pass before the loop, which reads the node table up to count.
  if (!check.CountFits()) {
    HiErrorPrintf("HiP Hrchy : %u nodes do not fit the data block\n", data->count);
    return false;
  }
  for (std::uint32_t i = 0; i < data->count; ++i) {
    const Node& n = HiPHrchy_Nodes(data)[i];
    if (!check.Name(n.name) || !check.Name(n.shape) || !check.Name(n.parentName) || !check.Span(n.box, 32) ||
        !check.Span(n.worldBox, 32) || !check.Span(n.sphere, 16) || !check.Span(n.worldSphere, 16) ||
        !check.Span(n.link, 0)) {
      HiErrorPrintf("HiP Hrchy : node %u lies outside its data block\n", i);
      return false;
    }
  }
  return true;
}

// The eight words lie in the node itself and are not shared, so base can be added in place. It
// must happen once only, which the relocated flag records.
void Relocate(HiPHrchyHeader* data) {
  const std::uint32_t base = addr32::ToAddr(HeadOf(data));
  for (std::uint32_t i = 0; i < data->count; ++i) {
    Node& n = HiPHrchy_Nodes(data)[i];
    for (std::uint32_t* word :
         {&n.name, &n.shape, &n.parentName, &n.box, &n.worldBox, &n.sphere, &n.worldSphere, &n.link})
      *word += base;
  }
  data->relocated = 1;
}

// --- Linking ---------------------------------------------------------------------------------------

struct NodeSet {
  Node* nodes;
  std::uint32_t count;
};
NodeSet SetOf(HiPHrchyHeader* data) { return {HiPHrchy_Nodes(data), data->count}; }

bool Owns(const NodeSet& set, const Node* node) { return node >= set.nodes && node < set.nodes + set.count; }

bool SameName(std::uint32_t a, std::uint32_t b) {
  return std::strcmp(HiPHrchy_Text(a), HiPHrchy_Text(b)) == 0;
}

// Appends `node` at the end of the list that starts at *first, unless it is in that list already.
void Append(std::uint32_t* first, Node* node) {
  const std::uint32_t address = addr32::ToAddr(node);
  if (*first == 0) {
    *first = address;
    return;
  }
  Node* last = HiPHrchy_At(*first);
  // The cap ends the search on a list that loops; node is then not added. Meeting node itself ends
  // it too, since appending it again would close a ring.
  for (std::uint32_t visits = 0; visits < kHiPHrchyMaxVisits; ++visits) {
    if (last == node) return;
    if (last->sibling == 0) {
      last->sibling = address;
      return;
    }
    last = HiPHrchy_At(last->sibling);
  }
}

// Looks up the parent of each of nodes among candidates by name; the first match wins and the node
// joins the end of its child list. With leg and then foot both naming hip as parent, hip.child is
// leg and leg.sibling is foot. report prints unresolved parents, attach hangs such nodes under
// candidates that have no parent themselves.
void Link(const NodeSet& candidates, const NodeSet& nodes, bool attach, bool report) {
  for (std::uint32_t i = 0; i < nodes.count; ++i) {
    Node& node = nodes.nodes[i];
    for (std::uint32_t k = 0; k < candidates.count; ++k) {
      const Node& other = candidates.nodes[k];
      if (&other != &node && SameName(other.name, node.name))
        HiErrorPrintf("階層に同一名があります、オブジェクトを特定できません [%s]", HiPHrchy_Text(node.name));
    }
    if (HiPHrchy_Text(node.parentName)[0] == '\0') continue;
    Node* parent = nullptr;
    // A node is never its own parent: a loop of one would hang every walk.
    for (std::uint32_t k = 0; k < candidates.count && parent == nullptr; ++k) {
      Node& other = candidates.nodes[k];
      if (&other != &node && SameName(other.name, node.parentName)) parent = &other;
    }
    if (parent != nullptr) {
      node.parent = addr32::ToAddr(parent);
      Append(&parent->child, &node);
      continue;
    }
    if (report)
      HiErrorPrintf("Hierarchy 階層情報解決できません this[%s] parent[%s]", HiPHrchy_Text(node.name),
                    HiPHrchy_Text(node.parentName));
    if (attach) {
      for (std::uint32_t k = 0; k < candidates.count; ++k) {
        Node& other = candidates.nodes[k];
        if (other.parent != 0 || &other == &node) continue;
        Append(&other.child, &node);
        node.parent = addr32::ToAddr(&other);
      }
    }
  }
}

// --- Binding ---------------------------------------------------------------------------------------

void* BaseMatrices(HiGPlugBlock* plug) {
  // The plug's own block has precedence; otherwise the shape plug in the current cache context
  // supplies the matrices, so that plug has to be entered first.
  const std::uint32_t w0 = HiGTypeWord0(HIG_KIND_SHAPE), w1 = HiGTypeWord1(2);
  if (void* own = HiGGetPlugData(plug, w0, w1)) return own;
  HiGPlugBlock* shape = sceHiPlugGetPluginCache(HIP_CACHE_SHAPE);
  return shape ? HiGGetPlugData(shape, w0, w1) : nullptr;
}

HiPBaseMatrixRecord* RecordNamed(void* baseMatrices, std::uint32_t name) {
  const auto* header = static_cast<HiPBaseMatrixHeader*>(baseMatrices);
  for (std::uint32_t i = 0; i < header->count; ++i) {
    HiPBaseMatrixRecord* record = HiPBaseMatrix_GetRecord(baseMatrices, i);
    if (std::strcmp(HiPHrchy_Text(record->name), HiPHrchy_Text(name)) == 0) return record;
  }
  return nullptr;
}

int Bind(HiGPlugBlock* plug, HiPHrchyWork* work) {
  auto* data =
      static_cast<HiPHrchyHeader*>(HiGGetPlugData(plug, HiGTypeWord0(HIG_KIND_HRCHY), HiGTypeWord1(1)));
  if (data == nullptr) return HrchyError(0);
  void* pivot = HiGGetPlugData(plug, HiGTypeWord0(HIG_KIND_HRCHY), HiGTypeWord1(2));
  void* baseMatrices = BaseMatrices(plug);
  if (baseMatrices == nullptr) return HrchyError(0);
  if (SizeOf(data) < 32) {  // not even the head row
    HiErrorPrintf("HiP Hrchy : data block too short\n");
    return HIG_INVALID_DATA;
  }
  if (data->version != 5) return HrchyError(3);

  if (!CheckData(data)) return HIG_INVALID_DATA;
  if (data->relocated == 0) Relocate(data);
  if (!HiShape_RelocateBaseMatrices(baseMatrices)) return HIG_INVALID_DATA;
  if ((data->flags & HIP_HRCHY_QUATERNION) == 0)
    HiErrorPrintf("HiP Hrchy : Euler rotations are not supported; the nodes keep no rotation\n");

  const NodeSet own = SetOf(data);
  // Links are the plug-in's own: whatever the file or an earlier set-up left there goes.
  for (std::uint32_t i = 0; i < own.count; ++i) {
    Node& n = own.nodes[i];
    n.parent = n.child = n.sibling = n.record = n.pivot = 0;
  }
  // Every node needs a record of the same name, as its matrices are stored there; a single one
  // missing fails the whole set-up.
  for (std::uint32_t i = 0; i < own.count; ++i) {
    Node& n = own.nodes[i];
    HiPBaseMatrixRecord* record = RecordNamed(baseMatrices, n.name);
    if (record == nullptr) {
      HiErrorPrintf("ベースマトリクスが無い[%s]", HiPHrchy_Text(n.name));
      return HIG_INVALID_DATA;
    }
    n.record = addr32::ToAddr(record);
  }
  // With the cache mode on, a parent may still turn up in the shared hierarchy, so unresolved
  // names are reported only with it off.
  Link(own, own, false, GetHiPlugCacheMode() == 0);

  // The 32-byte minimum keeps the subtraction below from wrapping. A 96-byte block fits 96 / 16 -
  // 2 = 4 pivots, so a stated count of 10 is cut to 4. Node 0 takes the row at byte 16 of the
  // payload, and nodes past the count keep pivot 0.
  if (pivot != nullptr && SizeOf(pivot) >= 32) {
    std::uint32_t rows;
    std::memcpy(&rows, static_cast<std::uint8_t*>(pivot) + 12, 4);
    const std::uint32_t fit = SizeOf(pivot) / 16 - 2;  // rows after the block head and the payload's head
    if (rows > fit) rows = fit;
    for (std::uint32_t i = 0; i < own.count && i < rows; ++i)
      own.nodes[i].pivot = addr32::ToAddr(static_cast<std::uint8_t*>(pivot) + 16 * (i + 1));
  }

  work->data = data;
  work->baseMatrices = baseMatrices;
  work->pivot = pivot;
  work->plug = plug;
  MatUnit(work->rootMatrix);

  HiGPlugBlock* shared = GetHiPlugCacheMode() ? sceHiPlugGetPluginCache(HIP_CACHE_HRCHY_SHARED) : nullptr;
  HiPHrchyWork* sharedWork = shared && shared != plug ? HiPHrchy_WorkOf(shared) : nullptr;
  if (sharedWork != nullptr) {
    const NodeSet other = SetOf(sharedWork->data);
    Link(own, other, false, false);
    Link(other, own, true, false);
    // The tree hangs from the shared root, and rootMatrix stays the unit matrix because pre-calc
    // leaves it alone while rootFromArgs is 0.
    work->root = sharedWork->root;
    work->rootFromArgs = 0;
    return HIG_OK;
  }

  // The first node without a parent name becomes the root and the others follow as its siblings,
  // so one walk from root reaches them all. Link gave these nodes no sibling, since it skips empty
  // parent names.
  Node* root = nullptr;
  for (std::uint32_t i = 0; i < own.count; ++i) {
    Node& n = own.nodes[i];
    if (HiPHrchy_Text(n.parentName)[0] != '\0') continue;
    if (root == nullptr)
      root = &n;
    else
      Append(&root->sibling, &n);
  }
  if (root == nullptr) {
    HiErrorPrintf("階層データにルートが存在しません");
    return HIG_INVALID_DATA;
  }
  work->root = root;
  work->rootFromArgs = 1;
  return HIG_OK;
}

// --- Matrices and culling --------------------------------------------------------------------------

void LocalMatrix(Matrix4& local, const Node& node, bool quaternion) {
  Matrix4 r;
  if (quaternion)
    QuatToMatrix(r, Vector4{node.rotation[0], node.rotation[1], node.rotation[2], node.rotation[3]});
  else
    MatUnit(r);
  float t[3] = {0, 0, 0};
  // For row vectors this is t = p - p * R, which keeps the pivot in place under the rotation. With
  // pivot (1, 0, 0) and a half turn about z, m[0][0] is -1 and t[0] = (1 + 1) * 1 = 2, so the
  // pivot lands on -1 + 2 = 1 again.
  if (const auto* p = static_cast<const float*>(addr32::FromAddr(node.pivot))) {
    t[0] = (1 - r.m[0][0]) * p[0] - r.m[1][0] * p[1] - r.m[2][0] * p[2];
    t[1] = (1 - r.m[1][1]) * p[1] - r.m[0][1] * p[0] - r.m[2][1] * p[2];
    t[2] = (1 - r.m[2][2]) * p[2] - r.m[1][2] * p[1] - r.m[0][2] * p[0];
  }
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) local.m[row][col] = r.m[row][col] * node.scale[row];
    local.m[row][3] = 0.0f;
  }
  for (int col = 0; col < 3; ++col) local.m[3][col] = t[col] + node.translation[col];
  local.m[3][3] = 1.0f;
}

void ComputeMatrices(HiPHrchyWork* work) {
  struct Frame {
    Node* node;
    const Matrix4* world;
    const Matrix4* normal;
  };
  const bool quaternion = (work->data->flags & HIP_HRCHY_QUATERNION) != 0;
  // Frames point at matrices in the records and the work record, not into the vector, so its
  // growth leaves them valid.
  std::vector<Frame> stack;
  stack.push_back({work->root, &work->rootMatrix, &work->rootMatrix});
  for (std::uint32_t visits = 0; !stack.empty() && visits < kHiPHrchyMaxVisits; ++visits) {
    const Frame frame = stack.back();
    stack.pop_back();
    Node* node = frame.node;
    HiPBaseMatrixRecord* record = HiPHrchy_Record(node);
    // A sibling hangs from the same parent, so it gets the parent's matrices. Pushed before the
    // child, it is taken after the whole child branch: A with children B and C, and D under B,
    // runs A, B, D, C.
    if (node->sibling != 0) stack.push_back({HiPHrchy_At(node->sibling), frame.world, frame.normal});
    if (record == nullptr) continue;  // a node of a hierarchy whose set-up failed
    Matrix4 local;
    LocalMatrix(local, *node, quaternion);
    MatMul(record->world, *frame.world, local);
    MatMul(record->normal, *frame.normal, local);
    // Normals are directions: without this step the node's translation would shift them and pass
    // on to the children.
    for (int row = 0; row < 3; ++row) record->normal.m[row][3] = 0.0f;
    record->normal.m[3][0] = record->normal.m[3][1] = record->normal.m[3][2] = 0.0f;
    record->normal.m[3][3] = 1.0f;
    // Pushed only now, after this record's matrices are written, because the child multiplies onto
    // them.
    if (node->child != 0) stack.push_back({HiPHrchy_At(node->child), &record->world, &record->normal});
  }
}

void Cull(HiPHrchyWork* work) {
  const HiGViewVolume* camera = HiGView_GetCamera();
  if (camera == nullptr) return;
  const NodeSet own = SetOf(work->data);
  for (std::uint32_t i = 0; i < own.count; ++i) {
    const Node& node = own.nodes[i];
    HiPBaseMatrixRecord* record = HiPHrchy_Record(&node);
    // 0 takes a node out of culling, and nothing here changes it. Otherwise the value is rebuilt
    // from 1: 3 means outside, 5 crossing the guard band, 9 inside the guard band, and 1 none of
    // these.
    if (record == nullptr || record->culling == 0) continue;
    record->culling = 1;
    const auto* sphere = static_cast<const float*>(addr32::FromAddr(node.worldSphere));
    const Vector4 centre = {sphere[0] + work->rootMatrix.m[3][0], sphere[1] + work->rootMatrix.m[3][1],
                            sphere[2] + work->rootMatrix.m[3][2], 1.0f};
    Vector4 view;
    MatApply(view, camera->WorldView(), centre);
    if (camera->TestSphere(view, sphere[3]) == HiGViewVolume::kOutside) {
      record->culling |= 2;
      continue;
    }
    const int band = camera->TestGuardBand(view, sphere[3]);
    if (band == HiGViewVolume::kCrossing) record->culling |= 4;
    if (band == HiGViewVolume::kInside) record->culling |= 8;
  }
}

// Cuts every node of `gone` out of the tree of `shared`: each child or sibling link that points at
// one of them takes that node's sibling link instead, so the rest of its list stays.
void Unlink(HiPHrchyWork* shared, const NodeSet& gone) {
  if (Owns(gone, shared->root)) return;
  // Follows sibling links over a run of removed nodes: in A, X, Y, B with X and Y gone, A's link
  // becomes B. If the cap stops it on a removed node, the list ends there.
  auto skip = [&](std::uint32_t link) {
    for (std::uint32_t visits = 0; link != 0 && Owns(gone, HiPHrchy_At(link)) && visits < kHiPHrchyMaxVisits;
         ++visits)
      link = HiPHrchy_At(link)->sibling;
    return Owns(gone, HiPHrchy_At(link)) ? 0u : link;
  };
  HiPHrchy_Walk(shared->root, [&](Node* node) {
    node->child = skip(node->child);
    node->sibling = skip(node->sibling);
    return true;
  });
}

int End(HiGPlugBlock* plug, HiPHrchyWork* work) {
  HiGPlugBlock* shared = sceHiPlugGetPluginCache(HIP_CACHE_HRCHY_SHARED);
  // Runs before the work record is freed, because the node set is read through it.
  if (shared != nullptr && shared != plug) {
    if (HiPHrchyWork* sharedWork = HiPHrchy_WorkOf(shared)) Unlink(sharedWork, SetOf(work->data));
  }
  HiMemFree(work);
  plug->work = 0;
  plug->args = 0;
  // A later plug may have taken the slot, so it is emptied only if it still holds this one. Get
  // and set act on the current context, which has to be the one used at set-up.
  if (sceHiPlugGetPluginCache(HIP_CACHE_HRCHY) == plug) sceHiPlugSetPluginCache(HIP_CACHE_HRCHY, nullptr);
  if (shared == plug) sceHiPlugSetPluginCache(HIP_CACHE_HRCHY_SHARED, nullptr);
  return HIG_OK;
}

}  // namespace

int HiPlugHrchy(HiGPlugBlock* plug, int code) {
  switch (code) {
    case HIG_PROCESS_INIT: {
      auto* work = static_cast<HiPHrchyWork*>(HiMemAlloc(sizeof(HiPHrchyWork), __FILE__, __LINE__));
      if (work == nullptr) return HrchyError(1);
      if (const int result = Bind(plug, work); result != HIG_OK) {
        HiMemFree(work);
        return result;
      }
      plug->work = addr32::ToAddr(work);
      // Comes after Bind, which looks for another plug in that slot: the first plug bound in this
      // mode takes it and later ones find it there.
      if (GetHiPlugCacheMode() && sceHiPlugGetPluginCache(HIP_CACHE_HRCHY_SHARED) == nullptr)
        sceHiPlugSetPluginCache(HIP_CACHE_HRCHY_SHARED, plug);
      sceHiPlugSetPluginCache(HIP_CACHE_HRCHY, plug);
      return HIG_OK;
    }
    case HIG_PROCESS_PRE_CALC: {
      HiPHrchyWork* work = HiPHrchy_WorkOf(plug);
      if (work == nullptr) return HrchyError(2);
      const auto* args = static_cast<const HiPHrchyArgs*>(addr32::FromAddr(plug->args));
      if (work->rootFromArgs) {
        const auto* root = args ? static_cast<const Matrix4*>(addr32::FromAddr(args->rootMatrix)) : nullptr;
        if (root != nullptr)
          work->rootMatrix = *root;
        else
          MatUnit(work->rootMatrix);
      }
      ComputeMatrices(work);
      // Culling is on unless the arguments switch it off. It reads rootMatrix, so it follows the
      // lines that set it.
      if (args == nullptr || args->cull != 0) Cull(work);
      return HIG_OK;
    }
    case HIG_PROCESS_END: {
      HiPHrchyWork* work = HiPHrchy_WorkOf(plug);
      if (work == nullptr) return HrchyError(2);
      return End(plug, work);
    }
    case HIG_PROCESS_RELOAD:
      sceHiPlugSetPluginCache(HIP_CACHE_HRCHY, plug);
      return HIG_OK;
    default:
      return HIG_OK;
  }
}

// Forgets the remembered error, so the next one is printed even if it repeats the last.
void HiPlugHrchy_ResetForTest() { g_lastError = -1; }
