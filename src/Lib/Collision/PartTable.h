#pragma once
// The names and moving flags of a component's parts, for the collision attachments and the course.
#include <cstdint>

#include "qmk/console/VuMath.h"

class CCollisionComponent;
struct CCollisionPart;

class CPartTable {
 public:
  static constexpr int kCapacity = 256;

  std::int32_t m_count;
  const char* m_names[kCapacity];
  std::uint8_t m_moving[kCapacity];
  CCollisionComponent* m_owner;

  CPartTable() : m_moving{} { Init(); }

  void Init();
  void Fill(CCollisionComponent* component);
  const char* Get(int n) const { return m_names[n]; }
  std::uint8_t GetMoving(int n) const { return m_moving[n]; }
  CCollisionPart* GetPart(int n) const;
  void SetCurrentMatrix(int n, Matrix4* matrix);
  Matrix4* GetCurrentMatrix(int n) const;
  void SetPreviousMatrix(int n, Matrix4* matrix);
  // First part whose name equals name without regard to case, or none.
  CCollisionPart* FindPart(const char* name) const;
};
