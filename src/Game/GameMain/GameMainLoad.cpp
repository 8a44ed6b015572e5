// The round's load list and the load job's full run: each load id makes its objects (golfers and
// their animations, club sets, balls, the hole with its shadow data and pin, effects), and the packs
// the round holds in memory (the common pack, the training balls, the golfer's textures).
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Game/Ball/Ball.h"
#include "Game/CharaModel/CharaModel.h"
#include "Game/Character/CharacterModelId.h"
#include "Game/Club/Club.h"
#include "Game/Course/Course.h"
#include "Game/GameData/GameState.h"
#include "Game/GameData/RoundCourse.h"
#include "Game/GameMain/GameMain.h"
#include "Game/GameMain/RoundSeams.h"
#include "Game/GameMain/ShadowData.h"
#include "Game/Effect/EffectMgr.h"
#include "Game/PlayMenu/PlayMenuMgr.h"
#include "Game/Result/ResultMgr.h"
#include "Game/Inpane/InpaneMgr.h"
#include "Game/Pin/Pin.h"
#include "GameSystem/RoundLoadNote.h"
#include "Lib/File/File.h"
#include "Lib/File/FileDevice.h"
#include "Lib/File/Slz.h"
#include "Lib/HiG/HiGData.h"
#include "Lib/HiP/HiPlugCache.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Scene/FogNode.h"
#include "Lib/Scene/LightNode.h"
#include "qmk/qmkBase/DebugPrint.h"

namespace {

// Makes a pack the file device's current memory pack for one scope.
class CurrentPack {
 public:
  // The former pack is remembered and comes back in the destructor, so scopes can nest and an
  // early return restores it too. Neither pack is owned here, and copying is barred because a copy
  // would restore the pack a second time.
  explicit CurrentPack(CPackDir* pack) : m_pPrevious(g_FileDevice.m_pCurPack) {
    g_FileDevice.m_pCurPack = pack;
  }
  ~CurrentPack() { g_FileDevice.m_pCurPack = m_pPrevious; }
  CurrentPack(const CurrentPack&) = delete;
  CurrentPack& operator=(const CurrentPack&) = delete;

 private:
  CPackDir* m_pPrevious;
};

// A stock golfer's colour variant picks its texture pack; a value a save should not hold reads 0.
int VariantOf(const CPlayerState& player) {
  return player.m_sVariant >= 0 && player.m_sVariant <= 3 ? player.m_sVariant : 0;
}

// Ids below SAVE_CUSTOM_FIRST_ID are stock golfers, and the next SAVE_CUSTOM_SLOTS ids are custom
// ones; LoadChara splits at the same bound.
bool IsGolferId(int id) { return id >= 0 && id < SAVE_CUSTOM_FIRST_ID + SAVE_CUSTOM_SLOTS; }

}  // namespace

// --- File names and whole-file reads ----------------------------------------------------------------

void GameMain_CharaModelPath(char* out, std::size_t size, int fileNo) {
  std::snprintf(out, size, "maingame/chara/c%02d.lza", fileNo);
}

void GameMain_CharaTexturePath(char* out, std::size_t size, int fileNo, int variant) {
  std::snprintf(out, size, "maingame/chara/c%02d_tm2_%d.lza", fileNo, variant);
}

void GameMain_CharaAnimePath(char* out, std::size_t size, int fileNo) {
  std::snprintf(out, size, "maingame/chara/c%02d_anm_0.arl", fileNo);
}

void GameMain_ShadowDataPath(char* out, std::size_t size, int course, int hole, int layout) {
  const int c = course + 1, h = hole + 1;
  const char l = static_cast<char>('a' + layout);
  // Numbers in the name start at 1 and layouts at a: course 0, hole 8, layout 1 gives
  // "maingame/course/c01_h09_b/c01_h09_b.swd".
  std::snprintf(out, size, "maingame/course/c%02d_h%02d_%c/c%02d_h%02d_%c.swd", c, h, l, c, h, l);
}

void GameMain_PinModelName(char* out, std::size_t size, int courseNo) {
  // The number counts from 1, as LoadHole passes the course index plus 1: index 6 gives
  // "pin07.gom", and index 7, the edit course, falls back to "pin01.gom".
  std::snprintf(out, size, "pin%02d.gom", courseNo < 8 ? courseNo : 1);
}

bool LoadFileFits(bool background, std::uint32_t maxFreeBlock, std::uint32_t size) {
  // A background read asks for a fixed reserve whatever the file's size. A foreground read needs a
  // block strictly larger than the file, so an exact fit is refused.
  return background ? maxFreeBlock > kBackgroundReadFree : maxFreeBlock > size;
}

// On failure the result is null and the size stays 0. On success the caller owns the block and
// must release it with MemFree.
std::uint8_t* LoadFileChecked(const char* path, bool background, std::uint32_t* size) {
  *size = 0;
  CFile file;
  if (!file.Open(path)) return nullptr;
  // An empty file still asks for one byte, so the allocation is never of size 0; the read then
  // returns nothing and the file counts as failed.
  const std::uint32_t capacity = std::max<std::uint32_t>(file.GetSize(), 1);
  if (!LoadFileFits(background, GetMaxFreeBlock(), capacity)) return nullptr;
  auto* block = static_cast<std::uint8_t*>(MemAlloc(capacity, __FILE__, __LINE__, 64));
  // The read asks for the full capacity, but the size reported below is capped at GetExactSize, so
  // callers do not take extra bytes at the end for data.
  const int got = file.ReadSync(block, static_cast<int>(capacity));
  if (got <= 0) {
    MemFree(block);
    return nullptr;
  }
  *size = std::min<std::uint32_t>(static_cast<std::uint32_t>(got), file.GetExactSize());
  return block;
}

std::uint8_t* CGameMain::ReadForeground(const char* path, std::uint32_t* size) {
  // Large reads come from the top of the heap, away from the round's lasting objects.
  const std::int32_t mode = SetHeapAllocMode(1);
  std::uint8_t* data = LoadFileChecked(path, false, size);
  SetHeapAllocMode(mode);
  return data;
}

// --- Packs -------------------------------------------------------------------------------------------

void CGameMain::FreePack(int slot) {
  // The pin's flag animations are used in place in the common pack: the model layer forgets them
  // with it, so that a later pack at the same address is parsed afresh.
  if (slot == PACK_COMMON && m_pPackDir[slot]) {
    // The names are looked up while the directory still exists, so this loop has to stay ahead of
    // the delete below.
    for (int i = 0; i < 4; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "flag%02d.anm", i);
      if (const void* data = m_pPackDir[slot]->GetData(name)) HiGForgetData(data);
    }
  }
  // CCharacter keeps a bare pointer to the motion pack. It is cleared only if it points to the
  // pack being freed, so another pack stays set.
  if (slot == PACK_CHARA_ANIME && CCharacter::GetMotionPack() == m_pPackDir[slot])
    CCharacter::SetMotionPack(nullptr);
  // The directory goes before the buffer it was attached to. An empty slot passes through without
  // harm, which lets the loaders call this before every load.
  delete m_pPackDir[slot];
  m_pPackDir[slot] = nullptr;
  m_PackBuf[slot].Free();
}

void CGameMain::FreePrefetch() {
  for (RoundFile& file : m_ItemPackBuf) file.Free();
}

// The slot is emptied first, so a failed unpack leaves no pack in it rather than the old one. The
// packed data still belongs to the caller.
bool CGameMain::UnpackPack(int slot, const std::uint8_t* chain, std::uint32_t size, const char* name) {
  FreePack(slot);
  const std::uint32_t unpacked = SlzData::GetHeapSize(chain, size, 64);
  if (unpacked == 0) {
    AppLog("round: \"%s\" is damaged\n", name);
    return false;
  }
  // The allocation mode is changed for the large buffer alone; the small directory object is made
  // after the old mode is back.
  const std::int32_t mode = SetHeapAllocMode(1);
  RoundFile& file = m_PackBuf[slot];
  file.m_pData = static_cast<std::uint8_t*>(MemAlloc(unpacked, __FILE__, __LINE__, 64));
  file.m_nSize = unpacked;
  SetHeapAllocMode(mode);
  auto* dir = GAME_NEW CPackDir;
  // Attach runs only on data that decoded in full. If either call fails, both the directory and
  // the buffer are released and the slot stays empty.
  if (!SlzData::Decode(chain, size, file.m_pData, unpacked, 0) || !dir->Attach(file.m_pData, unpacked)) {
    AppLog("round: \"%s\" is damaged\n", name);
    delete dir;
    file.Free();
    return false;
  }
  m_pPackDir[slot] = dir;
  return true;
}

// Returns the unpacked size, or 0 for an image that is too large or damaged. The size is checked
// before anything is written to the buffer.
std::uint32_t CGameMain::UnpackCharaModel(const std::uint8_t* chain, std::uint32_t size, const char* name) {
  const std::uint32_t unpacked = SlzData::GetSize(chain, size, 0);
  if (unpacked > kCharaModelBufSize) {
    AppLog("round: \"%s\" unpacks to %u bytes, more than the golfer model buffer's %u\n", name, unpacked,
           kCharaModelBufSize);
    return 0;
  }
  // The buffer takes a new image: the model layer must not take it for the last golfer's, parsed.
  if (m_pCharaModelBuf) HiGForgetData(m_pCharaModelBuf);
  // A model image from a file has never been parsed: its parsed mark (word 1) is 0. One that says
  // otherwise would be taken as parsed and walked without a check.
  std::uint32_t parsed = 1;
  // The mark starts at 1, so an image under 8 bytes, a missing buffer or a failed decode all end
  // in the damaged branch below without tests of their own.
  if (unpacked >= 8 && m_pCharaModelBuf &&
      SlzData::Decode(chain, size, m_pCharaModelBuf, kCharaModelBufSize, 0))
    std::memcpy(&parsed, m_pCharaModelBuf + 4, sizeof parsed);
  if (parsed != 0) {
    AppLog("round: \"%s\" is damaged\n", name);
    return 0;
  }
  return unpacked;
}

bool CGameMain::LoadCommonPack() {
  std::uint32_t size = 0;
  std::uint8_t* chain = ReadForeground(kCommonPackPath, &size);
  if (!chain) {
    AppLog("round: \"%s\" is missing\n", kCommonPackPath);
    NoteLoadFailure();
    return false;
  }
  const bool ok = UnpackPack(PACK_COMMON, chain, size, kCommonPackPath);
  MemFree(chain);
  if (!ok) NoteLoadFailure();
  return ok;
}

bool CGameMain::LoadTrainingBallPack() {
  std::uint32_t size = 0;
  std::uint8_t* chain = ReadForeground(kTrainingBallPackPath, &size);
  if (!chain) {
    // Training goes on with the players' own balls.
    AppLog("round: \"%s\" is missing; the ordinary balls are used\n", kTrainingBallPackPath);
    return false;
  }
  // Unlike LoadCommonPack, this does not call NoteLoadFailure, since the round can go on without
  // the pack; the return value is the only report.
  const bool ok = UnpackPack(PACK_TRAINING_BALL, chain, size, kTrainingBallPackPath);
  MemFree(chain);
  return ok;
}

void CGameMain::NoteLoadFailure() { m_bLoadFailed = true; }

// --- The list ----------------------------------------------------------------------------------------

void CGameMain::ClearLoadList() {
  m_LoadList.m_nRead = 0;
  m_LoadList.m_nCount = 0;
  // Each entry becomes LOAD_END because AddLoad writes no end mark: the first unused entry is what
  // stops ExecLoadList.
  for (LoadEntry& entry : m_LoadList.m_aEntry) entry = LoadEntry{LOAD_END, 0, 0};
}

bool CGameMain::AddLoad(std::int16_t id) {
  // When all entries are in use no LOAD_END remains, and ExecLoadList stops at its own size bound
  // instead.
  if (m_LoadList.m_nCount >= kLoadListSize) {
    AppLog("round: load list full, load %d refused\n", id);
    return false;
  }
  m_LoadList.m_aEntry[m_LoadList.m_nCount++] = LoadEntry{id, 0, 0};
  return true;
}

// Each call does the work of one state. Running the list ends in JOB_FINISHED, while a prefetch
// needs a second call for the reaction voice and then goes idle. The state changes after the work,
// so JOB_FINISHED means the list has been worked through.
void CGameMain::JobExec() {
  switch (m_LoadJob.m_nState) {
    case JOB_RUN_LIST:
      ExecLoadList();
      m_LoadJob.m_nState = JOB_FINISHED;
      break;
    case JOB_PREFETCH:
      PreloadList();
      m_LoadJob.m_nState = JOB_REACTION_VOICE;
      break;
    case JOB_REACTION_VOICE:
      if (IRoundSound* sound = GetRoundSound()) sound->LoadReactionVoice();
      m_LoadJob.m_nState = JOB_IDLE;
      break;
    default:
      break;
  }
}

void CGameMain::ExecLoadList() {
  const std::int32_t tag = SetAllocID(ID_GAME_MAIN);
  while (m_LoadList.m_nRead >= 0 && m_LoadList.m_nRead < kLoadListSize) {
    const int id = m_LoadList.m_aEntry[m_LoadList.m_nRead].m_sId;
    if (id == LOAD_END) break;
    // The result is ignored on purpose of the loop: ExecEntry has already noted a failure, and the
    // remaining entries still load. The read position stays at the end, so a new list needs
    // ClearLoadList first.
    ExecEntry(id);
    ++m_LoadList.m_nRead;
  }
  SetAllocID(tag);
}

bool CGameMain::ExecEntry(int id) {
  // The value -1 means that no tag was changed, as for LOAD_RESULT or an unknown id, and so
  // nothing is put back at the end.
  std::int32_t tag = -1;
  bool ok = true;
  // A per-player id carries the player as its offset: LOAD_CHARA + 2 loads the golfer of player 2.
  if (id >= LOAD_CHARA && id < LOAD_CHARA + kPlayers) {
    tag = SetAllocID(ID_GAME_CHARA);
    ok = LoadChara(id - LOAD_CHARA, false);
  } else if (id >= LOAD_ANIME && id < LOAD_ANIME + kPlayers) {
    tag = SetAllocID(ID_GAME_CHARA);
    ok = LoadAnime(id - LOAD_ANIME, false);
  } else if (id == LOAD_HOLE) {
    tag = SetAllocID(ID_GAME_COURSE);
    ok = LoadHole();
  } else if (id == LOAD_HUD) {
    tag = SetAllocID(ID_GAME_INPANE);
    if (m_pInpaneMgr) m_pInpaneMgr->Load();
    if (m_pPlayMenuMgr) m_pPlayMenuMgr->LoadAll();
  } else if (id == LOAD_RESULT) {
    if (m_pResultMgr) m_pResultMgr->Init();
  } else if (id >= LOAD_CLUB && id < LOAD_CLUB + kPlayers) {
    tag = SetAllocID(ID_GAME_CLUB);
    ok = LoadClub(id - LOAD_CLUB, false);
  } else if (id >= LOAD_BALL && id < LOAD_BALL + kPlayers) {
    tag = SetAllocID(ID_GAME_BALL);
    ok = LoadBall(id - LOAD_BALL);
  } else if (id == LOAD_EFFECTS) {
    tag = SetAllocID(ID_GAME_EFFECT);
    if (m_pEffectMgr) m_pEffectMgr->CreateCourseEffects();
  } else if (id >= LOAD_EQUIP_EFFECTS && id < LOAD_EQUIP_EFFECTS + kPlayers) {
    tag = SetAllocID(ID_GAME_EFFECT);
    // The player is the one of the latest golfer, animation, club or ball load, not the offset in
    // this id, so the entry's place in the list matters.
    SetEquipEffects(m_nLastLoadPlayer);
  }
  if (tag != -1) SetAllocID(tag);
  if (!ok) NoteLoadFailure();
  return ok;
}

// --- Objects by load id ------------------------------------------------------------------------------

bool CGameMain::LoadChara(int p, bool prefetched) {
  m_nLastLoadPlayer = p;
  const CPlayerState& player = g_pGameState->m_aPlayer[p];
  const int c = player.m_sCharaId;
  DeleteChara(p);
  if (!IsGolferId(c)) {
    AppLog("round: player %d's golfer %d is not a golfer\n", p, c);
    return false;
  }
  auto* chara = GAME_NEW CCharacter;
  chara->m_nCharaId = c;
  bool ok = true;
  if (c < SAVE_CUSTOM_FIRST_ID) {
    chara->SetPlugState(1);
    const int fileNo = GetCharacterFileNo(c);
    char model[64], textures[64];
    GameMain_CharaModelPath(model, sizeof model, fileNo);
    GameMain_CharaTexturePath(textures, sizeof textures, fileNo, VariantOf(player));
    RoundFile files[2];
    const char* paths[2] = {model, textures};
    const int slots[2] = {PREFETCH_MODEL, PREFETCH_TEXTURES};
    for (int k = 0; k < 2; ++k) {
      // A prefetched file changes owner: its slot is emptied without a Free, because the two Free
      // calls below release the data.
      if (prefetched && m_ItemPackBuf[slots[k]].IsLoaded()) {
        files[k] = m_ItemPackBuf[slots[k]];
        m_ItemPackBuf[slots[k]] = RoundFile{};
      } else {
        files[k].m_pData = ReadForeground(paths[k], &files[k].m_nSize);
      }
      if (!files[k].IsLoaded()) {
        AppLog("round: \"%s\" is missing\n", paths[k]);
        ok = false;
        break;
      }
    }
    const std::uint32_t modelSize = ok ? UnpackCharaModel(files[0].m_pData, files[0].m_nSize, model) : 0;
    // The textures are unpacked only after the model succeeded. If a file was missing, the model
    // size is 0 and the data of the second file is never touched.
    ok = modelSize != 0 && UnpackPack(PACK_CHARA_TEXTURES, files[1].m_pData, files[1].m_nSize, textures);
    files[0].Free();
    files[1].Free();
    if (ok) {
      // The model is read within the size it unpacked to.
      CurrentPack pack(m_pPackDir[PACK_CHARA_TEXTURES]);
      // The texture pack must be current while the model is attached, and the scope ends before
      // FreePack removes that pack.
      chara->m_Model.Attach(m_pCharaModelBuf, nullptr, false, 0, modelSize);
      chara->ResetAnimation();
    }
    FreePack(PACK_CHARA_TEXTURES);
  } else {
    // A custom golfer's plug-ins live in its player's cache context.
    HiPlugCache_Clear(p);
    // The context is emptied before it is selected, so nothing of the player's former golfer
    // remains in it. Cache mode 1 lasts just for this load and is switched back to 0 below.
    HiPlugCache_Select(p);
    SetHiPlugCacheMode(1);
    if (const std::uint8_t* raw = g_pGameState->m_SaveData.GetCustomLook(c)) {
      const std::uint32_t used =
          CharaModel_LoadToBuffer(CharaLook_Read(raw), chara, m_pCharaModelBuf, kCharaModelBufSize);
      // The parts that did not fit were left out: the golfer stands without them.
      if (used > kCharaModelBufSize)
        AppLog("round: golfer %d's parts need %u bytes, more than the golfer model buffer's %u\n", c, used,
               kCharaModelBufSize);
    }
    SetHiPlugCacheMode(0);
  }
  // A golfer whose files failed comes through here as well: the object is set up, stored and added
  // to the scene, and only the return value tells of the failure.
  chara->SetLegRecords(&m_LegRecords[p][0]);
  chara->SetModelId(GetCharacterModelId(c));
  chara->Init();
  chara->UpdatePose();
  chara->SetAttachA(m_pLightNodes[1]);
  chara->CSceneNode::SetPriority(180);
  m_pCharas[p] = chara;
  if (m_pCameraNodes[0]) m_pCameraNodes[0]->AddChild(chara);
  chara->m_nFrame = 1;
  for (std::int32_t& word : chara->m_anWork) word = 0;
  return ok;
}

bool CGameMain::LoadAnime(int p, bool prefetched) {
  m_nLastLoadPlayer = p;
  // One animation slot serves the whole round, so loading one player's motions drops those of the
  // player before.
  FreePack(PACK_CHARA_ANIME);
  const int c = g_pGameState->m_aPlayer[p].m_sCharaId;
  char path[64];
  // An id that is no golfer falls back to the file of golfer 0.
  GameMain_CharaAnimePath(path, sizeof path, GetCharacterFileNo(IsGolferId(c) ? c : 0));
  RoundFile file;
  if (prefetched && m_ItemPackBuf[PREFETCH_ANIME].IsLoaded()) {
    file = m_ItemPackBuf[PREFETCH_ANIME];
    m_ItemPackBuf[PREFETCH_ANIME] = RoundFile{};
  } else {
    file.m_pData = ReadForeground(path, &file.m_nSize);
  }
  if (!file.IsLoaded()) {
    AppLog("round: \"%s\" is missing\n", path);
    return false;
  }
  // The archive is kept as read: the golfer unpacks each motion from it when it plays.
  auto* dir = GAME_NEW CPackDir;
  if (!dir->Attach(file.m_pData, file.m_nSize)) {
    AppLog("round: \"%s\" is damaged\n", path);
    delete dir;
    file.Free();
    return false;
  }
  // The slot takes over the file's data, so it is not freed here. FreePack releases it later and
  // takes the motion pack away from CCharacter at the same time.
  m_PackBuf[PACK_CHARA_ANIME] = file;
  m_pPackDir[PACK_CHARA_ANIME] = dir;
  CCharacter::SetMotionPack(dir);
  return true;
}

CClub* CGameMain::MakeClub(int p, int item, bool prefetched, bool* loaded) {
  // The club is given the golfer now in m_pCharas[p], so the golfer has to be loaded before the
  // club.
  auto* club = GAME_NEW CClub(item, m_pCameraNodes[0], m_pLightNodes[1], m_pCharas[p]);
  RoundFile& pack = m_ItemPackBuf[PREFETCH_CLUB];
  if (!prefetched || !pack.IsLoaded()) {
    *loaded = club->Load();
    return club;
  }
  char name[64];
  std::snprintf(name, sizeof name, "club set %d", item);
  *loaded = false;
  // The unpacked pack exists only while the club reads its files from it; it and the packed data
  // are both released before the method returns.
  if (UnpackPack(PACK_CLUB, pack.m_pData, pack.m_nSize, name)) {
    CurrentPack current(m_pPackDir[PACK_CLUB]);
    *loaded = club->LoadFiles(true);
  }
  pack.Free();
  FreePack(PACK_CLUB);
  club->Select(true);
  return club;
}

bool CGameMain::LoadClub(int p, bool prefetched) {
  m_nLastLoadPlayer = p;
  DeleteClub(p);
  const CRoundState& round = g_pGameState->m_Round;
  bool loaded = false;
  m_pClubs[p] = MakeClub(p, g_pGameState->m_aPlayer[p].m_asItem[0], prefetched, &loaded);
  if (round.m_nPlayStyle == 0 &&
      (round.m_nGameMode == GAMEMODE_TRAINING || round.m_nGameMode == GAMEMODE_TESTPLAY))
    m_nTrainingClubPlayer = p;
  return loaded;
}

CBall* CGameMain::MakeBall(int item, bool* loaded) {
  auto* ball = GAME_NEW CBall;
  ball->Reset();
  ball->m_nBallItem = item;
  ball->SetSeams(m_pCourse, nullptr, m_pEffectMgr, this);
  ball->SetScene(this);
  bool ok;
  // A training ball takes its model from the training pack, but its shadow and coin still come
  // from the common pack, as for any other ball.
  if (m_bTrainingBall) {
    CurrentPack pack(m_pPackDir[PACK_TRAINING_BALL]);
    ok = ball->LoadModel();
  } else {
    ok = ball->Load();
  }
  {
    CurrentPack pack(m_pPackDir[PACK_COMMON]);
    ball->LoadShadow();
    ball->LoadCoin();
  }
  *loaded = ok;
  return ball;
}

bool CGameMain::LoadBall(int p) {
  m_nLastLoadPlayer = p;
  // m_pBall may point to the ball about to be deleted, so it is cleared first. It is not set to
  // the new ball here.
  if (m_pBall == m_pBalls[p]) m_pBall = nullptr;
  delete m_pBalls[p];
  bool loaded = false;
  m_pBalls[p] = MakeBall(g_pGameState->m_aPlayer[p].m_asItem[1], &loaded);
  if (m_bTrainingBall) m_nTrainingBallPlayer = p;
  return loaded;
}

void CGameMain::SetEquipEffects(int p) {
  if (!m_pEffectMgr) return;
  const CPlayerState& player = g_pGameState->m_aPlayer[p];
  // Each old effect is cleared before the new item is set, ball first and then club.
  m_pEffectMgr->ClearBallEffects();
  m_pEffectMgr->SetBallEffect(player.m_asItem[1]);
  m_pEffectMgr->ClearClubEffect();
  m_pEffectMgr->SetClubEffect(player.m_asItem[0]);
}

bool CGameMain::LoadHole() {
  const CRoundState& round = g_pGameState->m_Round;
  if (m_pCourse) {
    // The shared course pointer is cleared before the object goes, so nobody can reach a deleted
    // course through it.
    SetRoundCourse(nullptr);
    m_pCourse->Release();
    delete m_pCourse;
  }
  m_pCourse = GAME_NEW Course;
  m_pCourse->m_nCourse = round.m_ucCourse;
  m_pCourse->m_nHole = round.m_ucHole;
  m_pCourse->m_nLayout = round.m_ucCourseVariant;
  // The course names what it could not read in its own log line.
  bool ok = m_pCourse->Load();
  SetRoundCourse(m_pCourse);
  // Only the stock courses 0 to 6 read shadow data. A missing or damaged file marks the hole as
  // failed, but loading goes on.
  if (round.m_ucCourse < 7) {
    m_SwdData.Free();
    char path[96];
    GameMain_ShadowDataPath(path, sizeof path, round.m_ucCourse, round.m_ucHole, round.m_ucCourseVariant);
    m_SwdData.m_pData = ReadForeground(path, &m_SwdData.m_nSize);
    if (!m_SwdData.IsLoaded()) {
      AppLog("round: \"%s\" is missing\n", path);
      ok = false;
    } else if (!ShadowData_Check(m_SwdData.m_pData, m_SwdData.m_nSize)) {
      AppLog("round: \"%s\" is damaged\n", path);
      m_SwdData.Free();
      ok = false;
    }
  }
  m_bHoleLoaded = true;
  // LoadPin stands to the left of the && so that it runs even after an earlier failure; the other
  // way round, the old pin would stay in place.
  ok = LoadPin(round.m_ucCourse + 1) && ok;
  if (!ok) {
    // The lines above named the files; the club house tells the player when the round has left.
    AppLog("round: hole %d of course %d (layout %c) cannot be played; back to the club house\n",
           round.m_ucHole + 1, round.m_ucCourse + 1, 'a' + round.m_ucCourseVariant);
    NoteRoundNotLoaded();
  }
  return ok;
}

bool CGameMain::LoadPin(int courseNo) {
  delete m_pPin;
  m_pPin = GAME_NEW CPin;
  char name[16];
  GameMain_PinModelName(name, sizeof name, courseNo);
  CPackDir* common = m_pPackDir[PACK_COMMON];
  bool ok = true;
  {
    CurrentPack pack(common);
    if (!m_pPin->LoadPole(name)) {
      AppLog("round: pin \"%s\" is missing from \"%s\"\n", name, kCommonPackPath);
      // Noting the failure here and again in ExecEntry does no harm, as it only sets a flag.
      NoteLoadFailure();
      ok = false;
    }
    m_pPin->m_Flag.Load("", "pin.COL");
    // The flag goes on using the common pack after this scope ends, so the pack has to stay loaded
    // as long as the flag is animated.
    m_pPin->SetFlagAnimPack(common);
    m_pPin->LoadFlagAnim(static_cast<float>(g_pGameState->GetCurrentHoleInfo()->m_ucWindSpeed), true);
  }
  for (CModelNode* model : {static_cast<CModelNode*>(&m_pPin->m_Flag), m_pPin->m_pPole}) {
    model->SetAttachA(m_pLightNodes[1]);
    model->SetAttachB(m_pFogNodes[0]);
    if (m_pCameraNodes[0]) m_pCameraNodes[0]->AddChild(model);
  }
  return ok;
}

void CGameMain::LoadRoundBanks() {
  const std::int32_t tag = SetAllocID(ID_GAME_SOUND);
  const CRoundState& round = g_pGameState->m_Round;
  RequestBank(2, 0);
  RequestBank(3, 0);
  if (round.m_nPlayStyle == 0) RequestBank(13, 0);
  // A lone player gets no bank of this kind. With two or more, player i asks for bank 6 + i with
  // the golfer's id, so player 1 uses bank 7.
  if (round.m_ucPlayerCount >= 2)
    for (int i = 0; i < round.m_ucPlayerCount && i < kPlayers; ++i)
      RequestBank(6 + i, g_pGameState->m_aPlayer[i].m_sCharaId);
  SetAllocID(tag);
  // Binding comes last, when all the banks of the round have been requested.
  BindRequestedBanks();
}
