#pragma once
// The ball: its flight physics (one tick per sixtieth of a second against the course collision),
// the shot simulated whole in advance into its record, the prediction over a flat green, the
// replay of the record frame by frame, and what is drawn for it (two level-of-detail models, a
// shadow, a coin marker on the green and the light that follows it).
#include <cstdint>

#include "Game/Ball/BallInfo.h"
#include "Game/Ball/BallSeams.h"
#include "Lib/Collision/CollisionResult.h"
#include "Lib/Utillty/LinkList.h"
#include "qmk/Thread/PriorityList.h"
#include "qmk/console/VuMath.h"

class CModelNode;
class CModelNodeVu;
class CSceneNode;

enum BallStateId { BALL_FLIGHT = 0, BALL_BOUNCED = 1, BALL_ROLLING = 2, BALL_HELD = 3, BALL_STOPPED = 4 };

constexpr float kBallRadius = 0.021f;
constexpr int kBallTickLimit = 2200;
// The giant and the small ball items.
constexpr int kBallItemGiant = 59;
constexpr int kBallItemSmall = 60;

// The collision radius of a ball item.
float BallRadiusOf(int ballItem);

class CBall : public CPriorityNode {
 public:
  CBall();
  virtual ~CBall();
  CBall(const CBall&) = delete;
  CBall& operator=(const CBall&) = delete;

  // The objects the ball works against; the course is needed by real runs, the others may be null.
  void SetSeams(IBallCourse* course, IBallFlag* flag, IBallEffects* effects, IBallRound* round) {
    m_pCourse = course;
    m_pFlag = flag;
    m_pEffects = effects;
    m_pRound = round;
  }
  // The round's scene for the display: the world camera node and the light-set nodes; may be null.
  void SetScene(IBallScene* scene) { m_pScene = scene; }

  // Everything back to a ball at rest at the origin.
  void Reset();

  // Models. Load reads the ball item's own pack; LoadModel works with the round's item pack current.
  bool Load();
  bool LoadModel();
  bool LoadShadow();
  bool LoadCoin();
  void Release();
  void ReleaseAnims();

  // Display.
  void Show();
  void Hide();
  void SelectModel(int index);
  void ShowAtRest(bool hide);
  void SetVisible(std::uint8_t visible);
  const Vector4* GetPositionPtr() const;
  void SetAnimFrame(float frame);
  float GetAnimFrame() const;
  void UpdateLight();
  void UpdateShadow();

  // Physics.
  void SetShot(const Vector4& velocity, float spin, float bounceSpin, float sideSpin, bool record);
  bool Step();
  bool FindContact(CCollisionResult& result, const CSphere& sphere, const CSegmentPtrs& segment);
  bool FindGroundContact(CCollisionResult& result, const CSphere& sphere, const CSegmentPtrs& segment);
  void UpdateSink(int attribute);

  // Simulation and record.
  void Simulate(const Vector4& velocity, float spin, float bounceSpin, float sideSpin);
  void Predict(const Vector4& velocity, float spin, float bounceSpin, float sideSpin);

  // Per frame: model choice, light, replay, the drawn matrix and the shadow.
  void Update() override;
  // Replay of one or two recorded states (the frame step), the orientation turned.
  void Replay();
  bool SkipReplay();
  void SetPosition(const Vector4& point);
  void Stop() { m_nState = BALL_STOPPED; }
  bool IsStopFlagged() const;
  // The course's pin position (the origin without a course).
  Vector4 PinPosition() const { return m_pCourse ? m_pCourse->GetPinPosition() : Vector4{0, 0, 0, 1}; }

  // Trajectory events.
  void AddEvent(int kind, const Vector4& position, const Vector4& velocity, const Vector4& normal);
  void AddLandingEvent(int attribute, const Vector4& normal);
  void ClearEvents();
  void FireEvents(int tick);

  // Physics fields.
  Vector4 m_vPosition{0, 0, 0, 1};
  Vector4 m_vVelocity{0, 0, 0, 1};
  std::int32_t m_nState = BALL_STOPPED;
  float m_fSpin = 0.0f;
  float m_fSideSpin = 0.0f;
  float m_fBounceSpin = 0.0f;
  float m_fVisualAngle = 0.0f;
  Vector4 m_vVisualAxis{0, 0, 0, 1};
  float m_fSinkDepth = 0.0f;
  std::int32_t m_nBallItem = 0;  // the equipped ball item
  std::uint8_t m_bPredicting = 0;
  std::uint8_t m_bRecord = 0;
  Vector4 m_vSphereCentre{0, 0, 0, 1};
  float m_fRadius = kBallRadius;
  std::int32_t m_nTickCount = 0;
  std::int32_t m_nBounceCount = 0;
  std::int32_t m_nStuckCount = 0;
  std::int32_t m_nSlowRollCount = 0;
  std::int32_t m_nHoldCount = 0;
  std::int32_t m_nWaterTick = 0;
  std::uint8_t m_bContact = 0;  // a plain contact in this tick
  std::uint8_t m_bInWater = 0;
  std::uint8_t m_bHomingUsed = 0;
  std::uint8_t m_bTouched45 = 0;
  std::uint8_t m_bWaterShown = 0;  // in the water, for display
  Vector4 m_vTickStart{0, 0, 0, 1};
  Vector4 m_vWaterEntry{0, 0, 0, 1};
  Vector4 m_vReleaseVelocity{0, 0, 0, 1};
  float m_fPinHeight = 0.0f;
  std::int32_t m_nLastAttribute = 1;

  // Record and replay.
  BallInfo m_Info;
  BallState* m_pCursor = nullptr;
  BallState m_RestState;
  Vector4 m_vRestPoint{0, 0, 0, 1};
  std::int32_t m_nSurfaceAttribute = 0;  // the lie before a shot; the replayed state's attribute
  Matrix4 m_mOrientation{};
  std::uint8_t m_bSkipped = 0;  // the replay was skipped (read by the effects)
  CLinkList m_Events;

  // Display.
  CModelNodeVu* m_pNearModel = nullptr;  // level "3000"
  CModelNodeVu* m_pFarModel = nullptr;   // level "500"
  CModelNodeVu* m_pCurrentModel = nullptr;
  CModelNode* m_pCoin = nullptr;
  CModelNode* m_pShadow = nullptr;
  std::uint8_t m_bTeedUp = 0;     // set by the round driver: the ball sits on the tee
  std::uint8_t m_bCoinShown = 0;  // the coin marks the ball at rest on the green

 private:
  // The drawn matrix of the current model: orientation, position, minimum projected size, sink, tee.
  void UpdateModelMatrix();
  // Sets up a ball model loaded from the current pack: light 11, mode 3, own matrix, program 14.
  CModelNodeVu* LoadBallModel(int code, const char* level, bool animated);
  // Deletes the two ball models (a new load replaces them; the shadow and the coin stay).
  void ReleaseBallModels();
  void AttachToWorld(CModelNode* model);
  CSceneNode* LightNode(int i) const;
  std::uint8_t m_bModelMissing = 0;  // a ball model file of the last load was not found

  void CopyState(const BallState& state);
  float WindFactor() const;

  IBallCourse* m_pCourse = nullptr;
  IBallFlag* m_pFlag = nullptr;
  IBallEffects* m_pEffects = nullptr;
  IBallRound* m_pRound = nullptr;
  IBallScene* m_pScene = nullptr;
};
