// Writes the seed corpus of every fuzz target from the fixture builders: fuzz_seeds FOLDER makes
// FOLDER/<target>/ with a few valid files of its format.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "Game/GameData/GameState.h"
#include "Lib/HiG/HiGData.h"
#include "qmk/console/GsEnvironment.h"
#include "fixtures/CharaPreviewFiles.h"
#include "fixtures/CollisionFile.h"
#include "fixtures/CourseHole.h"
#include "fixtures/DiskArchive.h"
#include "fixtures/EditCourse.h"
#include "fixtures/StoryFiles.h"
#include "fixtures/PlayMenuPack.h"
#include "fixtures/FontFile.h"
#include "fixtures/McPanelPack.h"
#include "fixtures/MenuPacks.h"
#include "fixtures/GsPacket.h"
#include "fixtures/HoleEditPacks.h"
#include "fixtures/HepText.h"
#include "fixtures/AnimeData.h"
#include "fixtures/AttachModel.h"
#include "fixtures/GolferMotion.h"
#include "fixtures/Slz.h"
#include "fixtures/CameraData.h"
#include "fixtures/MicroData.h"
#include "fixtures/MorphData.h"
#include "fixtures/ModelImage.h"
#include "fixtures/ItemEquipPack.h"
#include "fixtures/PackDir.h"
#include "fixtures/PlayerSetupPack.h"
#include "fixtures/RegistryStore.h"
#include "fixtures/SaveBlock.h"
#include "fixtures/ResultPacks.h"
#include "fixtures/ShadowData.h"
#include "fixtures/ShapeData.h"
#include "fixtures/SkinData.h"
#include "fixtures/SaveFile.h"
#include "fixtures/Slz.h"
#include "fixtures/Tim2File.h"
#include "fixtures/TrackData.h"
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

// The file-layer input: the lengths of the directory image and the data file, the two, then a pack.
Bytes FileLayerInput(const Bytes& qph, const Bytes& arc, const Bytes& pack) {
  Bytes input(8);
  const auto q = static_cast<std::uint32_t>(qph.size()), a = static_cast<std::uint32_t>(arc.size());
  std::memcpy(input.data(), &q, 4);
  std::memcpy(input.data() + 4, &a, 4);
  for (const Bytes* part : {&qph, &arc, &pack}) input.insert(input.end(), part->begin(), part->end());
  return input;
}

// The memory-card input: the mode byte, then the file.
Bytes CardInput(std::uint8_t mode, const Bytes& file) {
  Bytes input{mode};
  input.insert(input.end(), file.begin(), file.end());
  return input;
}

// The image-conversion input: a 20-byte header (texture format, storage mode, divisors, image size
// and position, texture size and levels, operations, CLUT entries and depth), the CLUT, the image.
Bytes ImageInput(int format, int psm, int w, int h, int ops, int clutCount) {
  static const int kBits[] = {32, 24, 16, 16, 8, 8, 4, 4, 4};
  Bytes input = {std::uint8_t(format),
                 std::uint8_t(psm),
                 0,
                 0,
                 std::uint8_t(w),
                 0,
                 std::uint8_t(h),
                 0,
                 0,
                 0,
                 0,
                 0,
                 4,
                 4,
                 2,
                 std::uint8_t(ops),
                 std::uint8_t(clutCount),
                 std::uint8_t(clutCount >> 8),
                 0,
                 0};
  for (int i = 0; i < clutCount * 4; ++i) input.push_back(std::uint8_t(i % 4 == 3 ? 0x80 : i * 5));
  for (int i = 0; i < w * h * kBits[psm] / 8; ++i) input.push_back(std::uint8_t(i * 37 + i / 16));
  return input;
}

// DMA chains written into console memory at the fuzz target's fixed address; each seed is the
// 16-byte header (first tags of channels 1 and 2 as offsets, CHCR bits, sends) and the memory image.
void DmaSeeds() {
  using fixtures::GsPacket;
  auto seed = [](const std::string& name, const fixtures::ConsoleMemory& memory, std::uint32_t tag1,
                 std::uint32_t tag2, std::uint32_t chcr, std::uint32_t sends, std::uint32_t end) {
    const auto base = static_cast<std::uint32_t>(fuzz::kConsoleBase);
    const std::uint32_t header[4] = {tag1 ? tag1 - base : 0, tag2 ? tag2 - base : 0, chcr, sends};
    Bytes input(reinterpret_cast<const std::uint8_t*>(header),
                reinterpret_cast<const std::uint8_t*>(header + 4));
    input.insert(input.end(), memory.Base(), memory.Base() + (end - base));
    Seed("dmachain", name, input);
  };
  const auto triangle = std::vector<std::pair<int, std::uint64_t>>{
      {GS_XYOFFSET_1, fixtures::GsXyoffset(0x6C00, 0x7900)},
      {GS_PRIM, fixtures::GsPrim(3, true, false, false, false)},
      {GS_RGBAQ, fixtures::GsRgbaq(0xFF, 0, 0, 0x80)},
      {GS_XYZ2, fixtures::GsXyz(0x6C00 + 30 * 16, 0x7900 + 20 * 16, 0x100)},
      {GS_RGBAQ, fixtures::GsRgbaq(0, 0xFF, 0, 0x80)},
      {GS_XYZ2, fixtures::GsXyz(0x6C00 + 50 * 16, 0x7900 + 20 * 16, 0x100)},
      {GS_XYZ2, fixtures::GsXyz(0x6C00 + 30 * 16, 0x7900 + 40 * 16, 0x100)}};
  const auto sprite = std::vector<std::pair<int, std::uint64_t>>{
      {GS_TEX0_1, fixtures::GsTex0(0x200, 0, 1)},
      {GS_TEX1_1, 0},
      {GS_PRIM, fixtures::GsPrim(6, false, true, false, true, true)},
      {GS_ALPHA_1, fixtures::GsAlpha(0, 1, 0, 1)},
      {GS_TEST_1, fixtures::GsTest(1, 6, 0x40, 0, 1, 2)},
      {GS_UV, 0},
      {GS_XYZ2, fixtures::GsXyz(0x6C00 + 10 * 16, 0x7900 + 10 * 16, 0x100)},
      {GS_UV, (8 * 16) | std::uint64_t{8 * 16} << 16},
      {GS_XYZ2, fixtures::GsXyz(0x6C00 + 26 * 16, 0x7900 + 26 * 16, 0x100)}};
  {
    // Channel 2: a triangle, an image into a texture and a sprite drawing it, by call, ref and next.
    fixtures::ConsoleMemory memory(fuzz::kConsoleSize, fuzz::kConsoleBase);
    GsPacket sub(memory, 1024);
    sub.Open(DMA_CNT);
    sub.AdPacket(triangle, false);
    sub.Close();
    sub.Dma(DMA_RET, 0);
    GsPacket data(memory, 1024);
    data.ImageRegisters(0x200, 0, 8, 8);
    data.Gif(16, false, GIF_IMAGE, 0, 0);
    for (int i = 0; i < 64; ++i) data.Word(0x800000FF + i * 0x100);
    const std::uint32_t dataEnd = data.Here();
    GsPacket p(memory, 2048);
    p.Dma(DMA_CALL, 0, sub.Start());
    p.Dma(DMA_REF, (dataEnd - data.Start()) / 16, data.Start());
    GsPacket last(memory, 1024);
    p.Dma(DMA_NEXT, 0, last.Start());
    last.Open(DMA_CNT);
    last.AdPacket(sprite);
    last.Close();
    last.Dma(DMA_END, 0);
    seed("gif-call-ref-next", memory, 0, p.Start(), 0x5, 2, last.Here());
  }
  {
    // Channel 1 after a double-buffer swap: DIRECT codes carrying an image and the two draws, under TTE.
    fixtures::ConsoleMemory memory(fuzz::kConsoleSize, fuzz::kConsoleBase);
    auto* db = memory.New<GsDoubleBuffer>();
    GsFillDoubleBuffer(db, 0, 640, 224, 1, 0, 1);
    GsPacket p(memory, 4096);
    p.Open(DMA_CNT);
    p.OpenDirect();
    p.ImageRegisters(0x200, 0, 8, 8);
    p.Gif(16, true, GIF_IMAGE, 0, 0);
    for (int i = 0; i < 64; ++i) p.Word(0x800000FF);
    p.CloseDirect();
    p.OpenDirect();
    p.AdPacket(sprite);
    p.CloseDirect();
    p.OpenDirect();
    p.AdPacket(triangle);
    p.CloseDirect();
    p.Close();
    p.Dma(DMA_REFE, 0);
    const std::uint32_t dbAt = memory.Addr(db) - static_cast<std::uint32_t>(fuzz::kConsoleBase);
    seed("vif-direct-after-swap", memory, p.Start(), 0, 0x45, 1 | 16 | (dbAt / 16) << 16, p.Here());
  }
  // Channel 1: micro programs over unpacked vertex arrays (a kick block of each primitive kind).
  for (const auto& [program, kind] :
       {std::pair{2u, 4}, std::pair{2u, 0}, std::pair{10u, 4}, std::pair{18u, 3}}) {
    fixtures::ConsoleMemory memory(fuzz::kConsoleSize, fuzz::kConsoleBase);
    GsPacket p(memory, 4096);
    p.Open(DMA_CNT);
    p.Vif(VIF_STCYCL, 0, 0x0404);
    p.Vif(VIF_UNPACK | UNPACK_V4_32, 1, 0x23);
    p.Word(2), p.Word(0), p.Word(1), p.Floats({64.0f});
    p.Vif(VIF_UNPACK | UNPACK_V4_32, 2, 0x8000);
    p.Gif(3, true, GIF_PACKED, 0, 0);
    auto* tag = static_cast<std::uint32_t*>(memory.At(p.Here() - 16));
    tag[1] |= static_cast<std::uint32_t>(kind);
    p.Reg64(fixtures::GsPrim(kind, false, false, false, false));
    p.Reg64(0);
    for (std::uint32_t a = 0; a < 3; ++a) {
      p.Vif(VIF_UNPACK | UNPACK_V4_32, 3, (2 + a) | 0x8000);
      for (std::uint32_t v = 0; v < 3; ++v) p.Floats({0.1f * float(v), 0.2f, 0.5f, 0.0f});
    }
    p.Vif(VIF_MPG, 0, program);
    p.Vif(VIF_MSCAL, 0, 0);
    p.Vif(VIF_MSCNT, 0, 0);
    p.Vif(VIF_MSCNT, 0, 0);
    p.Align();
    p.Close();
    p.Dma(DMA_END, 0);
    seed("vif-micro-" + std::to_string(program) + "-kind" + std::to_string(kind), memory, p.Start(), 0, 0x5,
         1 | 8, p.Here());
  }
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

  {
    fixtures::PackDirBuilder archive;
    archive.File("a.gom", Bytes(3000, 1))
        .File("sub/b.col", Bytes(10, 2))
        .File("sub/deep/c", std::string("c"));
    fixtures::PackDirBuilder pack;
    pack.File("menu/title.tm2", Bytes(400, 3)).File("font.ffn", std::string("FONT"));
    const auto pair = archive.BuildDiskPair();
    Seed("filelayer", "archive-and-pack", FileLayerInput(pair.qph, pair.arc, pack.BuildPack()));
    Seed("filelayer", "archive", FileLayerInput(pair.qph, pair.arc, {}));
    Seed("filelayer", "pack", FileLayerInput({}, {}, Tree().BuildPack()));
  }

  {
    // Mode byte: bits 0-2 the data (0 system, 1 and 2 course-edit, 3 header only), 8 recompute the
    // check values, 32 ask for playable courses.
    Seed("memorycard", "system", CardInput(0, fixtures::SystemSaveFile(fixtures::SaveBlock::Defaults())));
    Seed("memorycard", "system-recomputed", CardInput(8, fixtures::SaveBlock::Defaults().Bytes()));
    Bytes header(1024 + 64);
    for (std::size_t i = 8; i < header.size(); ++i) header[i] = static_cast<std::uint8_t>(i * 7);
    header[8] = header[9] = 1;  // both courses playable
    Seed("memorycard", "course-edit-recomputed", CardInput(1 + 8 + 32, header));
    Seed("memorycard", "header-recomputed", CardInput(3 + 8, header));
    // Marks that name textures, names that fill their 64 bytes and end on a lead byte.
    Bytes marked = header;
    for (std::size_t i = 12; i < 20; ++i) marked[i] = 0;
    marked[16] = 5;
    for (std::size_t i = 20; i < 148; ++i) marked[i] = i == 83 || i == 147 ? 0x82 : 'a';
    Seed("memorycard", "header-marks-names", CardInput(3 + 8, marked));
  }

  // Every image depth into every texture format: a rectangle, the levels and the manager's upload.
  for (int psm = 0; psm < 9; ++psm) {
    for (int format = 0; format < 3; ++format) {
      const int clut = psm >= 6 ? 16 : psm >= 4 ? 256 : 0;
      Seed("imageconvert", "psm" + std::to_string(psm) + "-format" + std::to_string(format),
           ImageInput(format, psm, 16, 12, 1 + 2 + 4 + (psm % 2) * 8, clut));
    }
  }

  DmaSeeds();

  {
    // The demo holes' shadow data, and a small tree of two leaves with packets.
    Seed("playmenu", "pack", fixtures::PlayMenuPackLza());
    Seed("playmenu", "item-archive", fixtures::PlayMenuItemArchive({0, 1, 40}));
    Seed("episode", "demo-22", fixtures::EpisodeFileBytes(fixtures::StoryDemoEpisode()));
    fixtures::EpisodeDesc jumps;
    jumps.commands = {
        fixtures::EpCmd(3),           fixtures::EpCmd(11, "M[0]"),      fixtures::EpCmd(12, "0,L"),
        fixtures::EpCmd(14, "L"),     fixtures::EpCmd(17, "M[0],D[1]"), fixtures::EpCmd(4),
        fixtures::EpCmd(13, "a,b,c"), fixtures::EpCmd(15, "L"),         fixtures::EpCmd(33)};
    Seed("episode", "jumps", fixtures::EpisodeFileBytes(jumps));
    Seed("shadowdata", "course-hole", fixtures::CourseShadowData());
    Seed("shadowdata", "two-quads",
         fixtures::ShadowDataImage({{0, 0, 0},
                                    {10, 0, 0},
                                    {0, 0, 10},
                                    {10, 0, 10},
                                    {50, 0, 50},
                                    {60, 0, 50},
                                    {50, 0, 60},
                                    {60, 0, 60}},
                                   {{0, 1, 2}, {1, 3, 2}, {4, 5, 6}, {5, 7, 6}}));
  }

  Seed("collision", "ground", fixtures::BuildCollisionFile(CollisionSeed(false)));
  Seed("collision", "ground-height-map", fixtures::BuildCollisionFile(CollisionSeed(true)));

  {
    // A woman's look with every choice set, then golfer 0's colour pack; a man's look alone.
    Bytes look(60, 0);
    look[0] = 1;
    Bytes pack = look;
    const auto files = fixtures::CharaPreviewFiles(0);
    pack.insert(pack.end(), files[0].second.begin(), files[0].second.end());
    Seed("charalook", "woman-with-pack", pack);
    Seed("charalook", "man-absent", Bytes(60, 0xFF));
    Bytes anime = look;
    anime.insert(anime.end(), files[4].second.begin(), files[4].second.end());
    Seed("charalook", "animation-as-pack", anime);
  }
  {
    // Result archives behind a round record header: a survival match won after 12 opponents, a
    // mission of stage 10, and an archive cut short.
    auto header = [](std::uint8_t mode, std::int32_t log, std::int32_t mission) {
      Bytes h = {mode, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 2, 0};
      std::memcpy(h.data() + 4, &log, 4);
      std::memcpy(h.data() + 8, &mission, 4);
      return h;
    };
    Bytes survival = header(0, 12, 0);
    const Bytes survivalPack = fixtures::ResultScreenLza("Survival");
    survival.insert(survival.end(), survivalPack.begin(), survivalPack.end());
    Seed("resultarchive", "survival", survival);
    Bytes mission = header(1, 0, 95);
    const Bytes missionPack = fixtures::ResultScreenLza("Mission");
    mission.insert(mission.end(), missionPack.begin(), missionPack.end());
    Seed("resultarchive", "mission", mission);
    Bytes cut = header(0, 1000, 0);
    const Bytes getPack = fixtures::ResultScreenLza("Get");
    cut.insert(cut.end(), getPack.begin(), getPack.begin() + static_cast<std::ptrdiff_t>(getPack.size() / 2));
    Seed("resultarchive", "get-cut", cut);
    // The head-to-head screens: a stroke round of four with large totals, a match with its
    // results, best ball with negative side totals, skins with a negative amount, sudden death,
    // each with its own archive.
    struct Multi {
      const char* name;
      std::uint8_t mode;
      std::int32_t a, b;
      std::uint8_t players, chara;
    } multi[] = {{"ScoreCard", 2, 0x7FFF7FFF, 9, 4, 13},  {"Match", 3, 1, 2, 2, 0},
                 {"BestBall", 4, -300, -2, 0x0C, 14},     {"ForeSome", 5, 123456, -456, 0x0A, 1},
                 {"SuddenDeath", 6, 0, 0x7FFFFFFF, 3, 2}, {"SkinsScore", 7, -5, 11, 2, 15},
                 {"Skins", 7, 0x7FFFFFFF, 3, 4, 16},      {"Stroke", 2, -32768, 9, 3, 3}};
    for (const Multi& m : multi) {
      Bytes h = header(m.mode, m.a, m.b);
      h[1] = 17;
      h[2] = 0xFF;
      h[3] = 0xFF;
      h[12] = m.chara;
      h[14] = m.players;
      h[15] = 0xE1;
      const Bytes pack = fixtures::ResultScreenLza(m.name);
      h.insert(h.end(), pack.begin(), pack.end());
      Seed("resultarchive", std::string("multi-") + m.name, h);
    }
    // A tournament round: a regular field of 30, a final of 60 and the field of two, each behind one
    // of the tournament screens' archives.
    const std::pair<const char*, std::uint8_t> tournaments[] = {
        {"Ranking", 0}, {"Winner", 3}, {"Record", 41}};
    for (const auto& [name, t] : tournaments) {
      Bytes h = header(9, 0, 0);
      h[9] = t;
      h[12] = 13;
      const Bytes pack = fixtures::ResultScreenLza(name);
      h.insert(h.end(), pack.begin(), pack.end());
      Seed("resultarchive", std::string("tournament-") + name, h);
    }
  }
  Seed("font", "demo", fixtures::FfnFile(fixtures::DemoFontDesc()));
  Seed("glyphdata", "percent", fixtures::McPercentGlyphData());
  {
    // Menu archives: the title's and the common pack, one unpacked, one cut short.
    Seed("menuarchive", "title", fixtures::TitlePackLza());
    Seed("menuarchive", "common", fixtures::MenuCommonPackLza());
    Seed("menuarchive", "club-house", fixtures::ClubHousePackLza());
    Seed("menuarchive", "player-setup", fixtures::PlayerSetupPackLza());
    Bytes items = fixtures::ItemEquipPackLza(std::vector<int>(99, 1));
    items.resize(items.size() / 3);
    Seed("menuarchive", "item-equip-cut", items);
    Bytes cut = fixtures::TitlePackLza();
    cut.resize(cut.size() / 2);
    Seed("menuarchive", "title-cut", cut);
    Seed("menuarchive", "stored-pack",
         fixtures::SlzChain(
             {fixtures::PackDirBuilder()
                  .File("data/00_075_start.tm2", fixtures::Tim2File(fixtures::Tim2Direct32(8, 8)))
                  .BuildPack()},
             0));
  }
  {
    fixtures::FontDesc pages = fixtures::DemoFontDesc();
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

  // Plug data: each seed ends with the byte that steers the switches and argument records.
  auto plugSeed = [](const std::string& name, Bytes image, std::uint8_t choice) {
    image.push_back(choice);
    Seed("plugdata", name, image);
  };
  const std::vector<fixtures::HrchyNodeDesc> nodes = {
      {"hrchy_body", "", {0, 1, 0}}, {"hrchy_arm", "hrchy_body", {1, 0, 0}, {0, 0, 0.7071068f, 0.7071068f}}};
  fixtures::EditorModelPayloads payloads;
  payloads.micro = fixtures::MicroDataPayload();
  payloads.hrchy = fixtures::HrchyDataPayload(nodes);
  payloads.baseMatrices = fixtures::BaseMatrixPayload({"hrchy_body", "hrchy_arm"});
  payloads.pivot = fixtures::PivotPayload({{0, 0, 0}, {1, 0, 0}});
  plugSeed("editor-model", fixtures::MakeEditorModel(payloads).image.Build(), 11);
  {
    fixtures::ShapeDesc strip;
    strip.name = "shape_strip";
    strip.geometries = {{"", {fixtures::ShapeGroupDesc{4, 300, {}, {}}}}};
    fixtures::ShapeDesc fan;
    fan.name = "shape_fan";
    fan.billboard = 1;
    fan.geometries = {
        {"", {fixtures::ShapeGroupDesc{5, 300, {}, {}}, fixtures::ShapeGroupDesc{3, 6, {}, {}}}}};
    plugSeed("shape-model", fixtures::MakeEditorShapeModel({strip, fan}).image.Build(), 9);
    plugSeed("shape-only", fixtures::MakeShapeModel({strip}).image.Build(), 0);
  }
  const fixtures::AnimeTrackDesc move = {"t", "hrchy_arm", 30, {0, 30}, {{2, 0x200, {0, 0, 0, 3, 6, 9}}}};
  const fixtures::AnimeTrackDesc turn = {
      "r", "hrchy_body", 10, {0, 10}, {{32, 0x40000, {0, 0, 0, 1, 0, 0, 1, 0}}}};
  plugSeed("anime-model", fixtures::MakeAnimeModel(nodes, {move, turn}).image.Build(), 3);
  {
    // A morphed face (two targets, one of weight 0) and a skinned body on two bones around an empty
    // bone slot, each once single- and once double-buffered.
    fixtures::ShapeGroupDesc group{4, 3, {0, 0, 0, 1, 0, 0, 0, 1, 0}, {}};
    group.name = "grp_face";
    fixtures::ShapeDesc face;
    face.name = "shape_face";
    face.geometries = {{"", {group}}};
    const std::vector<fixtures::MorphGeometryDesc> geometries = {
        {"base", {{"grp_face", {0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 0, 1, 0, 0, 1, 0, 0, 1}}}},
        {"smile", {{"grp_face", {2, 4, 6, 3, 4, 6, 2, 5, 6}, {1, 0, 0, 1, 0, 0, 1, 0, 0}}}},
        {"frown", {{"grp_face", {0, 1, 0, 1, 1, 0, 0, 2, 0}, {}}}}};
    const fixtures::MorphTrackDesc track{
        "track_face", 60, {0, 30, 60}, "base", {{"smile", {0, 0.5f, 1}}, {"frown", {0, 0, 0}}}};
    const fixtures::Bytes morph = fixtures::MakeMorphModel({face}, geometries, {track}).model.image.Build();
    plugSeed("morph-model", morph, 0);
    plugSeed("morph-model-two-halves", morph, 8 | 32 | 1);

    fixtures::ShapeDesc body;
    body.name = "shape_body";
    body.skin = 1;
    body.geometries = {{"", {fixtures::ShapeGroupDesc{4, 3, {}, {}}}}};
    fixtures::SkinDesc skin;
    skin.bones = {"hrchy_b0", "", "hrchy_b1"};
    skin.bind = {fixtures::SkinTranslation(0, 0, 5), fixtures::SkinUnit(), fixtures::SkinUnit()};
    skin.entries = {{"shape_body",
                     0,
                     0,
                     {{{1, 0, 0}, {0, 0, 1}, {1, 0, 0, 0}, {0, 0, 0, 0}},
                      {{0, 1, 0}, {0, 1, 0}, {0.5f, 0.5f, 0, 0}, {0, 2, 0, 0}},
                      {{0, 0, 1}, {1, 0, 0}, {0.25f, 0.25f, 0.25f, 0.25f}, {2, 0, 2, 0}}}}};
    const std::vector<fixtures::HrchyNodeDesc> bones = {{"hrchy_b0", "", {10, 0, 0}},
                                                        {"hrchy_b1", "hrchy_b0", {0, 20, 0}}};
    plugSeed("skin-model", fixtures::MakeSkinModel({body}, bones, skin).model.image.Build(), 0);
    skin.mode = 1;
    plugSeed("skin-model-two-halves", fixtures::MakeSkinModel({body}, bones, skin).model.image.Build(),
             8 | 1);
    // The face skinned on one bone and morphed: the blend goes into the skin's vertex records.
    fixtures::SkinDesc faceSkin;
    faceSkin.bones = {"hrchy_b0"};
    faceSkin.entries = {{"shape_face", 0, 0, {{{0, 0, 0}}, {{1, 0, 0}}, {{0, 1, 0}}}}};
    face.skin = 1;
    std::vector<fixtures::MorphGeometryDesc> skinned = geometries;
    for (fixtures::MorphGeometryDesc& g : skinned) g.skin = 1;
    plugSeed("morph-skin-model",
             fixtures::AddMorph(fixtures::MakeSkinModel({face}, {bones[0]}, faceSkin).model, skinned, {track})
                 .model.image.Build(),
             0);
  }
  fixtures::CameraDesc a{"cam_a"}, b{"cam_b"};
  a.tracks = b.tracks = {{2, 0x200, {0, 50}, {{0, 0, 0, 0}, {5, 5, 5, 0}}},
                         {32, 0x40000, {0, 20}, {{0, 0, 0, 1}, {0, 0.7071068f, 0, 0.7071068f}}}};
  plugSeed("camera-model",
           fixtures::MakeCameraModel(fixtures::CameraDataPayload({a, b}, 1, true)).image.Build(), 1);
  {
    // Regression input: a last key frame past the int range (a length that would wrap negative).
    fixtures::CameraDesc far{"cam_far"};
    far.tracks = {{2, 0x200, {0, 0x80000000u}, {{0, 0, 0, 0}, {5, 5, 5, 0}}}};
    plugSeed("camera-frame-past-the-int-range",
             fixtures::MakeCameraModel(fixtures::CameraDataPayload({far})).image.Build(), 1);
  }

  {
    // Texture-coordinate and visibility tracks over a shape model.
    fixtures::ShapeModel uv =
        fixtures::MakeShapeModel({{"shape_a", {{"water", {fixtures::ShapeGroupDesc{}}}}},
                                  {"shape_b", {{"", {fixtures::ShapeGroupDesc{}}}}}});
    fixtures::AddUvAnimePlug(
        uv.image,
        fixtures::UvAnimeDataPayload({{"water", {0, 40}, {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 3.1f}, 0x600},
                                      {"water", {0, 0}, {0, 0, 0, 2, 2, 2}, 0x10000}}));
    fixtures::AddShowAnimePlug(uv.image, fixtures::ShowAnimeDataPayload(
                                             {{"shape_b", {0, 30, 60}, {1, 0, 1}}, {"shape_a", {0}, {0}}}));
    plugSeed("track-model", uv.image.Build(), 5);
  }

  // Collision attachment lists over the target's model pairs "blade", "door" and "flag".
  Seed("attachlist", "two", fixtures::AttachList({"blade.anm", "door.anm"}));
  {
    // A golfer: the fixture figure and its iron swing, the model size first.
    const fixtures::GolferFigure figure = fixtures::HumanGolfer();
    const fixtures::Bytes model = fixtures::GolferModelFile(figure, "c01.tm2");
    const fixtures::Bytes motion =
        fixtures::SlzChain({fixtures::GolferMotionFile(figure, fixtures::GolferMotion(1, 0))}, 1);
    auto golferSeed = [&](const std::string& name, const fixtures::Bytes& m, const fixtures::Bytes& e) {
      fixtures::Bytes bytes(4);
      const auto n = static_cast<std::uint32_t>(m.size());
      std::memcpy(bytes.data(), &n, 4);
      bytes.insert(bytes.end(), m.begin(), m.end());
      bytes.insert(bytes.end(), e.begin(), e.end());
      Seed("golfer", name, bytes);
    };
    golferSeed("iron-swing", model, motion);
    golferSeed("no-motion", model, {});
    golferSeed("without-calf", fixtures::GolferModelFile(fixtures::HumanGolfer({}, {2}), "c01.tm2"), motion);
    golferSeed("machine", fixtures::GolferModelFile(fixtures::MachineGolfer(), "c01.tm2"), motion);
  }
  {
    // The course's copied models: model size first, then the model, then its animation.
    auto courseModelSeed = [&](const std::string& name, const fixtures::Bytes& m, const fixtures::Bytes& e) {
      fixtures::Bytes bytes(4);
      const auto n = static_cast<std::uint32_t>(m.size());
      std::memcpy(bytes.data(), &n, 4);
      bytes.insert(bytes.end(), m.begin(), m.end());
      bytes.insert(bytes.end(), e.begin(), e.end());
      Seed("coursemodel", name, bytes);
    };
    courseModelSeed("ground", fixtures::CourseGroundModel(), {});
    courseModelSeed("cloud", fixtures::CourseCloudModel(), fixtures::CourseCloudAnime());
    courseModelSeed("tree", fixtures::CourseTreeModel(), fixtures::CourseTreeSway());
    // Regression inputs. A model cut after its entry table: its entries point past the copy, into
    // the next heap block, which only the image's size keeps the parse out of.
    const Bytes cloud = fixtures::CourseCloudModel();
    courseModelSeed("entries-past-the-copy", Bytes(cloud.begin(), cloud.begin() + 16 * cloud[12]), {});
    // A model whose header says it was parsed (word 1 and the parsed flag): its offsets are not
    // addresses.
    Bytes marked = cloud;
    marked[3] = 1;
    marked[4] = 1;
    courseModelSeed("parsed-mark-from-the-file", marked, fixtures::CourseCloudAnime());
    // Entries named after one kind whose blocks are of another.
    fixtures::ModelImageBuilder wrong;
    wrong.AddEntry("Hrchy", wrong.AddPlug(HIG_KIND_MORPH));
    wrong.AddEntry("Morph", wrong.AddPlug(HIG_KIND_HRCHY));
    wrong.AddEntry("Micro", wrong.AddPlug(HIG_KIND_SHAPE));
    courseModelSeed("entries-of-the-wrong-kind", wrong.Build(), {});
    // A box ten million units wide: the walls are not traced over it.
    courseModelSeed("box-ten-million-wide", fixtures::CourseGroundModel(1e7f), {});

    // A whole hole: the course pack of the fixture hole (the rest of the hole the target writes).
    auto coursePack = [](const fixtures::CourseHoleDesc& desc) {
      for (const auto& [path, bytes] : fixtures::CourseHoleFiles(desc)) {
        if (path.size() > 4 && path.compare(path.size() - 4, 4, ".lza") == 0 &&
            path.find("_tm2") == std::string::npos && path.find("course/") != std::string::npos)
          return bytes;
      }
      return Bytes{};
    };
    Seed("course", "stock-hole-pack", coursePack({}));
    // Regression inputs: a course model box ten million units wide, and a pack claiming an unpacked
    // size larger than the heap.
    fixtures::CourseHoleDesc wide;
    wide.boxWidth = 1e7f;
    Seed("course", "box-ten-million-wide", coursePack(wide));
    Bytes claim = coursePack({});
    claim[8] = 0xF0, claim[9] = claim[10] = 0xFF, claim[11] = 0x7F;
    Seed("course", "unpacked-size-beyond-the-heap", claim);
  }
  Seed("attachlist", "pld-cr-missing",
       fixtures::AttachList(
           {"pldblade.anm", "door.anm\r", "flag.anm", "missing.anm", "blade.gom", "blade.anm"}));
  Seed("attachlist", "long-line", fixtures::AttachList({std::string(300, 'x') + ".anm", "blade.anm"}));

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

  {
    // Out-of-bounds outlines for the course data: a square each way round, an L, a crossing outline,
    // a triangle, a two-point line; tee and shot points for the route.
    HepText ob = HepText::Volume();
    ob.Section("Design").Item("Tee").Key(".POS", "0, 0, 0").Item("ShotPoint0").Key(".POS", "0, 0, 40");
    ob.Key(".POS", "30, 0, 80").Item("ShotPoint1").Key(".POS", "30, 0, 300").List("OB");
    const char* outlines[][8] = {
        {"0, 0, 0", "10, 0, 0", "10, 0, 10", "0, 0, 10"},
        {"0, 0, 10", "10, 0, 10", "10, 0, 0", "0, 0, 0"},
        {"0, 0, 0", "10, 0, 0", "10, 0, 5", "5, 0, 5", "5, 0, 10", "0, 0, 10"},
        {"1, 0, 4", "5, 0, 1", "6, 0, 2", "3, 0, 1", "3, 0, 0", "0, 0, 3", "3, 0, 3", "5, 0, 4"},
        {"0, 0, 0", "10, 0, 0", "0, 0, 10"},
        {"0, 0, 0", "3, 0, 0"},
    };
    for (const auto& outline : outlines) {
      ob.Line(".OB");
      for (const char* point : outline)
        if (point != nullptr) ob.Key(".POS", point);
    }
    Seed("hep", "ob-areas", ob.Section("EOF").Str(true));
  }

  Seed("treeanime", "course-hole", fixtures::CourseTreeAnimeList());
  Seed("treeanime", "sets", std::string("; lists\na {\n elm \n}\nb{\r\n}\r\nc {\nelm\npine\n}\n"));
  Seed("treeanime", "open-set", std::string("a {\nelm\n"));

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
  {
    // Course records with counts no play reaches: a rate A numerator past what a 32-bit product
    // holds, and two courses whose rounds and statistics sum past the 32-bit field.
    using fixtures::SaveBlock;
    const auto record = [](int course, int word) { return SaveBlock::kCourseRecords + 100 * course + 4 * word; };
    SaveBlock rate = SaveBlock::Defaults();
    rate.PutU32(record(0, 0), 1).PutU32(record(0, 1), 1).PutU32(record(0, 13), 30000000);
    Seed("courserecord", "rate-a-overflow", rate.Bytes());
    SaveBlock total = SaveBlock::Defaults();
    for (int course : {0, 4})
      for (int word : {0, 1, 2, 3, 4, 6, 13, 14, 15, 16, 17, 18, 24})
        total.PutU32(record(course, word), 2147483647u);
    Seed("courserecord", "total-overflow", total.Bytes());
    Seed("courserecord", "defaults", SaveBlock::Defaults().Bytes());
  }
  Seed("saveblock", "empty", fixtures::SaveBlock::Empty().Bytes());
  {
    // Four custom golfers in use: growth words at, under and over the limit, spent points above and
    // below what their stars earned.
    fixtures::SaveBlock custom = fixtures::SaveBlock::Defaults();
    for (int slot = 0; slot < 4; ++slot) {
      const std::size_t base = 188644 + 2324 * static_cast<std::size_t>(slot);
      custom.PutU8(base + 40, 1);
      for (int w = 0; w < 7; ++w)
        custom.PutU16(base + 1662 + 2 * w, static_cast<std::uint16_t>(slot == 3 ? 65535 : 57 + w % 4));
      custom.PutU16(base + 1678, static_cast<std::uint16_t>(slot * 300));
      for (int star = 0; star < 5 * slot; ++star) custom.PutU8(base + 1680 + 3 * star, 1);
    }
    Seed("saveblock", "custom-golfers", custom.Bytes());
  }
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
    Seed("memorycard", "suspended-" + std::to_string(pair.first) + "-" + std::to_string(pair.second),
         CardInput(8, Bytes(block, block + sizeof(CSaveData))));
    g_pGameState = nullptr;
  }

  {
    // Edit-course images cut after the holes the target edits (80 + 3 x 24,800 bytes).
    using fixtures::EditHole;
    const auto cut = [](const fixtures::EditCourseImage& course) {
      return Bytes(course.Bytes().begin(), course.Bytes().begin() + 80 + 3 * EditHole::kSize);
    };
    Seed("editcourse", "varied-chequers",
         cut(fixtures::EditCourseImage(0)
                 .Hole(0, EditHole::Varied())
                 .Hole(1, EditHole::Chequer(EditHole::kFairway, EditHole::kRough))
                 .Hole(2, EditHole::Chequer(EditHole::kBarepond, EditHole::kGreen))));
    Seed("editcourse", "empty-holes", cut(fixtures::EditCourseImage(1)));
    Seed("editcourse", "refused-par",
         cut(fixtures::EditCourseImage(0).Hole(0, EditHole::Varied().PutI32(EditHole::kPar, 7))));
    // A name that fills its 64 bytes with no end, and a sky the loader does not have; the same in the
    // default-course archive's first course.
    Bytes unbounded = fixtures::EditCourseImage(0).Sky(9).Bytes();
    std::fill(unbounded.begin(), unbounded.begin() + 64, 'N');
    Seed("editcourse", "unbounded-header", Bytes(unbounded.begin(), unbounded.begin() + 80 + EditHole::kSize));
    Seed("editcourse", "unbounded-default-header",
         fixtures::HoleEditCourseLza(unbounded, fixtures::EditCourseImage(1).Sky(-1).Bytes()));
    Seed("editcourse", "hard-rough",
         cut(fixtures::EditCourseImage(0).Hole(1, EditHole()
                                                      .Created()
                                                      .Paint(10, 20, 50, 140, EditHole::kHardRough)
                                                      .Paint(20, 40, 30, 60, EditHole::kBanker))));
  }
  {
    // The hole editor's archives: the default courses as the demo folder holds them (and with a short
    // second block), and the other archives for the readers of their parts.
    using fixtures::EditHole;
    const fixtures::EditCourseImage a = fixtures::EditCourseImage(0)
                                            .Hole(0, EditHole::Varied())
                                            .Hole(1, EditHole::Varied())
                                            .Hole(2, EditHole::Varied());
    const fixtures::EditCourseImage b = fixtures::EditCourseImage(1).Sky(1).Hole(0, EditHole::Varied());
    Seed("editcourse", "default-courses", fixtures::HoleEditCourseLza(a.Bytes(), b.Bytes()));
    Bytes shortB = b.Bytes();
    shortB.pop_back();
    Seed("editcourse", "default-courses-short", fixtures::HoleEditCourseLza(a.Bytes(), shortB));
    const std::vector<std::string> kinds = {"buna_01_natsu_a", "hinoki_01_natsu_a"};
    Seed("slz", "hole-editor-menu",
         fixtures::HoleEditMenuLza({"99/logo00", "04/04_405_moji"}, {"fairway", "green"}));
    Seed("slz", "hole-editor-objects", fixtures::HoleEditObjectLza(kinds));
    Seed("slz", "hole-editor-skies", fixtures::HoleEditSkyLza());
    const std::vector<std::uint16_t> codes = fixtures::JisCodeSet({"HOLE 18 PAR 4"});
    Seed("slz", "hole-editor-select-font",
         fixtures::TextFontPack("SelectFont", codes, fixtures::PatternGlyphs()));
    Seed("font", "hole-editor-select",
         fixtures::FfnFile(fixtures::TextFontDesc(codes, fixtures::PatternGlyphs())));
    Seed("packdir", "hole-editor-objects", fixtures::HoleEditObjectPack(kinds));
    Seed("treeanime", "hole-editor", fixtures::HoleEditTreeAnimeList(kinds));
    Seed("model", "hole-editor-tree", fixtures::CourseCrossedTreeModel());
    Seed("model", "hole-editor-sway", fixtures::HoleEditTreeSway());
    const fixtures::HoleEditMarkerModel& marker = fixtures::kHoleEditMarkers[0];
    Seed("model", "hole-editor-marker",
         fixtures::CourseMarkerModel(marker.rgb, marker.halfWidth, marker.height));
  }
  return 0;
}
