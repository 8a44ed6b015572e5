#pragma once
// Stand-in for the two terrain grid overlays of the aiming view until the camera library lands:
// their names and signatures as far as the round calls them; they draw nothing.
#include <cstdint>

#include "qmk/Thread/PriorityList.h"

class TerrainGridA : public CPriorityNode {
 public:
  ~TerrainGridA() override { CPriorityList::Unlink(this); }
  void SetVisible(std::uint8_t on) { m_bVisible = on; }
  void Rebuild() { ++m_nBuilds; }

  std::uint8_t m_bVisible = 0;
  float m_fSpacing = 0.0f;
  std::int32_t m_nBuilds = 0;
};

class TerrainGridB : public CPriorityNode {
 public:
  ~TerrainGridB() override { CPriorityList::Unlink(this); }
  void SetVisible(std::uint8_t on) { m_bVisible = on; }
  void Build() { ++m_nBuilds; }

  std::uint8_t m_bVisible = 0;
  std::int32_t m_nBuilds = 0;
};
