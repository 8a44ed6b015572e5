/*
 * Fills and empties the collision data of a component, which comes from one of two sources. An
 * image is checked and then used in place: the part and attribute records are built on the heap,
 * but their arrays point into the image, which must therefore outlive them and be writable. The
 * other source is a set of placeholder parts, which are turned one by one into instances of other
 * components before an octree is built over them from a node pool. Both ways start by dropping the
 * old contents, and an image that fails a check leaves the component empty.
 */
#include "Lib/Collision/CollisionComponent.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "Lib/Collision/NodePool.h"
#include "Lib/Collision/Octree/BoxTests.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Utillty/HiError.h"

namespace {

// Run-time octree nodes are larger than the console's 92-byte records; a pool sized for those gets
// this factor more room so the same trees fit.
constexpr std::size_t kPoolScale = 2;

// Alignment is tested on the address, not the offset, because the arrays are later read through
// typed pointers. The range test comes first so that no address is formed outside the image. An
// array without elements still has its offset tested.
bool ArrayInImage(const CImageCursor& cursor, std::size_t offset, std::uint64_t bytes, std::size_t align) {
  if (!cursor.Holds(offset, bytes)) return false;
  return reinterpret_cast<std::uintptr_t>(cursor.Base() + offset) % align == 0;
}

}  // namespace

CCollisionComponent::CCollisionComponent()
    : m_partCount(0),
      m_parts(nullptr),
      m_attrCount(0),
      m_attrs(nullptr),
      m_inImage(0),
      m_pooled(0),
      m_instanceMode(0),
      m_image(nullptr),
      m_pool(nullptr) {
  // A refused image puts the box back to this same state.
  Vec4Pair_Init(m_boxMin, m_boxMax);
}

// Order matters: the attributes and octrees are let go while the image and the node pool they may
// refer to still exist.
CCollisionComponent::~CCollisionComponent() {
  Update();
  FreeImage(m_image);
  delete[] m_pool;
}

// A size of 0 still allocates one byte. The block comes from an array new, so it has to go back
// through FreeImage, which uses the matching delete[].
std::uint8_t* CCollisionComponent::AllocImage(std::size_t size) {
  // Game heap blocks (and the runtime's before the heap exists) are 16-byte aligned.
  return GAME_NEW std::uint8_t[size == 0 ? 1 : size];
}

void CCollisionComponent::FreeImage(std::uint8_t* image) { delete[] image; }

// The old records are dropped before the old image is freed, since they point into it. The
// component owns the new image even when parsing refuses it, so the caller must not free it after
// a false result; the next LoadImage or the destructor does.
bool CCollisionComponent::LoadImage(std::uint8_t* image, std::size_t size) {
  Update();
  FreeImage(m_image);
  m_image = image;
  return Parse(image, size);
}

bool CCollisionComponent::Parse(std::uint8_t* image, std::size_t size) {
  CImageCursor cursor(image, size);
  return Parse(cursor);
}

// A refusal can come halfway, with some parts and attributes already filled. UpdateParts clears
// those, and the box is reset separately because UpdateParts leaves it alone.
bool CCollisionComponent::Parse(CImageCursor& cursor) {
  if (ParseBody(cursor)) return true;
  HiErrorPrintf("collision image refused: %s", cursor.Error() ? cursor.Error() : "damaged");
  UpdateParts();
  Vec4Pair_Init(m_boxMin, m_boxMax);
  return false;
}

// Reads the image strictly in file order, each step starting where the cursor was left by the one
// before: header, box, parts, attributes, octree. Old contents go first, so even an image refused
// at its header leaves nothing of the previous one.
bool CCollisionComponent::ParseBody(CImageCursor& cursor) {
  UpdateParts();
  if (reinterpret_cast<std::uintptr_t>(cursor.Base()) % 16 != 0)
    return cursor.Fail("image not 16-byte aligned");

  col::FileHeader header;
  if (!cursor.Read(&header, sizeof header, "header past the end")) return false;
  // Another version is only reported; reading goes on and the checks that follow decide.
  if (header.version != col::kVersion)
    HiErrorPrintf("コリジョン情報のバージョンが違います[%d]", header.version);
  if (!cursor.SkipAlignmentBlock("alignment block past the end")) return false;
  m_inImage = 1;
  float box[8];
  if (!cursor.Read(box, sizeof box, "box past the end")) return false;
  Vec4_Set(m_boxMin, box[0], box[1], box[2], box[3]);
  Vec4_Set(m_boxMax, box[4], box[5], box[6], box[7]);

  // Parts: the file reserves room for the part records; it must be there and fit the image.
  std::uint32_t partCount = 0, partArea = 0;
  if (!cursor.ReadU32(partCount, "part count past the end") ||
      !cursor.ReadU32(partArea, "part area past the end"))
    return false;
  const std::size_t areaStart = cursor.Pos();
  if (!cursor.Holds(areaStart, partArea)) return cursor.Fail("part area past the end");
  // Padding up to the next 16-byte boundary plus 352 bytes per part, in 64 bits so that a huge
  // count cannot wrap. With areaStart 40 and 2 parts: 8 + 704 = 712 bytes, which partArea must at
  // least reach.
  const std::uint64_t needed =
      (col::RoundUp16(areaStart) - areaStart) + static_cast<std::uint64_t>(col::kPartRecordSize) * partCount;
  if (needed > partArea) return cursor.Fail("part area smaller than its records");
  if (!cursor.Skip(partArea, "part area past the end")) return false;
  if (partCount > 0) {
    m_partStore.reset(GAME_NEW CCollisionPart[partCount]);
    if (!m_partStore) return cursor.Fail("no memory for the parts");
  }
  m_parts = m_partStore.get();
  m_partCount = static_cast<std::int32_t>(partCount);
  for (std::uint32_t i = 0; i < partCount; ++i) {
    if (!ParsePart(cursor, m_parts[i])) return false;
  }

  // Attributes.
  std::uint32_t attrCount = 0, attrArea = 0;
  if (!cursor.ReadU32(attrCount, "attribute count past the end") ||
      !cursor.ReadU32(attrArea, "attribute area past the end") ||
      !cursor.Skip(attrArea, "attribute area past the end"))
    return false;
  // The records must be in the bytes that remain, and only filled records count: the refusal path
  // releases exactly those.
  if (static_cast<std::uint64_t>(attrCount) * sizeof(col::AttrRecord) > cursor.Size() - cursor.Pos())
    return cursor.Fail("attribute records past the end");
  if (attrCount > 0) {
    m_attrStore.reset(GAME_NEW CCollisionAttr[attrCount]());
    if (!m_attrStore) return cursor.Fail("no memory for the attributes");
  }
  m_attrs = m_attrStore.get();
  m_attrCount = 0;
  for (std::uint32_t i = 0; i < attrCount; ++i) {
    CCollisionAttr& attr = m_attrs[i];
    attr.Clear();
    attr.m_inImage = 1;
    // Raised before the record is read, so the refusal path also releases the one in progress.
    m_attrCount = static_cast<std::int32_t>(i + 1);
    col::AttrRecord record;
    if (!cursor.Read(&record, sizeof record, "attribute record past the end")) return false;
    attr.m_reserved0 = record.reserved0;
    attr.m_reserved4 = record.reserved4;
    attr.m_value = record.value;
    attr.m_width = record.width;
    attr.m_height = record.height;
    std::memcpy(attr.m_palette, record.palette, sizeof attr.m_palette);
    // One byte per texel, padded to a multiple of 4: a 5 by 3 map has 15 texels and takes 16
    // bytes. The product is made in 64 bits because width and height are each 32 bits wide.
    const std::uint64_t texels = static_cast<std::uint64_t>(record.width) * record.height;
    if (texels != 0) {
      attr.m_colourMap = cursor.Here();
      if (!cursor.Skip((texels + 3) & ~std::uint64_t{3}, "colour map past the end")) return false;
    }
  }

  // The component's octree lists part indices.
  m_octree.Reset();
  if (!m_octree.Parse(cursor, COctreeLimits{~std::uint64_t{0}, partCount})) return false;

  // Every triangle names an attribute record; every index names a vertex, whose w becomes 1.0.
  for (std::uint32_t i = 0; i < partCount; ++i) {
    // This check has to wait until here: the parts come before the attributes in the image, so
    // attrCount was not known in ParsePart.
    CCollisionPart& part = m_parts[i];
    for (std::uint32_t t = 0; t < part.m_triangleCount; ++t) {
      if (part.m_triAttrs[t] >= attrCount) return cursor.Fail("triangle attribute without a record");
    }
  }
  for (std::uint32_t i = 0; i < partCount; ++i) {
    CCollisionPart& part = m_parts[i];
    // Shared vertices are simply written again. ParsePart has checked each index against the
    // vertex count, which keeps these writes inside the array.
    for (std::uint32_t k = 0; k < part.m_indexCount; ++k) part.m_vertices[part.m_indices[k]].w = 1.0f;
  }
  return true;
}

// Expects the cursor at the start of the part's block; all offsets in the header count from there.
// On success the cursor stands behind the part's octree and optional height map, where the next
// part begins.
bool CCollisionComponent::ParsePart(CImageCursor& cursor, CCollisionPart& part) {
  part.ResetRecord();
  const std::size_t block = cursor.Pos();
  col::PartHeader h;
  if (!cursor.Read(&h, sizeof h, "part header past the end")) return false;
  Vec4_Set(part.m_local.m_min, h.localMin[0], h.localMin[1], h.localMin[2], h.localMin[3]);
  Vec4_Set(part.m_local.m_max, h.localMax[0], h.localMax[1], h.localMax[2], h.localMax[3]);
  Vec4_Set(part.m_world.m_min, h.worldMin[0], h.worldMin[1], h.worldMin[2], h.worldMin[3]);
  Vec4_Set(part.m_world.m_max, h.worldMax[0], h.worldMax[1], h.worldMax[2], h.worldMax[3]);
  part.m_vertexCount = h.vertexCount;
  part.m_triangleCount = h.triangleCount;
  part.m_indexCount = h.indexCount;
  part.m_one = h.one;
  part.m_hasHeightMap = h.hasHeightMap;
  part.m_moving = h.moving;
  part.m_collidable = h.collidable;
  part.m_inImage = 1;
  part.m_reserved100 = h.reserved100;
  part.m_exclusion = (h.exclusion == 0 || h.exclusion == 1) ? h.exclusion : 0;
  // Addresses of other objects are never taken from a file.
  part.m_instance = nullptr;
  part.m_current = nullptr;
  part.m_previous = nullptr;
  part.m_reserved116[0] = h.reserved116[0];
  part.m_reserved116[1] = h.reserved116[1];
  part.m_runtime = nullptr;
  part.m_blockSize = h.blockSize;

  // The arrays: in the image, aligned to their elements, and consistent with the counts.
  if (static_cast<std::uint64_t>(h.triangleCount) * 3 != h.indexCount)
    return cursor.Fail("index count is not three per triangle");
  // Without this, blockSize - sizeof h in the skip further down would wrap around for a block
  // under 160 bytes.
  if (h.blockSize < sizeof h) return cursor.Fail("part block smaller than its header");
  if (!cursor.Holds(block, h.blockSize)) return cursor.Fail("part block past the end");
  // The terminating zero must be found before the image ends, so that the strlen below cannot run
  // past it.
  const std::size_t name = block + h.nameOffset;
  if (!cursor.Holds(name, 1) || std::memchr(cursor.Base() + name, 0, cursor.Size() - name) == nullptr)
    return cursor.Fail("part name past the end");
  const std::size_t vertices = block + h.verticesOffset;
  const std::size_t uvs = block + h.uvsOffset;
  const std::size_t indices = block + h.indicesOffset;
  const std::size_t triAttrs = block + h.triAttrsOffset;
  // Sizes in 64 bits, so no count can wrap them. For 10 vertices and 12 triangles: 160 bytes of
  // vertices, 80 of texture coordinates, 72 for the 36 indices and 24 of triangle attributes.
  const std::uint64_t vertexBytes = std::uint64_t{16} * h.vertexCount,
                      uvBytes = std::uint64_t{8} * h.vertexCount,
                      indexBytes = std::uint64_t{2} * h.indexCount,
                      attrBytes = std::uint64_t{2} * h.triangleCount;
  if (!ArrayInImage(cursor, vertices, vertexBytes, alignof(Vector4)))
    return cursor.Fail("vertices past the end");
  if (!ArrayInImage(cursor, uvs, uvBytes, alignof(float)))
    return cursor.Fail("texture coordinates past the end");
  if (!ArrayInImage(cursor, indices, indexBytes, alignof(std::uint16_t)))
    return cursor.Fail("indices past the end");
  if (!ArrayInImage(cursor, triAttrs, attrBytes, alignof(std::uint16_t)))
    return cursor.Fail("triangle attributes past the end");
  // The loader writes the w of the vertices once everything is checked: the part's data must lie in
  // its own block, behind its header, and the vertices over none of its other data, so that no write
  // can change a checked index, attribute or name (nor anything of another part).
  const std::size_t dataStart = block + sizeof h, blockEnd = block + h.blockSize;
  const std::size_t nameBytes = std::strlen(reinterpret_cast<const char*>(cursor.Base() + name)) + 1;
  // Compares with the room left rather than adding, so a large size cannot overflow. For a block
  // at 1000 of 400 bytes the data range is 1160 to 1400: 100 bytes at 1300 pass, 101 do not.
  auto inBlock = [&](std::size_t at, std::uint64_t bytes) {
    return bytes == 0 || (at >= dataStart && at <= blockEnd && bytes <= blockEnd - at);
  };
  // Both ranges exclude their end: with vertices from 1200 to 1360, an array starting at 1360 does
  // not overlap.
  auto overlapsVertices = [&](std::size_t at, std::uint64_t bytes) {
    return bytes != 0 && vertexBytes != 0 && at < vertices + vertexBytes && vertices < at + bytes;
  };
  if (!inBlock(name, nameBytes) || !inBlock(vertices, vertexBytes) || !inBlock(uvs, uvBytes) ||
      !inBlock(indices, indexBytes) || !inBlock(triAttrs, attrBytes))
    return cursor.Fail("part data outside its block");
  if (overlapsVertices(name, nameBytes) || overlapsVertices(uvs, uvBytes) ||
      overlapsVertices(indices, indexBytes) || overlapsVertices(triAttrs, attrBytes))
    return cursor.Fail("vertices laid over the part's other data");
  std::uint8_t* base = cursor.Base();
  part.m_name = reinterpret_cast<const char*>(base + name);
  part.m_vertices = h.vertexCount ? reinterpret_cast<Vector4*>(base + vertices) : nullptr;
  part.m_uvs = h.vertexCount ? reinterpret_cast<float*>(base + uvs) : nullptr;
  part.m_indices = h.indexCount ? reinterpret_cast<std::uint16_t*>(base + indices) : nullptr;
  part.m_triAttrs = h.triangleCount ? reinterpret_cast<std::uint16_t*>(base + triAttrs) : nullptr;
  part.m_vertexCount = h.vertexCount;
  part.m_triangleCount = h.triangleCount;
  part.m_indexCount = h.indexCount;
  for (std::uint32_t k = 0; k < h.indexCount; ++k) {
    if (part.m_indices[k] >= h.vertexCount) return cursor.Fail("index past the vertices");
  }

  // Back to the cursor: the block, the guard word, the part's octree, its height map.
  if (!cursor.Skip(h.blockSize - sizeof h, "part block past the end") ||
      !cursor.Skip(4, "guard word past the end"))
    return false;
  // The octree keeps the part's address, so parts must stay where they are in their array.
  part.m_octree.m_part = &part;
  if (!part.m_octree.Parse(cursor, COctreeLimits{h.indexCount, ~std::uint64_t{0}})) return false;
  if (part.m_hasHeightMap != 0 && !part.m_heightMap.Load(cursor)) return false;
  // The name overrides the file's collidable flag; the text may stand anywhere in it, and case
  // counts.
  if (std::strstr(part.m_name, "IgnoreCol") != nullptr) part.m_collidable = 0;
  part.m_runtime = nullptr;
  part.m_previous = nullptr;
  return true;
}

// Drops the old contents even when count is 0 or less, which leaves the component empty.
void CGeometryRoot::Create(CCollisionComponent& component, int count) {
  component.UpdateParts();
  if (count <= 0) return;
  std::unique_ptr<CCollisionPart[]> parts(GAME_NEW CCollisionPart[count]);
  if (!parts) return;
  for (int i = 0; i < count; ++i) {
    parts[i].Zero();
    parts[i].m_name = "NotCollision";
  }
  component.AdoptParts(std::move(parts), count);
}

// Only the pointer to the array moves, the parts stay in place. The octree is not touched, so the
// caller empties it first, as CGeometryRoot::Create does through UpdateParts.
void CCollisionComponent::AdoptParts(std::unique_ptr<CCollisionPart[]> parts, int count) {
  m_partStore = std::move(parts);
  m_parts = m_partStore.get();
  m_partCount = count;
}

// First step of assembling from instances: MakeTreePart then fills the parts, and LoadFromMemory
// builds the octree over them.
void CCollisionComponent::LoadGeometry(int count) { CGeometryRoot::Create(*this, count); }

// The part stores both pointers, so the component and the matrix must outlive it. Its local box is
// worked out once, here, and does not follow later changes to either. With a bad index or no
// component, the part keeps what it had.
void CCollisionComponent::MakeTreePart(int index, CCollisionComponent* component, Matrix4* matrix) {
  if (component == nullptr || index < 0 || index >= m_partCount) return;
  CCollisionPart& part = m_parts[index];
  part.Release();
  part.ResetRecord();
  part.m_name = "TreeObj";
  part.m_instance = component;
  part.m_current = matrix;
  const CBox box{component->m_boxMin, component->m_boxMax};
  if (matrix != nullptr)
    Box_Transform(part.m_local, box, *matrix);
  else
    part.m_local = box;
}

// Call after LoadGeometry, which resets the octree, and before LoadFromMemory, which carries the
// value over its own reset.
void CCollisionComponent::SetUserValue(int threshold) { m_octree.m_threshold = threshold; }

// Builds the octree over the current parts. The old tree is reset before its pool is freed, and
// the new pool is set only around the build; it must then live as long as the tree. A request of
// 1000 bytes allocates 2000, and 0 changes nothing.
void CCollisionComponent::LoadFromMemory(std::uint32_t bytes) {
  if (bytes == 0) return;
  const std::int32_t threshold = m_octree.m_threshold;
  m_octree.Reset();
  m_octree.m_threshold = threshold;
  delete[] m_pool;
  const std::size_t size = static_cast<std::size_t>(bytes) * kPoolScale;
  m_pool = GAME_NEW std::uint8_t[size];
  if (m_pool == nullptr) return;
  NodePool_Set(m_pool, size);
  m_pooled = 1;
  m_octree.Build(this);
  NodePool_Clear();
  m_instanceMode = 1;
}

// Empties the component rather than advancing it; the image, the pool and the box stay.
void CCollisionComponent::Update() {
  UpdateParts();
  m_octree.Reset();
}

// The attributes are released one by one while m_attrCount still holds the number filled; clearing
// it earlier would skip them.
void CCollisionComponent::UpdateParts() {
  m_partStore.reset();
  m_parts = nullptr;
  if (m_attrStore) {
    for (std::int32_t i = 0; i < m_attrCount; ++i) m_attrStore[i].Release();
  }
  m_attrStore.reset();
  m_attrs = nullptr;
  m_partCount = 0;
  m_attrCount = 0;
  m_inImage = 0;
  m_octree.Reset();
}
