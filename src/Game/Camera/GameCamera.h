#pragma once
// The common shape of the round's game cameras: an engine camera with its own per-frame movement,
// an answer to whether it may follow another camera, an option handed over before selection and a
// class number. One convention holds for all: while a camera is current its stored matrix is its
// camera-to-world matrix (the eye in the last row, the view direction in the third, up (0, -1, 0));
// when it stops it leaves its last view (world to camera) there for the next camera's Start.
#include <cstdint>

#include "Lib/Scene/Camera.h"

class CGameCamera : public CCamera {
 public:
  CGameCamera() = default;
  ~CGameCamera() override = default;

  // Per frame while the camera is current and the controller's update is enabled.
  virtual void Move() {}
  // Whether the camera may run after the given one in a sequence.
  virtual bool CanFollow(CGameCamera* camera);
  // An option handed over just before the camera is selected; most cameras ignore it.
  virtual void SetOption(const std::int32_t* option);
  // A constant class number.
  virtual int GetId() const = 0;

  // The controller's per-frame call runs the camera's movement.
  void UpdatePlugged() final { Move(); }
  // Leaves the last view in the stored matrix.
  void Stop(CCamera* next) override;

  // The byte the round waits on to end a waiting step.
  bool IsDone() const { return m_bRequest2 != 0; }
  void SetDone(bool done) { m_bRequest2 = done ? 1 : 0; }
  // Set when the player skips the flight; cleared on selection and at Stop.
  bool IsSkipped() const { return m_bActive != 0; }
  void SetSkipped(bool skip) { m_bActive = skip ? 1 : 0; }
  // The id the manager wrote when it selected the camera (-1 after a reset).
  int GetIdWord() const { return m_nPlugCameraIndex; }
  void SetIdWord(int id) { m_nPlugCameraIndex = id; }

  // Focal length in pixels of the current field of view: 320 / tan(fov / 2).
  float Focal() const;
  // The eye of the view last set.
  Vector4 Eye() const;
  // Stores a camera-to-world matrix and sets the view from it.
  void SetCameraToWorld(const Matrix4& cameraToWorld);

  // The view the previous camera left, as camera-to-world (this camera's own view when there is
  // none).
  void PreviousCameraToWorld(const CCamera* previous, Matrix4* cameraToWorld) const;
  // The id word of a game camera; -1 for none or another kind of camera.
  static int IdOf(const CCamera* camera);
};
