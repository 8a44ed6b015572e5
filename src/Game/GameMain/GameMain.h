#pragma once
// CGameMain: the round scene. It builds the round's scene (render passes, light and fog sets, tee,
// cup marker, lens flare, shadow), sets the round up for its game mode, runs the fixed step machine
// once per frame, loads the hole, golfers, animations, club sets, balls and effects by load id on the
// job thread while it waits in a loading step, and lights and presents each hole. One instance lives
// for the whole run; other parts of the game reach it through g_pGameMain.
#include <cstdint>
#include <string>

#include "Game/Ball/BallSeams.h"
#include "Game/Camera/CameraRound.h"
#include "Game/Course/CourseRound.h"
#include "Lib/Scene/CameraNode.h"
#include "Game/Character/Character.h"
#include "Game/Character/CharacterRound.h"
#include "Game/GameData/SaveData.h"
#include "Game/GameMain/ComShotPlan.h"
#include "Lib/Collision/Map/HeightMap.h"
#include "Lib/File/PackDir.h"
#include "Lib/Form/Form.h"
#include "Lib/Thread/JobThread.h"
#include "qmk/console/VuMath.h"

class CAlphaTestNode;
class CBall;
class CBlendStateNode;
class CCamera;
class CCameraNode;
class CClub;
class CCupMarker;
class CEffectMgr;
class CFogNode;
class CInpaneMgr;
class CLensFlareNode;
class CLightNode;
class CLoadingScreen;
class CPin;
class CPlayMenuMgr;
struct CRoundState;
struct MissionRecord;
class CPlugNode;
class CResultMgr;
class CScreenRectNode;
class CShotInputMgr;
class CTee;
class Course;
class DrawNodeVec;
class GameCameraMgr;
class ScreenFade;
class TerrainGridA;
class TerrainGridB;

// The round's steps; effects, cameras, golfer, panes and sound switch on these numbers.
enum GameStep : std::int32_t {
  STEP_ROUND_START = 0,
  STEP_HOLE_FADE = 1,
  STEP_NEXT_HOLE = 2,
  STEP_HOLE_WAIT = 3,
  STEP_PLAYER_CHANGE = 4,
  STEP_PLAYER_LOAD = 5,
  STEP_SHOT_SETUP = 6,
  STEP_PRE_SHOT = 7,
  STEP_MISSION_WINDOW = 8,
  STEP_AIM_SETUP = 9,
  STEP_AIM = 10,
  STEP_AIM_COM = 11,
  STEP_SWING = 12,
  STEP_FLIGHT = 13,
  STEP_BALL_STOP = 14,
  STEP_SHOT_END = 15,
  STEP_REPLAY_SETUP = 16,
  STEP_REPLAY_SHOT = 17,
  STEP_TRAINING_MENU = 18,
  STEP_HOLE_OUT = 19,
  STEP_HOLE_OUT_SHOW = 20,
  STEP_HOLE_OUT_WAIT = 21,
  STEP_SCORE_BOARD = 22,
  STEP_HOLE_END = 23,
  STEP_MISSION_TRY = 25,
  STEP_MISSION_END = 26,
  STEP_MISSION_RESULT = 27,
  STEP_MISSION_RETRY = 28,
  STEP_AIM_VIEW_A = 29,
  STEP_AIM_VIEW_B = 30,
  STEP_SPARE_VIEW = 31,
  STEP_PLAY_MENU = 32,
  STEP_BOARD_VIEW = 33,
  STEP_ROUND_END = 34,
  STEP_RESULT_LOAD = 35,
  STEP_RESULTS = 36,
  STEP_CHARA_SHOW = 37,
  STEP_TOURNAMENT_NEXT = 38,
  STEP_MISSION_NEXT = 39,
  STEP_SURVIVAL_NEXT = 40,
  STEP_EXIT = 41,
  STEP_EDIT_MISSION = 42,
  STEP_COUNT = 43,
};

// Steps in which the round neither updates nor renders its 3D scene.
bool GameStep_IsLoading(int step);

// Load ids of the load list.
enum LoadId : std::int16_t {
  LOAD_END = -1,
  LOAD_CHARA = 1,  // 1-4: the golfer of player id - 1
  LOAD_ANIME = 5,  // 5-8: the animation archive of player id - 5
  LOAD_HOLE = 17,  // the course, its shadow data and the pin
  LOAD_HUD = 19,   // head-up display textures and in-play menu pages
  LOAD_RESULT = 22,
  LOAD_CLUB = 23,          // 23-26: the club set of player id - 23
  LOAD_BALL = 27,          // 27-30: the ball of player id - 27
  LOAD_EFFECTS = 32,       // the round's fixed effects
  LOAD_EQUIP_EFFECTS = 33  // 33-36: ball and club effects of the preceding per-player entry
};

constexpr int kLoadListSize = 38;

struct LoadEntry {
  std::int16_t m_sId;
  std::uint8_t m_bPrefetched;
  std::uint8_t m_bFlag2;
};

struct LoadList {
  std::int32_t m_nRead;
  std::int32_t m_nCount;
  LoadEntry m_aEntry[kLoadListSize];
};

// States of the load job.
enum LoadJobState : std::uint32_t {
  JOB_IDLE = 0,
  JOB_RUN_LIST = 1,
  JOB_PREFETCH = 2,
  JOB_REACTION_VOICE = 3,
  JOB_FINISHED = 7,
};

// The golfer model buffer: one golfer's model at a time.
constexpr std::uint32_t kCharaModelBufSize = 1441792;
// A background read needs a larger free block than this, so the game thread keeps room.
constexpr std::uint32_t kBackgroundReadFree = 1572864;

// Whether a whole-file read of `size` bytes may go ahead with this largest free block.
bool LoadFileFits(bool background, std::uint32_t maxFreeBlock, std::uint32_t size);
// A whole file in a new heap block aligned to 64 bytes, when LoadFileFits allows it; null when it
// does not or when the file cannot be opened. The size read goes to *size.
std::uint8_t* LoadFileChecked(const char* path, bool background, std::uint32_t* size);

// The round's file names.
void GameMain_CharaModelPath(char* out, std::size_t size, int fileNo);
void GameMain_CharaTexturePath(char* out, std::size_t size, int fileNo, int variant);
void GameMain_CharaAnimePath(char* out, std::size_t size, int fileNo);
// Course id and hole 0-based, layout 0 or 1.
void GameMain_ShadowDataPath(char* out, std::size_t size, int course, int hole, int layout);
// "pin%02d.gom" of the course number (course id + 1): its own below 8, else pin 1.
void GameMain_PinModelName(char* out, std::size_t size, int courseNo);

// A background colour, bytes 0-255.
struct Rgb4 {
  std::uint8_t r, g, b, a;
};
// The background colour that shows where the sky is hidden: by course, layout variant, hole
// (0-based) and weather class; the edit course (7) by its sky index 0-3 instead of layout and hole.
Rgb4 GameMain_BackgroundColour(int course, int layout, int hole, int weather, int sky);
// The far distance of fog node 0 or 1 on the edit course under sky 0-3.
float GameMain_EditFogFar(int sky, int node);
// Whether the sun's lens flare may show on a hole (hole 0-based).
bool GameMain_LensFlareAllowed(int course, int layout, int hole, int weather);
// The game camera of the pre-shot view: the course's own intro on course 6, the fly-over elsewhere.
int GameMain_PreShotCamera(int course);

constexpr char kCommonPackPath[] = "maingame/common/common.lza";
constexpr char kTrainingBallPackPath[] = "maingame/item/training_ball.lza";
constexpr char kLensFlareTexture[] = "menu/lensflare.tm2";

// Hole-out message ids of the result pane.
enum HoleOutMessage {
  HOLEOUT_PAR = 0,
  HOLEOUT_BOGEY = 1,
  HOLEOUT_DOUBLE_BOGEY = 2,
  HOLEOUT_TRIPLE_BOGEY = 3,
  HOLEOUT_ALBATROSS = 6,
  HOLEOUT_EAGLE = 7,
  HOLEOUT_BIRDIE = 8,
  HOLEOUT_GIVEN_UP = 12,
  HOLEOUT_ACE = 15,
  HOLEOUT_WON = 16,
  HOLEOUT_HALVED = 17,
  HOLEOUT_LOST = 18,
  HOLEOUT_OTHER = 30,
};

// Shot result messages shown when the ball comes to rest.
enum ShotMessage { SHOTMSG_POWER = 4, SHOTMSG_WATER = 9, SHOTMSG_UNPLAYABLE = 10, SHOTMSG_OB = 14 };

// One vibration request of the controller.
struct PadRumble {
  float m_fTimeMs;
  std::uint8_t m_ucStrength;
  std::int32_t m_nMotor;
};
// The impact's vibration: one request with the putter, two by the impact grade otherwise.
int GameMain_ImpactRumble(int club, int grade, PadRumble out[2]);
// Ball ticks that catch up with a swing already past its impact frame.
int GameMain_CatchUpTicks(float current, float impact);
// What a shot costs the gauge: by the equipped items (club set, ball, two accessories), the impact
// grade and the shot kind (3 a putt, 1 a power shot).
float GameMain_GaugeCost(const std::int16_t items[4], int grade, int shotKind);
// The hole-out message of a score with nothing else deciding it: an ace, or by strokes to par.
int GameMain_ScoreMessage(int strokes, int par);
// Holes still to play after the current one (the round's holes wrap from 17 to 0).
int GameMain_HolesLeft(const CRoundState& round);
// Training's course after hole 17: the next open stock course, or the same when no other is open.
int GameMain_NextTrainingCourse(int course);
// The next survival opponent after `beaten` wins (not the previous one's golfer) and its level.
void GameMain_SurvivalOpponent(int beaten, int previous, int* golfer, int* level);
// The prediction's record of where a penalty puts the ball.
struct DropPoint {
  static constexpr float kNone = 3.4028235e38f;  // drop x: no drop position
  float m_fDistance = 0.0f;                      // from the cup, for the turn decision of this shot
  Vector4 m_vStop{0, 0, 0, 1};
  Vector4 m_vDrop{kNone, 0, 0, 1};
  std::int32_t m_nDropSurface = 0;
  bool HasDrop() const { return m_vDrop.x != kNone; }
  void ClearDrop() { m_vDrop.x = kNone; }
};

class CGameMain;

// The round's load job on the job thread.
class CGameMainJob : public CJob {
 public:
  explicit CGameMainJob(CGameMain* owner) : m_pOwner(owner) {}
  void Exec() override;

 private:
  CGameMain* m_pOwner;
};

// A file image in a heap block.
struct RoundFile {
  std::uint8_t* m_pData = nullptr;
  std::uint32_t m_nSize = 0;
  void Free();
  bool IsLoaded() const { return m_pData != nullptr; }
};

class CGameMain : public CForm,
                  public ICourseRound,
                  public IBallScene,
                  public IBallRound,
                  public ICameraRound,
                  public ICharacterRound {
 public:
  static constexpr int kCameraNodes = 8;
  static constexpr int kLightNodes = 12;
  static constexpr int kFogNodes = 2;
  static constexpr int kPlayers = 4;
  // Entries of the pack arrays.
  enum PackSlot {
    PACK_COMMON = 0,
    PACK_CHARA_TEXTURES = 3,
    PACK_CHARA_ANIME = 5,
    PACK_TRAINING_BALL = 6,
    PACK_CLUB = 8,
    PACK_COUNT = 9
  };
  // The prefetch buffers: the next golfer's model and texture packs, its animation archive and the
  // club-set pack.
  enum PrefetchSlot { PREFETCH_MODEL, PREFETCH_TEXTURES, PREFETCH_ANIME, PREFETCH_CLUB, PREFETCH_COUNT };

  CGameMain();
  ~CGameMain() override;
  CGameMain(const CGameMain&) = delete;
  CGameMain& operator=(const CGameMain&) = delete;

  // CForm.
  void Update() override;
  void Draw() override;
  int Init(CForm* previous) override;
  void Term(CForm* next) override;

  void Reset();
  // The warm-up of the random state at entry: seconds byte (BCD, taken as a plain number) rounds of
  // one rand call and one step of every seed slot.
  static void WarmUpRandom(std::uint8_t secondsByte);

  // Scene (GameMainScene.cpp).
  void CreateScene();
  void CreateCameraMgr();
  void ReleasePlayObjects();
  void ReleaseHoleObjects();
  void ResetHoleObjects(bool all);
  void DetachRoundObjects();
  CCameraNode* GetCameraNode(int i) override { return m_pCameraNodes[i]; }
  CLightNode* GetLightNode(int i) override { return m_pLightNodes[i]; }
  CFogNode* GetFogNode(int i) override { return m_pFogNodes[i]; }

  // ICourseRound, IBallRound.
  CPackDir* GetMainPack() override { return m_pPackDir[PACK_COMMON]; }
  CCamera* GetGameCamera(int id) override;
  bool GetCameraToWorld(Matrix4* matrix) override;
  float GetImpactFrame() override;
  int GetFrameStep() override;
  void BallState(CBall& ball) override;

  // ICharacterRound (GameMainCharacterRound.cpp; GetStep is the camera seam's).
  bool HasController() override;
  void GetStick(float* x, float* y) override;
  bool IsComputerInputActive() override;

  // ICameraRound (GameMainCameraRound.cpp).
  int GetStep() override { return m_nStep; }
  CBall* GetBall() override { return m_pBall; }
  bool GetGolferMatrix(Matrix4* matrix) override;
  float GetGroundHeight(float x, float z) override;
  bool HitTest(const Vector4& from, const Vector4& to, CameraHit* hit) override;
  Vector4 GetCupPoint() override;
  Vector4 GetTeePoint() override;
  int GetRoutePointCount() override;
  Vector4 GetRoutePoint(int i) override;
  int GetOccluderCount() override;
  void GetOccluderBox(int i, Vector4* min, Vector4* max) override;
  void SetOccluderAlpha(int i, float alpha) override;
  bool GetGolferBox(Vector4* min, Vector4* max) override;
  void SetGolferNearHiding(bool on) override;
  CEffectMgr* GetEffects() override { return m_pEffectMgr; }
  bool HitWalls(const Vector4& from, const Vector4& to, float radius, CameraWallHit* hit) override;
  bool GetCourseBox(Vector4* min, Vector4* max) override;
  bool IsEditCourse() override;
  bool IsEquipmentChanged() override { return static_cast<const CGameMain*>(this)->IsEquipmentChanged(); }
  void SetLensFlareShown(bool shown) override;
  void SetOverheadLighting(bool on) override { SetupLighting(on); }
  CCamera* GetCurrentCamera() override;
  void TrackApproach(float distance) override;

  // Step machine (GameMainStep.cpp).
  void ApplyStepRequest();
  void ExecStep();
  void RequestStep(int step) { m_nNextStep = step; }
  void RebuildBall();
  // The course answers where the ball is (the aim starts there): told whenever the ball moves.
  void TellCourseTheBall();
  void RebuildClub();

  // Round set-up, hole start and player change (GameMainRound.cpp, GameMainHole.cpp).
  void InitRound();
  void InitRoundResume();
  void ClearResumeRecord();
  void DrawRoundWinds();
  void StepRoundStart();
  void StepHoleFade();
  void StepNextHole();
  void StepHoleWait();
  void StepPlayerChange();
  void StepPlayerLoad();
  void StepShotSetup();
  void StepPreShot();
  void StepMissionWindow();
  void StepAimSetup();
  void StepAim();
  void StepAimCom();
  // The in-play menu: opened from aiming on the menu button (false when it is not), step 32 waits
  // until it has closed.
  bool OpenPlayMenu();
  void StepPlayMenu();
  // The views and boards aiming switches to (GameMainViews.cpp): the board button by game mode
  // (false when it opens nothing), and the way back to the step a board was opened from.
  bool OpenBoard();
  void StepAimViewA();
  void StepAimViewB();
  void StepAimView(bool overhead);
  void StepSpareView();
  void StepBoardView();
  void ReturnFromBoard();
  // The camera manager's view byte: off, the current view stands still under a menu or board.
  void SetCameraView(bool on);

  // Missions (GameMainMission.cpp): the try judged where the ball stopped, the steps after it, the
  // golfer's reactions and the clock that runs while aiming (false once it has run out).
  void JudgeMissionTry();
  void StepMissionTry();
  void StepMissionEnd();
  void StepMissionResult();
  void StepMissionRetry();
  void PlayMissionClearReaction();
  void PlayMissionFailReaction();
  void PlayMissionReaction(bool cleared);
  bool TickMissionTime();
  void SetupHoleShadow();
  void RequestHoleBanks();

  // The development mission editor, step 42 (GameMainEditMission.cpp). OpenMissionEditor stores the
  // step to come back to and requests the editor (false outside a mission); RunMissionEditor is false
  // once EXIT was chosen. The text lines of a frame collect in m_EditScreen.
  bool OpenMissionEditor();
  void StepEditMission();
  bool RunMissionEditor();
  void EditMissionRecord();
  void EditMissionTee(MissionRecord& m, int delta);
  void SaveMissionText();
  // Formats one piece at the end of the buffer and counts it in m_nEditTextLength; its length.
  int AppendMissionText(std::string& buffer, const char* format, ...) __attribute__((format(printf, 3, 4)));
  void DrawDebugText(float x, float y, int attribute, const char* format, ...)
      __attribute__((format(printf, 5, 6)));

  // Load list and load job (GameMainLoad.cpp, GameMainPrefetch.cpp).
  void ClearLoadList();
  // False (one log line) when the list is full.
  bool AddLoad(std::int16_t id);
  void ExecLoadList();
  void PreloadList();
  bool PrefetchEntry(int id, bool background);
  bool UnloadEntry();
  bool BuildEntry();
  // False when the common pack holds no pin of that number.
  bool LoadPin(int courseNo);
  bool LoadCommonPack();
  void LoadRoundBanks();
  void JobExec();
  bool LoadTrainingBallPack();
  void FreePrefetch();
  void FreePack(int slot);

  // Hole presentation (GameMainLighting.cpp, GameMainWeather.cpp).
  void SetupLighting(bool on);
  void ChangePlayer();
  void SetupLensFlare();
  void ShowLensFlare();
  void HideLensFlare();
  void SetupShadowLight();
  void SetupShadowCasters();
  void SetShadowDarkness(int weather);
  void ApplyWeatherItems(std::int16_t hole, bool keep);
  void RestartHole();
  void ResetPlayerBalls();
  bool IsEquipmentChanged() const;
  bool IsComPlanReady() const { return m_bComPlanReady != 0; }

  // The seams of later parts (RoundSeams.h).
  void RequestBank(int bank, int value);
  void BindRequestedBanks();
  void LoadRequestedBanks();
  void FreeRequestedBanks();
  void ReleaseBank(int bank);
  void ClearComFlags();
  void BuildComTargets();
  bool ChooseNextPlayer(bool peek);

  // The shot: its set-up at the lie (GameMainShotSetup.cpp), the aiming views and the hand-over to
  // the swing (GameMainAim.cpp), the launch worked out and the whole flight simulated on commit
  // (GameMainShotLaunch.cpp), what that flight decides in advance (GameMainPredict.cpp) and the
  // golfer's stance at the ball (GameMainGolferPose.cpp).
  void ClearShotFlags();
  void SetupShotLie();
  // A ball put where the course's ground lies under it between the heights top and bottom (0.0001
  // above the hit), with that ground's collision attribute; left as it is where nothing is hit.
  void DropOntoCourse(Vector4* at, float top, float bottom, float radius, int* attribute);
  void PlaceBallAtLie();
  void PrepareGolfer();
  float DistXZ(const Vector4& point) const;
  void SetupPreShotHud();
  void UpdateGridOverlay();
  bool SetGridSpacing();
  void UpdateGridB();
  // The frames of the swing hand-over: true on the frame that requests the swing step.
  bool HandOverSwing(bool computer);
  void CalcLaunch(Vector4* velocity, float* backSpin, float power, bool withSlope);
  float SolveLaunch(Vector4* velocity, float* backSpin, float power, float target);
  void DrawShotErrors();
  void SimulateShot();
  void PredictShotOutcome();
  void FindDropPoint();
  bool IsUnplayable(const Vector4& position);
  bool IsGiveUp();
  void PoseGolferAtBall();
  void PlaceGolferAtBall(bool withGround);
  void SettleGolferFeet(const Vector4& position);

  // The computer golfer's plan of the shot (GameMainComPlan.cpp); PlanComputerShot plans, refines
  // and sets the round's aim from the plan.
  void PlanComputerShot();
  void PlanComShot();
  void RefineComShot();
  void DrawComSwing();
  void DrawComPowerError();
  float ChooseComTarget(float clubDistance, Vector4* target);
  bool JitterComTarget(float radius, int tries, Vector4* target);
  void LaunchPlannedShot();
  void SimulatePlannedShot();
  ComShotPlan* GetComPlan() { return m_pComPlan; }
  Vector4 ComShotStart() const;
  void PutBallAtLie();
  // The golfer's legs stand within their limits facing this aim.
  bool TryComStance(float aim);

  // Swing, flight and ball at rest (GameMainSwing.cpp, GameMainShot.cpp).
  void StepSwing();
  void StepFlight();
  void StepBallStop();
  void StepShotEnd();
  CPin* GetPin() { return m_pPin; }
  bool IsPowerShot() const;
  void ConsumeGauge();
  void CheckItemExp(int phase);
  void AddShotStroke();
  void ReturnBall(bool removeStroke);
  void RecordShotStats();
  bool IsHoleDecided();
  // The penalty flags of the shot: out of bounds, water, unplayable.
  bool HasPenalty() const { return m_bOutOfBounds || m_bWaterHazard || m_bUnplayable; }
  void ClearPenalties() { m_bOutOfBounds = m_bWaterHazard = m_bUnplayable = false; }
  // What steps 12 and 17 share at the impact; `first` is the real swing, not a replay.
  void LaunchShot(bool first);

  // The hole's replay record (GameMainReplayRecord.cpp): begun at the hole's set-up, a stroke's
  // seeds, item experience and header at its set-up, its swing and the course's clocks at its
  // commit; in replay mode the same read back.
  void BeginHoleReplay();
  void RecordReplayHeader();
  void RestoreReplayHeader();
  void RecordStrokeStart();
  void RecordStrokeSwing();
  // Replay mode: the course's clocks set back by the frames the replay input takes to its commit.
  void RewindReplayClocks();

  // Instant replay (GameMainReplay.cpp).
  bool CheckReplayButton();
  void StepReplaySetup();
  void StepReplayShot();

  // Hole out, score boards and hole end (GameMainHoleOut.cpp, GameMainScoreBoard.cpp).
  void StepTrainingMenu();
  void StepHoleOut();
  void StepHoleOutShow();
  void StepHoleOutWait();
  void StepScoreBoard();
  void StepHoleEnd();
  int HoleOutMessage() const;
  void ScoreHole();
  void SetMatchStanding();
  std::int16_t GetTotalToPar(int player) const;
  std::int32_t GetTeamToPar(int team) const;
  bool IsMatchDecided(int unused) const;
  void CheckNewStar();
  void PlayHoleOutMotion();
  bool IsMatchMode() const;
  // The next hole: hole + 1 (mod 18), hole objects reset, step 2.
  void GoToNextHole();

  // Round end and result chain (GameMainRoundEnd.cpp, GameMainResultChain.cpp).
  void StepRoundEnd();
  void StepResultLoad();
  void StepResults();
  void StepCharaShow();
  void StepTournamentNext();
  void StepMissionNext();
  // Course, hole, weather, tee, cup and wind of mission `m` from its record.
  void SetUpMissionHole(int m);
  void StepSurvivalNext();
  void StepExit();
  void BuildAcquisitionLists();
  bool AddAcqItem(int item);
  bool AddAcqBit(int bit);
  void CommitAcquisitions();
  // The result screens' lists filled from what the round won.
  void HandAcquisitionsToResults();
  void CheckTournamentCourse();
  void AddMissionReward();
  void UpdateCourseRecord();

  // The game system's freeze-frame and display-hold flags, both at once.
  static void SetFreezeFlags(bool on);
  static void SetDisplayHold(bool on);

  // Steps.
  std::int32_t m_nStep = 0;
  std::int32_t m_nNextStep = -1;
  std::int32_t m_nPrevStep = -1;
  std::int32_t m_nExitScene = -1;
  std::int32_t m_nStepFrame = 0;
  std::int32_t m_nSubStep = 0;
  std::int32_t m_nEquipFrame = 0;
  std::int32_t m_nWork = 0;
  std::int32_t m_nEditReturnStep = -1;
  // The mission editor: menu line, value editor open, value line, the mission the jump offers, the
  // tee line's cursor and the saved text's length; the jump to the first mission records nothing.
  std::int32_t m_nEditMenuCursor = 0;
  std::uint8_t m_bEditing = 0;
  std::int32_t m_nEditField = 0;
  std::int32_t m_nEditMission = 0;
  std::int32_t m_nEditTeeCursor = 0;
  std::int32_t m_nEditTextLength = 0;
  bool m_bEditJumpFirst = false;
  std::string m_EditScreen;  // this frame's editor lines
  std::string m_EditShown;   // the lines last written to the debug output
  bool m_bFirstHole = true;
  bool m_bTrainingBall = false;
  bool m_bResumed = false;
  bool m_bHoleLoaded = false;
  bool m_bItemChecks = false;
  // A load of the list found its file missing or damaged; the round leaves for the main menu.
  bool m_bLoadFailed = false;
  std::int32_t m_nClubSetId = 0;
  std::int32_t m_nBallId = 0;

  // From the swing to the hole end (the per-shot flags stand with the shot under way below).
  bool m_bExtraHoles = false;

  // What the round won, committed to the save block when it ends.
  std::int16_t m_AcqItems[4] = {};
  std::int32_t m_nAcqItems = 0;
  std::int32_t m_AcqBits[4] = {-1, -1, -1, -1};
  std::int32_t m_nAcqBits = 0;
  std::int32_t m_nAcqCourse = -1;

  // Scene.
  CCamera* m_pHudCamera = nullptr;
  GameCameraMgr* m_pCameraMgr = nullptr;
  CCameraNode* m_pCameraNodes[kCameraNodes] = {};
  CLightNode* m_pLightNodes[kLightNodes] = {};
  CFogNode* m_pFogNodes[kFogNodes] = {};
  ScreenFade* m_pFade = nullptr;
  CEffectMgr* m_pEffectMgr = nullptr;
  CAlphaTestNode* m_pAlphaTestNodes[2] = {};
  CBlendStateNode* m_pBlendNode = nullptr;
  CScreenRectNode* m_pScreenRect = nullptr;
  Course* m_pCourse = nullptr;
  CTee* m_pTee = nullptr;
  CPin* m_pPin = nullptr;
  CCupMarker* m_pCupMarker = nullptr;
  CLensFlareNode* m_pLensFlare = nullptr;
  std::uint8_t m_bLensFlareAllowed = 0;
  TerrainGridA* m_pGridA = nullptr;
  TerrainGridB* m_pGridB = nullptr;
  CPlugNode* m_pShadowNode = nullptr;
  CModelNode* m_pShadowClubModel = nullptr;
  RoundFile m_SwdData;  // the hole's shadow data
  CInpaneMgr* m_pInpaneMgr = nullptr;
  CResultMgr* m_pResultMgr = nullptr;
  CPlayMenuMgr* m_pPlayMenuMgr = nullptr;
  DrawNodeVec* m_pDrawNodeVec = nullptr;
  CShotInputMgr* m_pShotInputMgr = nullptr;
  CLoadingScreen* m_pLoadingScreen = nullptr;

  // Load list and job.
  CGameMainJob m_LoadJob;
  LoadList m_LoadList;
  std::uint32_t m_nSavedYield = 0;
  std::uint8_t* m_pCharaModelBuf = nullptr;
  RoundFile m_PackBuf[PACK_COUNT];
  CPackDir* m_pPackDir[PACK_COUNT] = {};
  RoundFile m_ItemPackBuf[PREFETCH_COUNT];
  std::int32_t m_nLastLoadPlayer = 0;  // the player of the latest per-player entry

  // Players and their objects.
  std::int32_t m_nActivePlayer = 0;
  std::int32_t m_nNextPlayer = -1;
  std::int32_t m_nPrefetchPlayer = -1;
  std::int32_t m_nTrainingBallPlayer = 0;
  std::int32_t m_nTrainingClubPlayer = 0;
  CCharacter* m_pChara = nullptr;
  CBall* m_pBall = nullptr;
  CClub* m_pClub = nullptr;
  CCharacter* m_pCharas[kPlayers] = {};
  CBall* m_pBalls[kPlayers] = {};
  CClub* m_pClubs[kPlayers] = {};
  CHeightMap m_LegRecords[kPlayers][2];

  // Replay, resume and rival play.
  std::int32_t m_nReplaySlot = -1;
  std::int32_t m_nReplayStrokes = 0;
  std::int16_t m_SavedItems[4] = {};
  std::int32_t m_SavedItemExp[4] = {};
  std::uint8_t m_aucSavedOptions[2] = {};
  std::uint8_t m_aucSavedLook[60] = {};  // replay mode: the custom golfer's own look
  ReplayCustomCopy m_SavedCustom{};      // replay mode: the custom golfer's own values, which strokes replace
  bool m_bReplayApplied = false;         // the replay's start replaced the player's own values
  std::int32_t m_anVoiceSet[2] = {};     // the two commentators' voice sets of the hole
  std::uint8_t m_bComPlanReady = 0;

  // The shot under way: what its commit decided, its launch values and the drop-point record.
  std::int32_t m_nShotMessage = 0;
  bool m_bPowerShot = false;
  bool m_bReplayAllowed = false;
  bool m_bFlightSkipped = false;
  bool m_bOutOfBounds = false;
  bool m_bWaterHazard = false;
  bool m_bUnplayable = false;
  bool m_bGiveUp = false;
  bool m_bResultBooked = false;  // the hole-out booking (or the mission try's) is done
  bool m_bHoleDecided = false;
  bool m_bNewStar = false;
  float m_fAimAngle = 0.0f;
  std::int32_t m_nClubIndex = -1;
  std::uint8_t m_bComReleased = 0;  // the computer golfer's aim record: the swing has been released
  Vector4 m_vShotVelocity{0, 0, 0, 1};
  float m_fShotBackSpin = 0.0f;
  float m_fShotSideSpin = 0.0f;
  float m_fShotBounce = 0.0f;
  float m_fLiePower = 0.0f;
  float m_fDirError = 0.0f;
  float m_fSwingSide = 0.0f;
  Vector4 m_vAimPoint{0, 0, 0, 1};  // the aim point kept when the swing is committed
  DropPoint m_DropPoint;
  DropPoint* m_pDropPoint = &m_DropPoint;
  ComShotPlan m_ComPlan;
  ComShotPlan* m_pComPlan = &m_ComPlan;
  float m_fAddressAngle = -1.57f;
  float m_fGridSpacing = 0.0f;
  bool m_bHandingOver = false;  // the swing hand-over's frames are running

 private:
  friend class CGameMainJob;
  using StepHandler = void (CGameMain::*)();
  static const StepHandler s_aStepHandler[STEP_COUNT];

  void AfterStep();
  void EquipmentRebuild();
  void CompleteHole();
  void ReleaseHoleCollision();
  void ReleaseShadowNode();
  // Per load id.
  bool ExecEntry(int id);
  bool LoadChara(int player, bool prefetched);
  bool LoadAnime(int player, bool prefetched);
  bool LoadClub(int player, bool prefetched);
  bool LoadBall(int player);
  bool LoadHole();
  void SetEquipEffects(int player);
  void DeleteChara(int player);
  void DeleteClub(int player);
  // A player's ball or club set made as its load id makes it; *loaded says whether its files were read.
  CBall* MakeBall(int item, bool* loaded);
  CClub* MakeClub(int player, int item, bool prefetched, bool* loaded);
  // Unpacks block 0 of an SLZ chain into a new pack entry with its directory; false after one log
  // line naming the file.
  bool UnpackPack(int slot, const std::uint8_t* chain, std::uint32_t size, const char* name);
  // A stock golfer's model pack into the golfer model buffer: the model image's size, 0 after one log
  // line when it is too large for the buffer or damaged.
  std::uint32_t UnpackCharaModel(const std::uint8_t* chain, std::uint32_t size, const char* name);
  // Notes a load that failed: the round leaves for the main menu.
  void NoteLoadFailure();
  std::uint8_t* ReadForeground(const char* path, std::uint32_t* size);
};

extern CGameMain* g_pGameMain;

// The scene maker the program registers for the round's slot.
CForm* MakeGameMain();
