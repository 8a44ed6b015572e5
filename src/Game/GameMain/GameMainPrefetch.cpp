// The load list's other two runs: the prefetch of the next player's files while a shot is in the air,
// and the player change's synchronous unload and build from the prefetched files.
#include <cstdio>

#include "Game/Character/CharacterModelId.h"
#include "Game/GameData/GameState.h"
#include "Game/GameData/MasterData.h"
#include "Game/GameMain/GameMain.h"
#include "Game/Effect/EffectMgr.h"
#include "Game/PlayMenu/PlayMenuMgr.h"
#include "Lib/Memory/MainHeap.h"

// Reads a golfer's model, textures, motions and club files into shared m_ItemPackBuf slots, and
// swaps the built objects one load-list entry per call. PreloadList fills the slots in the
// background and marks each entry it managed. UnloadEntry then releases the old objects, and
// BuildEntry makes the new ones, first reading in the foreground whatever is not marked. The three
// walk the list with the same m_nRead, so it has to be set back to the first entry between runs.
// There is one slot per kind of file, not per player, so a second golfer's prefetch replaces the
// first's.
bool CGameMain::PrefetchEntry(int id, bool background) {
  const std::int32_t tag = SetAllocID(ID_GAME_CHARA);
  const std::int32_t mode = SetHeapAllocMode(1);
  bool ok = false;
  char path[64], path2[64];
  if (id >= LOAD_CHARA && id < LOAD_CHARA + kPlayers) {
    const CPlayerState& player = g_pGameState->m_aPlayer[id - LOAD_CHARA];
    const int c = player.m_sCharaId;
    // Ids from SAVE_CUSTOM_FIRST_ID up read nothing here and report false, so their entry stays
    // unmarked.
    if (c >= 0 && c < SAVE_CUSTOM_FIRST_ID) {
      RoundFile& model = m_ItemPackBuf[PREFETCH_MODEL];
      RoundFile& textures = m_ItemPackBuf[PREFETCH_TEXTURES];
      model.Free();
      textures.Free();
      const int variant = player.m_sVariant >= 0 && player.m_sVariant <= 3 ? player.m_sVariant : 0;
      GameMain_CharaModelPath(path, sizeof path, GetCharacterFileNo(c));
      GameMain_CharaTexturePath(path2, sizeof path2, GetCharacterFileNo(c), variant);
      model.m_pData = LoadFileChecked(path, background, &model.m_nSize);
      textures.m_pData = LoadFileChecked(path2, background, &textures.m_nSize);
      ok = model.IsLoaded() && textures.IsLoaded();
      // Model and textures count only as a pair: if one read fails, the other is given back too.
      if (!ok) {
        model.Free();
        textures.Free();
      }
    }
  } else if (id >= LOAD_ANIME && id < LOAD_ANIME + kPlayers) {
    const int c = g_pGameState->m_aPlayer[id - LOAD_ANIME].m_sCharaId;
    RoundFile& anime = m_ItemPackBuf[PREFETCH_ANIME];
    anime.Free();
    // An id outside 0 to 16 takes the motions of character 0.
    GameMain_CharaAnimePath(path, sizeof path, GetCharacterFileNo(c >= 0 && c <= 16 ? c : 0));
    anime.m_pData = LoadFileChecked(path, background, &anime.m_nSize);
    ok = anime.IsLoaded();
  } else if (id >= LOAD_CLUB && id < LOAD_CLUB + kPlayers) {
    RoundFile& club = m_ItemPackBuf[PREFETCH_CLUB];
    club.Free();
    const int item = g_pGameState->m_aPlayer[id - LOAD_CLUB].m_asItem[0];
    // The code is padded to three digits: 7 gives maingame/item/007_club.lza.
    std::snprintf(path, sizeof path, "maingame/item/%03d_club.lza", MasterData::GetItemCode(item));
    club.m_pData = LoadFileChecked(path, background, &club.m_nSize);
    ok = club.IsLoaded();
  }
  // A background read that did not fit is tried again in the foreground by the build.
  if (!ok && !background) PrintMemoryReport();
  SetHeapAllocMode(mode);
  SetAllocID(tag);
  return ok;
}

void CGameMain::PreloadList() {
  const std::int32_t tag = SetAllocID(ID_GAME_MAIN);
  FreePrefetch();
  while (m_LoadList.m_nRead >= 0 && m_LoadList.m_nRead < kLoadListSize) {
    LoadEntry& entry = m_LoadList.m_aEntry[m_LoadList.m_nRead];
    if (entry.m_sId == LOAD_END) break;
    // A failed read does not stop the walk; the 0 left here is what makes BuildEntry read the file
    // itself.
    entry.m_bPrefetched = PrefetchEntry(entry.m_sId, true) ? 1 : 0;
    ++m_LoadList.m_nRead;
  }
  LoadRequestedBanks();
  SetAllocID(tag);
}

bool CGameMain::UnloadEntry() {
  if (m_LoadList.m_nRead < 0 || m_LoadList.m_nRead >= kLoadListSize) return false;
  const int id = m_LoadList.m_aEntry[m_LoadList.m_nRead].m_sId;
  // An id outside the list's kinds ends the run without moving m_nRead.
  if (id < 0 || id > LOAD_EQUIP_EFFECTS + kPlayers - 1) return false;
  if (id >= LOAD_CHARA && id < LOAD_CHARA + kPlayers) {
    FreePack(PACK_CHARA_TEXTURES);
    DeleteChara(id - LOAD_CHARA);
  } else if (id >= LOAD_ANIME && id < LOAD_ANIME + kPlayers) {
    FreePack(PACK_CHARA_ANIME);
  } else if (id >= LOAD_CLUB && id < LOAD_CLUB + kPlayers) {
    DeleteClub(id - LOAD_CLUB);
  } else if (id >= LOAD_EQUIP_EFFECTS && m_pEffectMgr) {
    m_pEffectMgr->ClearBallEffects();
    m_pEffectMgr->ClearClubEffect();
  }
  ++m_LoadList.m_nRead;
  // False can also mean that the last entry was just handled: with two entries before LOAD_END,
  // the first call returns true and the second false, both having done their work.
  return m_LoadList.m_nRead < kLoadListSize && m_LoadList.m_aEntry[m_LoadList.m_nRead].m_sId != LOAD_END;
}

bool CGameMain::BuildEntry() {
  if (m_LoadList.m_nRead < 0 || m_LoadList.m_nRead >= kLoadListSize) return false;
  LoadEntry& entry = m_LoadList.m_aEntry[m_LoadList.m_nRead];
  const int id = entry.m_sId;
  if (!entry.m_bPrefetched) {
    entry.m_bPrefetched = PrefetchEntry(id, false) ? 1 : 0;
    if (id >= LOAD_CHARA && id < LOAD_CHARA + kPlayers) LoadRequestedBanks();
  }
  bool ok = true;
  if (id >= LOAD_CHARA && id < LOAD_CHARA + kPlayers) {
    const std::int32_t tag = SetAllocID(ID_GAME_CHARA);
    ok = LoadChara(id - LOAD_CHARA, true);
    SetAllocID(tag);
    RequestBank(10, g_pGameState->m_aPlayer[id - LOAD_CHARA].m_sCharaId);
  } else if (id >= LOAD_ANIME && id < LOAD_ANIME + kPlayers) {
    ok = LoadAnime(id - LOAD_ANIME, true);
  } else if (id >= LOAD_CLUB && id < LOAD_CLUB + kPlayers) {
    const std::int32_t tag = SetAllocID(ID_GAME_CLUB);
    ok = LoadClub(id - LOAD_CLUB, true);
    SetAllocID(tag);
  } else if (id >= LOAD_EQUIP_EFFECTS && id < LOAD_EQUIP_EFFECTS + kPlayers) {
    // The player comes from m_nLastLoadPlayer, not from the entry's id as in the other branches.
    SetEquipEffects(m_nLastLoadPlayer);
  } else {
    return false;
  }
  // A failure is noted but the list still moves on, so the remaining entries are built.
  if (!ok) NoteLoadFailure();
  ++m_LoadList.m_nRead;
  return m_LoadList.m_nRead < kLoadListSize && m_LoadList.m_aEntry[m_LoadList.m_nRead].m_sId != LOAD_END;
}
