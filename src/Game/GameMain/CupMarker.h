#pragma once
// The cup marker: a model over the cup that fades in with the camera's distance, hidden while the
// camera is within 8 m of it, and drawn a second time half see-through while the player aims.
#include <cstdint>

#include "Lib/Scene/ModelNode.h"
#include "qmk/Thread/PriorityList.h"

class CLightNode;

// Alpha of the marker at a squared eye distance d2 (square metres): 0 below 25, rising to 1 at 255.
float CupMarker_Alpha(float d2);

class CCupMarker : public CPriorityNode {
 public:
  // The marker's model: draws itself, then again see-through when its owner asks.
  class Model : public CModelNodeEx {
   public:
    explicit Model(CCupMarker* owner) : m_pOwner(owner) {}
    void Draw() override;

   private:
    CCupMarker* m_pOwner;
  };

  CCupMarker();
  ~CCupMarker() override;
  CCupMarker(const CCupMarker&) = delete;
  CCupMarker& operator=(const CCupMarker&) = delete;

  // Once per frame tick: placement over the cup, visibility and alpha from the eye's distance.
  void Update() override;
  void Draw();

  Model m_Model;
  std::uint8_t m_bSeeThrough = 0;  // set by the aiming step
  float m_fAlpha = 0.0f;
  // What the update reads, written by the round before it: the cup, the current camera's eye, and
  // the light set that lights the marker (the round's set 8).
  Vector4 m_vCup{0, 0, 0, 1};
  Vector4 m_vEye{0, 0, 0, 1};
  CLightNode* m_pLight = nullptr;
};
