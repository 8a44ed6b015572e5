#pragma once
// Query records and the result record that every collision query fills.
#include <cstdint>

#include "Lib/Utillty/Color.h"
#include "qmk/console/VuMath.h"

struct CCollisionPart;
struct COctreeNode;

// A sphere: its centre (carried along, not read by the queries) and its radius.
struct CSphere {
  Vector4* m_centre;
  float* m_radius;
};

// A segment given by two pointers.
struct CSegmentPtrs {
  Vector4* m_start;
  Vector4* m_end;
};

// A segment stored in the record.
struct CSegment {
  Vector4 m_start;
  Vector4 m_end;
};

constexpr float kNoHit = 3.402823466e+38f;  // FLT_MAX: no hit
constexpr std::uint32_t kNoTriangle = 65535;
constexpr int kIgnoreEntries = 12;
constexpr int kIgnoreSlots = 64;
constexpr int kLeafCapacity = 500;
constexpr int kCandidateCapacity = 200;

enum ContactKind : std::int32_t { kContactFace = 0, kContactEdge = 1, kContactVertex = 2 };

struct CCollisionResult {
  Vector4 m_position;  // sphere centre or segment point at the contact
  Vector4 m_contact;   // touched point of the surface
  Vector4 m_normal;    // unit normal pointing towards the query
  float m_distance;    // fraction 0..1 of the movement; kNoHit = none
  std::int32_t m_kind;
  std::uint32_t m_attribute;
  std::uint8_t m_hasColour;
  CColor m_colour;
  float m_u, m_v;
  Vector4 m_velocity;  // movement of the hit point of a moving part over the last frame
  CCollisionPart* m_part;
  std::uint32_t m_triangle;  // triangle slot; kNoTriangle = none
  CCollisionPart* m_ignoreParts[kIgnoreEntries];
  std::uint16_t m_ignoreTriangles[kIgnoreEntries][kIgnoreSlots];
  COctreeNode** m_leaves;  // caller-supplied, kLeafCapacity entries
  std::int32_t m_leafCount;
  CCollisionPart** m_candidates;  // caller-supplied, kCandidateCapacity entries
  std::int32_t m_candidateCount;
  const char* m_name;

  // Distance kNoHit, attribute 0, no colour, no part, no triangle, lists emptied. The ignore
  // entries and the scratch pointers are left as they are.
  void Init();
  // True when the ignore entries name this part and list this triangle slot.
  bool IsIgnored(const CCollisionPart* part, std::uint32_t slot) const;
};

// All 12 ignore entries emptied.
void CollisionHits_Clear(CCollisionResult& result);

// The scratch arrays that the game points every result at.
extern COctreeNode* g_CollisionLeaves[kLeafCapacity];
extern CCollisionPart* g_CollisionCandidates[kCandidateCapacity];

// Init, the shared scratch arrays, the name "default" and no ignore entries: a result ready for a query.
void CollisionResult_Prepare(CCollisionResult& result);
