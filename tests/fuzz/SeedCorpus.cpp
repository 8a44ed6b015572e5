// Writes the seed corpus of every fuzz target from the fixture builders: fuzz_seeds FOLDER makes
// FOLDER/<target>/ with a few valid files of its format.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Game/GameData/GameState.h"
#include "fixtures/CollisionFile.h"
#include "fixtures/DiskArchive.h"
#include "fixtures/FontFile.h"
#include "fixtures/HepText.h"
#include "fixtures/ModelImage.h"
#include "fixtures/PackDir.h"
#include "fixtures/RegistryStore.h"
#include "fixtures/SaveBlock.h"
#include "fixtures/Slz.h"
#include "fixtures/Tim2File.h"
#include "fixtures/SoundBank.h"
#include "fixtures/VshFile.h"
#include "fixtures/WaveFile.h"

namespace fs = std::filesystem;
using fixtures::Bytes;

namespace {

fs::path g_root;

void Seed(const std::string& target, const std::string& name, const Bytes& bytes) {
  fixtures::WriteBytes(g_root / target / name, bytes);
}
void Seed(const std::string& target, const std::string& name, const std::string& text) {
  Seed(target, name, Bytes(text.begin(), text.end()));
}

fixtures::PackDirBuilder Tree() {
  fixtures::PackDirBuilder tree;
  tree.File("a", std::string("first file"))
      .File("dir/b", std::string("second"))
      .File("dir/sub/c", Bytes(40, 3));
  return tree;
}

fixtures::ColFile CollisionSeed(bool heightMap) {
  fixtures::ColFile file;
  fixtures::ColPart ground;
  ground.name = "Ground";
  ground.vertices = {{0, 0, 0}, {0, 0, 10}, {10, 0, 0}, {10, 0, 10}};
  ground.indices = {0, 1, 2, 2, 1, 3};
  ground.triAttrs = {0, 1};
  if (heightMap) {
    fixtures::ColHeightMap map;
    map.box = {{0, 0, 0}, {10, 5, 10}};
    map.width = 3;
    map.depth = 3;
    map.grid = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    ground.heightMap = map;
  }
  file.parts.push_back(ground);
  fixtures::ColAttr plain, mapped;
  mapped.width = 2;
  mapped.height = 2;
  mapped.texels = {0, 1, 2, 3};
  file.attrs = {plain, mapped};
  return file;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  g_root = argv[1];

  const Bytes text(200, 'x');
  Bytes ramp(300);
  for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<std::uint8_t>(i % 7);
  for (int method = 0; method < 3; ++method) {
    Seed("slz", "one-" + std::to_string(method), fixtures::SlzChain({ramp}, method));
    Seed("slz", "two-" + std::to_string(method), fixtures::SlzChain({text, ramp}, method));
  }

  Seed("packdir", "pack", Tree().BuildPack());
  Seed("packdir", "disk-directory", Tree().BuildDiskPair().qph);

  Seed("collision", "ground", fixtures::BuildCollisionFile(CollisionSeed(false)));
  Seed("collision", "ground-height-map", fixtures::BuildCollisionFile(CollisionSeed(true)));

  Seed("font", "demo", fixtures::FfnFile(fixtures::DemoFontSpec()));
  {
    fixtures::FontSpec pages = fixtures::DemoFontSpec();
    pages.pageLastCode = {0x7F, 0x2500, 0xFFFF};
    pages.rawEntries = {{0x3021, 3}, {0x8141, 2}};
    Seed("font", "three-pages-kanji", fixtures::FfnFile(pages));
  }

  Seed("model", "editor-model", fixtures::MakeEditorModel().image.Build());

  {
    fixtures::Tim2Picture mip = fixtures::Tim2Indexed8(32, 16);
    mip.levels = 3;
    fixtures::Tim2Picture user = fixtures::Tim2Direct32(16, 8, 2);
    user.userArea = true;
    user.userWidth = 15;
    user.userHeight = 7;
    fixtures::Tim2Options at128;
    at128.formatId = 1;
    fixtures::Tim2Options clut2;
    clut2.id = "CLT2";
    Seed("tim2", "indexed4", fixtures::Tim2File(fixtures::Tim2Indexed4(16, 16)));
    Seed("tim2", "indexed8-mip", fixtures::Tim2File(mip));
    Seed("tim2", "direct32-user-area", fixtures::Tim2File(user));
    Seed("tim2", "two-pictures-at-128",
         fixtures::Tim2File({fixtures::Tim2Direct32(8, 8), fixtures::Tim2Indexed4(8, 4)}, at128));
    Seed("tim2", "clut2", fixtures::Tim2File(fixtures::Tim2Indexed4(4, 4), clut2));
    const std::vector<std::uint32_t> p0(16, 0x11223344u), p1(16, 0x55667788u);
    Seed("tim2", "clut-anime", fixtures::Tim2ClutAnime(16, 0, {p0, p1}, {{0, 500, 0}, {500, 500, 1}}));
  }

  Seed("hep", "volume", HepText::Volume().Str());
  Seed("hep", "sections",
       HepText::Volume()
           .Section("Environment")
           .Key("Fog", "1, 2, 3")
           .Item("Obj")
           .Key("Pos", "1.0, 2.0, 3.0")
           .List("GPL")
           .Line("1, 2, 3, \"name\"")
           .Str(true));

  Seed("wave", "mono16", fixtures::WaveFile(1, 22050, 16).Ramp(64, 100).Bytes());
  Seed("wave", "stereo-loop", fixtures::WaveFile(2, 44100, 16).Ramp(64, 10).Loop(4, 40).Bytes());
  Seed("wave", "mono8", fixtures::WaveFile(1, 11025, 8).Constant(32, 5).Bytes());

  {
    fixtures::SeqBankFile seq;
    seq.Sequence(0, 0,
                 fixtures::SeqBankFile::Notes(
                     {fixtures::SeqBankFile::Note(0, 0, 0), fixtures::SeqBankFile::Note(1, 2, 1)}))
        .Sequence(1, 1, {0x10, 0x90, 0, 0, 0xFF})
        .Absent(1, 0);
    fixtures::WaveBankFiles wave;
    wave.Sound("SE/a.wav")
        .Sound("SE/b.wav")
        .Tone(0, 0, 0, {0, 127, 64, 0, 0})
        .Tone(1, 2, 1, {1, 64, 0, 12, 0});
    const Bytes sq = seq.Bytes(), whd = wave.Whd();
    Bytes input(4);
    const auto split = static_cast<std::uint32_t>(sq.size());
    std::memcpy(input.data(), &split, 4);
    input.insert(input.end(), sq.begin(), sq.end());
    input.insert(input.end(), whd.begin(), whd.end());
    Seed("soundbank", "bank", input);
  }

  Seed("vsh", "pass-through", fixtures::PassThroughVshText());
  Seed("vsh", "transform",
       fixtures::VshText({"vs.1.1", "dp4 oPos.x, v0, c0", "dp4 oPos.y, v0, c1", "dp4 oPos.z, v0, c2",
                          "dp4 oPos.w, v0, c3", "mul r0, v1, c4", "mad oD0, r0, c5, c6", "mov oT0, v2"}));

  Seed("registry", "settings",
       fixtures::RegistryStore()
           .Key("Software\\QUELLMARK\\Pelmo21t")
           .Dword("rendpow", 2)
           .Binary("keys", {1, 2, 3, 255})
           .Key("Software\\Other")
           .Dword("a", 1)
           .Text());

  Seed("saveblock", "defaults", fixtures::SaveBlock::Defaults().Bytes());
  Seed("saveblock", "empty", fixtures::SaveBlock::Empty().Bytes());
  // Blocks holding a suspended round of each play style.
  for (const auto& pair : {std::pair{1, 5}, std::pair{0, 6}, std::pair{1, 3}, std::pair{0, 8}}) {
    CGameState state;
    g_pGameState = &state;
    CRoundState& r = state.m_Round;
    r.m_nPlayStyle = pair.first;
    r.m_nGameMode = pair.second;
    r.m_ucCourse = 4;
    r.m_ucHole = 5;
    r.m_ucHoleCount = 9;
    r.m_ucFirstHole = 2;
    r.m_ucPlayerCount = pair.first == 1 ? 4 : 1;
    state.SuspendRound();
    const auto* block = reinterpret_cast<const std::uint8_t*>(&state.m_SaveData);
    Seed("saveblock", "suspended-" + std::to_string(pair.first) + "-" + std::to_string(pair.second),
         Bytes(block, block + sizeof(CSaveData)));
    g_pGameState = nullptr;
  }
  return 0;
}
