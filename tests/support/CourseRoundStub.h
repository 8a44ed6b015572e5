#pragma once
// A round for the course: its camera, light and fog nodes, a main pack holding the out-of-bounds
// pile, a game camera 12 for the intro path, and a camera-to-world matrix; registered while it lives.
#include <memory>
#include <vector>

#include "Game/Course/CourseRound.h"
#include "Lib/File/PackDir.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Scene/Camera.h"
#include "Lib/Scene/FogNode.h"
#include "Lib/Scene/LightNode.h"
#include "Lib/Scene/SceneNode.h"

class CourseRoundStub : public ICourseRound {
 public:
  // world: the 3D pass's camera node (camera node 0), or null for one of the stub's own.
  explicit CourseRoundStub(std::vector<std::uint8_t> mainPack, CSceneNode* world = nullptr)
      : m_world(world), m_mainPackBytes(std::move(mainPack)) {
    if (!m_mainPackBytes.empty()) m_mainPack.Attach(m_mainPackBytes.data(), m_mainPackBytes.size());
    for (auto& n : m_camera) n.reset(GAME_NEW CSceneNode);
    for (auto& n : m_light) n.reset(GAME_NEW CLightNode);
    for (auto& n : m_fog) n.reset(GAME_NEW CFogNode);
    m_intro.reset(GAME_NEW CCamera);
    MatUnit(m_view);
    SetCourseRound(this);
  }
  ~CourseRoundStub() override {
    SetCourseRound(nullptr);
    for (auto& n : m_camera) n->DetachChildren();
    if (m_world) m_world->DetachChildren();
  }
  CourseRoundStub(const CourseRoundStub&) = delete;
  CourseRoundStub& operator=(const CourseRoundStub&) = delete;

  CSceneNode* GetCameraNode(int i) override { return i == 0 && m_world ? m_world : m_camera[i].get(); }
  CLightNode* GetLightNode(int i) override { return m_light[i].get(); }
  CFogNode* GetFogNode(int i) override { return m_fog[i].get(); }
  CPackDir* GetMainPack() override { return m_mainPack.IsValid() ? &m_mainPack : nullptr; }
  CCamera* GetGameCamera(int id) override { return id == 12 ? m_intro.get() : nullptr; }
  bool GetCameraToWorld(Matrix4* matrix) override {
    if (!m_hasView) return false;
    *matrix = m_view;
    return true;
  }

  // The view at position looking along +z.
  void SetView(const Vector4& position) {
    MatUnit(m_view);
    m_view.m[3][0] = position.x;
    m_view.m[3][1] = position.y;
    m_view.m[3][2] = position.z;
    m_hasView = true;
  }

  std::unique_ptr<CSceneNode> m_camera[8];
  std::unique_ptr<CLightNode> m_light[12];
  std::unique_ptr<CFogNode> m_fog[2];
  std::unique_ptr<CCamera> m_intro;
  Matrix4 m_view;
  bool m_hasView = false;
  CSceneNode* m_world;

 private:
  std::vector<std::uint8_t> m_mainPackBytes;
  CPackDir m_mainPack;
};
