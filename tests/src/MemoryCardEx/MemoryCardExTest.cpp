// The memory-card screen on the card in a scratch per-user folder, with its panel, font and glyph
// data from the fixture packs: the message choice by mask, the progress arithmetic, the state flows
// of the start-up load, a save after the file changed and the presence check, the options owner's
// waits, and the messages and panel on the software device's pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "FontTestEnv.h"
#include "Game/GameData/GameState.h"
#include "GameSystem/MemoryCardCheckForm.h"
#include "Lib/Utillty/PadManager.h"
#include "MemoryCardEx/McMessages.h"
#include "MemoryCardEx/MemoryCardEx.h"
#include "MemoryCardEx/SaveImage.h"
#include "fixtures/FontFile.h"
#include "fixtures/McPanelPack.h"
#include "win32/time.h"

namespace {

TEST(McMessages, ShownByTheDataMask) {
  struct Row {
    int id, mask, shown;
    bool forget;
  } rows[] = {
      {3, 8, 3, false},     {3, 1, 4, false},    {5, 2, 6, false},     {19, 128, 20, false},
      {19, 20, 19, false},  {25, 1, 26, false},  {25, 4, 25, false},   {30, 1, 32, false},
      {30, 64, 31, false},  {30, 68, 31, false}, {30, 16, 30, false},  {36, 1, 39, false},
      {36, 128, 39, false}, {36, 2, 37, false},  {36, 8, 38, false},   {36, 68, 38, false},
      {36, 20, 36, false},  {42, 1, 43, false},  {42, 8, 43, false},   {42, 2, 44, false},
      {42, 20, 44, false},  {42, 32, 44, false}, {42, 64, 45, false},  {42, 128, 45, false},
      {18, 8, 18, true},    {46, 8, 46, false},  {47, 128, 47, false}, {0, 1, 0, false},
  };
  for (const Row& r : rows) {
    bool forget = false;
    EXPECT_EQ(McShownMessage(r.id, r.mask, &forget), r.shown) << r.id << " " << r.mask;
    EXPECT_EQ(forget, r.forget || r.id == 42) << r.id;
  }
  // The size goes into the text in KB, by the data of the mask.
  char text[512], expected[512];
  McFormatMessage(text, sizeof text, 25, 8);
  std::snprintf(
      expected, sizeof expected,
      "空き容量が不足しています。\n本ゲームのシステムデータを作成するには\n%dKB以上の空き容量が必要です\n",
      240);
  EXPECT_STREQ(text, expected);
  McFormatMessage(text, sizeof text, 37, 2);
  EXPECT_NE(std::string(text).find("920KB"), std::string::npos);
  EXPECT_STREQ(McMessageText(27), McMessageText(25));
  EXPECT_STREQ(McMessageText(33), McMessageText(32));
  EXPECT_STREQ(McMessageText(48), "");
}

TEST(McProgress, EasesBySixthsAndPrintsTwoDecimals) {
  std::vector<int> shown;
  for (int v = 0, i = 0; i < 4; ++i) shown.push_back(v = CMemoryCardEx::EaseProgress(v, 9999));
  EXPECT_EQ(shown, (std::vector<int>{1666, 3054, 4211, 5175}));
  EXPECT_EQ(CMemoryCardEx::EaseProgress(9998, 9999), 9998);  // integer steps stop short
  char text[16];
  CMemoryCardEx::FormatProgress(text, sizeof text, 1234, 4999);
  EXPECT_STREQ(text, "12.34");
  CMemoryCardEx::FormatProgress(text, sizeof text, 5, 4999);
  EXPECT_STREQ(text, "0.05");
  CMemoryCardEx::FormatProgress(text, sizeof text, 8000, 10000);
  EXPECT_STREQ(text, "99.99");
}

class MemoryCardScreen : public FontTestEnv {
 protected:
  void SetUp() override {
    FontTestEnv::SetUp();
    data_.UseAsDataHome();
    saved_ = g_pGameState;
    state_ = std::make_unique<CGameState>();
    g_pGameState = state_.get();
    Write("menu/MemoryCard/mc_pack.lza", fixtures::McLoadPackLza());
    for (CPad& pad : g_PadManager.pads) pad.state = 0, pad.buttons[2] = pad.buttons[3] = pad.buttons[7] = -1;
  }
  void TearDown() override {
    screen_.reset();
    g_pGameState = saved_;
    for (CPad& pad : g_PadManager.pads) pad.state = 0;
    FontTestEnv::TearDown();
  }
  std::filesystem::path SystemFile() const {
    return std::filesystem::path(getenv("XDG_DATA_HOME")) / "QUELLMARK/Pelmo21t/DOZIDI-61094/DOZIDI-61094";
  }
  // A valid system file of the default save block.
  void WriteSystemFile() {
    std::uint32_t size = 0;
    std::uint8_t* data = nullptr;
    BuildSystemSaveImage(&size, &data);
    std::filesystem::create_directories(SystemFile().parent_path());
    fixtures::WriteBytes(SystemFile(), fixtures::Bytes(data, data + size));
  }
  CMemoryCardEx& Start(int mask, int state) {
    screen_ = std::make_unique<CMemoryCardEx>();
    screen_->SetDataMask(mask);
    screen_->SetState(state);
    return *screen_;
  }
  // One game frame of the screen (the job thread's turn stands in for the background thread), the
  // engine's frame after it; button presses count on this frame.
  void Tick(std::initializer_list<int> press = {}) {
    CPad& pad = g_PadManager.pads[0];
    pad.state = 64;
    for (int b : {2, 3, 7}) pad.buttons[b] = -1;
    for (int b : press) pad.buttons[b] = 1;
    if (screen_->m_pLoader) screen_->m_pLoader->Exec();
    Frame();
    screen_->Update();
    states_.push_back(screen_->m_nState);
    messages_.push_back(screen_->m_nMessage);
  }
  // Frames until the state is reached (false after the limit).
  bool RunUntil(int state, int limit = 400) {
    for (int i = 0; i < limit; ++i) {
      if (screen_->m_nState == state) return true;
      Tick();
    }
    return screen_->m_nState == state;
  }
  // The states in the order entered, each once per stay.
  std::vector<int> StateRuns() const {
    std::vector<int> runs;
    for (int s : states_)
      if (runs.empty() || runs.back() != s) runs.push_back(s);
    return runs;
  }
  bool SawMessage(int id) const {
    return std::find(messages_.begin(), messages_.end(), id) != messages_.end();
  }

  // How well the pixels at the pen position (x, y) show the glyph of the code as the message font
  // draws it: the correlation of the pixels' blue (the ink's channel over the panel's ground) with
  // the glyph's coverage sampled as the sprite samples it, between texel centres at a pen between
  // pixels; 1 for a perfect likeness, near 0 for none.
  double Match(std::uint16_t code, float x, float y) {
    const fixtures::GlyphImage g = fixtures::TypefaceGlyphs().Line(code, fixtures::kDemoFontHeight);
    const float left = static_cast<float>(PixelX(0)) + x, top = static_cast<float>(PixelY(0)) + y;
    auto sample = [&](float gx, float gy) {
      const int ix = static_cast<int>(std::floor(gx)), iy = static_cast<int>(std::floor(gy));
      const float ax = gx - static_cast<float>(ix), ay = gy - static_cast<float>(iy);
      return (g.At(ix, iy) * (1 - ax) + g.At(ix + 1, iy) * ax) * (1 - ay) +
             (g.At(ix, iy + 1) * (1 - ax) + g.At(ix + 1, iy + 1) * ax) * ay;
    };
    double n = 0, sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
    for (int py = static_cast<int>(top); py < static_cast<int>(top) + g.height; ++py)
      for (int px = static_cast<int>(left); px < static_cast<int>(left) + g.width; ++px) {
        if (px < 0 || py < 0 || px >= 640 || py >= 480 || pixels_.empty()) return 0.0;
        const double a = sample(static_cast<float>(px) - left, static_cast<float>(py) - top);
        const double b = pixels_[static_cast<std::size_t>(py) * 640 + px] & 0xFF;
        n += 1, sa += a, sb += b, saa += a * a, sbb += b * b, sab += a * b;
      }
    const double va = saa - sa * sa / n, vb = sbb - sb * sb / n;
    return va <= 0 || vb <= 0 ? 0.0 : (sab - sa * sb / n) / std::sqrt(va * vb);
  }
  // Whether two kana codes may be one kana with and without its voicing marks.
  static bool VoicingVariants(std::uint16_t a, std::uint16_t b) {
    const int row = a >> 8;
    return (row == 0x24 || row == 0x25) && (b >> 8) == row && std::abs(a - b) <= 2;
  }
  // The pen's advance over the code in the message font.
  static float Advance(std::uint16_t code) {
    return static_cast<float>(fixtures::TypefaceGlyphs().Line(code, fixtures::kDemoFontHeight).width);
  }
  // Checks every glyph of a shown message laid out as the panel lays it out: how much better each
  // glyph matches its pixels than the glyphs of its neighbouring codes and of the next character do
  // (the worst margin; a wrong or missing glyph gives 0 or less).
  double MessageMatch(const char* text) {
    CFont& font = *screen_->m_Panel.m_pText;
    std::vector<std::string> lines;
    for (const char* p = text; *p;) {
      const char* end = std::strchr(p, '\n');
      lines.emplace_back(p, end - p);
      p = end + 1;
    }
    const float total = 16.0f * static_cast<float>(lines.size());
    float top = kMcTextY + (kMcTextH - total) * 0.5f;
    double worst = 1.0;
    for (const std::string& line : lines) {
      const float width = font.MeasureString(line.c_str(), nullptr, false).width;
      const float left = kMcTextX + (kMcTextW - width) * 0.5f;
      const std::vector<std::uint16_t> codes = fixtures::JisCodes(line);
      // Half-pixel places round either way: the line's best placement within a pixel counts.
      double best = -1.0, lineWorst = 0.0;
      for (float dy : {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f})
        for (float dx : {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f}) {
          double sum = 0.0, w = 1.0;
          float x = left + dx;
          for (std::size_t k = 0; k < codes.size(); x += Advance(codes[k]), ++k) {
            const double own = Match(codes[k], x, top + dy);
            // The neighbouring codes and the next character in this place, but for the kana that
            // differ from this one by their voicing marks alone (the next one or two codes of a kana row).
            double other = 0.0;
            for (std::uint16_t o :
                 {static_cast<std::uint16_t>(codes[k] + 1), static_cast<std::uint16_t>(codes[k] - 1),
                  k + 1 < codes.size() ? codes[k + 1] : codes[0]})
              if (o != codes[k] && !VoicingVariants(o, codes[k]))
                other = std::max(other, Match(o, x, top + dy));
            sum += own;
            w = std::min(w, own - other);
          }
          if (sum > best) best = sum, lineWorst = w;
        }
      worst = std::min(worst, lineWorst);
      top += 16.0f;
    }
    return worst;
  }
  bool Near(std::uint32_t rgb, std::uint32_t expected, int tolerance = 12) {
    for (int shift : {0, 8, 16}) {
      const int a = static_cast<int>(rgb >> shift & 0xFF), b = static_cast<int>(expected >> shift & 0xFF);
      if (std::abs(a - b) > tolerance) return false;
    }
    return true;
  }

  support::ScratchFolder data_;
  CGameState* saved_ = nullptr;
  std::unique_ptr<CGameState> state_;
  std::unique_ptr<CMemoryCardEx> screen_;
  std::vector<int> states_, messages_;
};

// The start-up load (mask 20) of a present system file goes on with the course-edit header (mask
// 4) without a message in between; the missing course-edit file then closes the panel with
// message 19, which shows on the sliding panel; the slot and the file's stamp are remembered.
TEST_F(MemoryCardScreen, StartUpLoadGoesOnWithTheHeaderAndClosesWithMessage19) {
  win32::TestClock clock;
  WriteSystemFile();
  CMemoryCardEx& s = Start(20, MC_STATE_LOAD_UI);
  bool panelShown = false, glyphs = false;
  while (s.m_nState != MC_STATE_IDLE && states_.size() < 400) {
    Tick();
    if (s.m_nState == MC_STATE_CLOSING && s.m_fOpen > 0.9f && !panelShown) {
      Frame();
      Snap();
      char text[512];
      McFormatMessage(text, sizeof text, 19, 20);
      glyphs = MessageMatch(text) > 0.04;
      panelShown =
          Near(Rgb(300, 16 + 170), fixtures::kMcGround) && Near(Rgb(66, 16 + 224), fixtures::kMcFrame);
    }
  }
  ASSERT_EQ(s.m_nState, MC_STATE_IDLE);
  EXPECT_EQ(StateRuns(), (std::vector<int>{1, 12, 4, 5, 6, 12, 8, 12, 8, 2, 7, 0}));
  EXPECT_TRUE(s.m_bLoaded);
  EXPECT_FALSE(s.m_bWritten);
  EXPECT_EQ(s.m_nMessage, 19);
  EXPECT_FALSE(SawMessage(20)) << "no result message between the two loads";
  EXPECT_TRUE(s.m_bUiLoaded);
  EXPECT_TRUE(panelShown);
  EXPECT_TRUE(glyphs);
  EXPECT_EQ(state_->m_anCardWord[0], 0);  // port and slot of the system data
  EXPECT_EQ(state_->m_anCardWord[1], 0);
  SaveDirTime stamp;
  std::memcpy(&stamp, &state_->m_anCardWord[4], sizeof stamp);
  EXPECT_GE(stamp.year, 2020);
  EXPECT_TRUE(Errors().empty());
}

// With no system file the start-up load creates one from the current save block.
TEST_F(MemoryCardScreen, StartUpLoadCreatesAMissingFile) {
  CMemoryCardEx& s = Start(20, MC_STATE_LOAD_UI);
  ASSERT_TRUE(RunUntil(MC_STATE_IDLE));
  EXPECT_TRUE(SawMessage(3));
  EXPECT_EQ(s.m_nMessage, 9);
  EXPECT_TRUE(s.m_bWritten);
  EXPECT_FALSE(s.m_bLoaded);
  EXPECT_EQ(std::filesystem::file_size(SystemFile()), SYSTEM_SAVE_SIZE);
}

// A save after the file changed since it was read asks message 46; no leads to 18, a further no
// to 43 (42 as a save of system data shows it), which forgets the slot; yes then closes unsaved.
TEST_F(MemoryCardScreen, SaveOfAChangedFileAsksAndCanBeDeclined) {
  WriteSystemFile();
  Start(16, MC_STATE_LOAD_UI);
  ASSERT_TRUE(RunUntil(MC_STATE_IDLE));
  ASSERT_EQ(state_->m_anCardWord[0], 0);
  // Another save replaced the file since: the remembered stamp is older than the file's.
  SaveDirTime old{};
  old.year = 1999, old.month = 1, old.day = 1;
  std::memcpy(&state_->m_anCardWord[4], &old, sizeof old);
  const auto before = std::filesystem::last_write_time(SystemFile());

  CMemoryCardEx& s = Start(8, MC_STATE_LOAD_UI);
  ASSERT_TRUE(RunUntil(MC_STATE_CHOICE));
  EXPECT_EQ(s.m_nMessage, 46);
  EXPECT_EQ(s.m_fOpen, 1.0f);  // the panel slid in first
  EXPECT_EQ(s.m_nCursor, 0);
  Tick({7});
  EXPECT_EQ(s.m_nMessage, 18);
  Tick({7});
  EXPECT_EQ(s.m_nMessage, 43);
  EXPECT_EQ(s.m_nPort, -1);
  EXPECT_EQ(s.m_nSlot, -1);
  Tick({2});
  EXPECT_EQ(s.m_nCursor, 1);
  Tick({7});
  ASSERT_TRUE(RunUntil(MC_STATE_IDLE));
  EXPECT_FALSE(s.m_bWritten);
  EXPECT_EQ(std::filesystem::last_write_time(SystemFile()), before);
  // The forgotten slot is what the next run starts from: a full search.
  EXPECT_EQ(state_->m_anCardWord[0], -1);
}

// Answering yes to message 46 forgets the stamp and saves; the stamp remembered afterwards is the
// new file's, so the next save goes through without a question.
TEST_F(MemoryCardScreen, SaveOfAChangedFileGoesOnWhenConfirmed) {
  WriteSystemFile();
  Start(16, MC_STATE_LOAD_UI);
  ASSERT_TRUE(RunUntil(MC_STATE_IDLE));
  SaveDirTime old{};
  old.year = 1999;
  std::memcpy(&state_->m_anCardWord[4], &old, sizeof old);
  CMemoryCardEx& s = Start(8, MC_STATE_LOAD_UI);
  ASSERT_TRUE(RunUntil(MC_STATE_CHOICE));
  Tick({2});
  Tick({7});
  bool progress = false;
  while (s.m_nState != MC_STATE_IDLE && states_.size() < 600) {
    Tick();
    progress = progress || (s.m_nState == MC_STATE_SAVE && s.m_nProgress > 0);
  }
  EXPECT_TRUE(s.m_bWritten);
  EXPECT_TRUE(progress);
  EXPECT_TRUE(SawMessage(11));

  states_.clear();
  messages_.clear();
  CMemoryCardEx& again = Start(8, MC_STATE_LOAD_UI);
  ASSERT_TRUE(RunUntil(MC_STATE_IDLE));
  EXPECT_FALSE(SawMessage(46));
  EXPECT_TRUE(again.m_bWritten);
}

// The presence check (mask 32) with the system file there shows nothing and ends; the check scene
// then asks for the logo. Without the file the panel loads and asks message 36.
TEST_F(MemoryCardScreen, PresenceCheckIsSilentWhenTheFileExists) {
  WriteSystemFile();
  CMemoryCardEx& s = Start(32, MC_STATE_DETECT);
  ASSERT_TRUE(RunUntil(MC_STATE_IDLE));
  EXPECT_FALSE(s.m_bUiLoaded);
  EXPECT_EQ(s.m_nMessage, 15);
  EXPECT_EQ(state_->m_anCardWord[0], -1);  // the check remembers nothing

  std::filesystem::remove(SystemFile());
  CMemoryCardEx& missing = Start(32, MC_STATE_DETECT);
  ASSERT_TRUE(RunUntil(MC_STATE_CHOICE));
  EXPECT_TRUE(missing.m_bUiLoaded);
  EXPECT_EQ(missing.m_nMessage, 36);
}

// Notes the requested scene.
class NoteSwitch : public CFormSwitcher {
 public:
  int Init() override { return 0; }
  int Run() override { return 0; }
  int Term() override { return 0; }
  int SetNextScene(int id) override { return next = id; }
  CForm* GetScene(int) override { return nullptr; }
  int next = -100;
};

TEST_F(MemoryCardScreen, CheckSceneHandsOnToTheLogo) {
  WriteSystemFile();
  NoteSwitch system;
  CMemoryCardCheckForm form;
  form.Init(nullptr);
  for (int frame = 0; frame < 100 && system.next == -100; ++frame) form.Update();
  EXPECT_EQ(system.next, 1);
  form.Term(nullptr);
}

// Owned by the options screen, the result message opens the panel and waits for confirm (60
// frames at most); elsewhere it passes at once.
TEST_F(MemoryCardScreen, OptionsOwnerWaitsOnTheResult) {
  WriteSystemFile();
  CMemoryCardEx& s = Start(68, MC_STATE_LOAD_UI);
  McSetReturnIdReader([] { return std::int32_t{12}; });
  ASSERT_TRUE(RunUntil(MC_STATE_RESULT));
  EXPECT_EQ(s.m_nMessage, 19);
  EXPECT_EQ(s.m_fOpen, 1.0f);
  int frames = 0;
  while (s.m_nState == MC_STATE_RESULT && frames < 100) Tick(), ++frames;
  EXPECT_EQ(frames, 60);
  ASSERT_TRUE(RunUntil(MC_STATE_IDLE));

  McSetReturnIdReader([] { return std::int32_t{2}; });
  CMemoryCardEx& plain = Start(68, MC_STATE_LOAD_UI);
  ASSERT_TRUE(RunUntil(MC_STATE_RESULT));
  Tick();
  EXPECT_NE(plain.m_nState, MC_STATE_RESULT);
  McSetReturnIdReader(nullptr);
}

// Every one of the 48 messages, drawn by the open panel, shows its own glyphs in order.
TEST_F(MemoryCardScreen, EveryMessageDrawsItsGlyphs) {
  win32::TestClock clock;
  CMemoryCardEx& s = Start(8, MC_STATE_LOAD_UI);
  Tick();
  Tick();
  ASSERT_TRUE(s.m_bUiLoaded);
  ASSERT_TRUE(s.m_Panel.m_bTextures);
  for (int id = 0; id < MC_MESSAGE_COUNT; ++id) {
    char text[512];
    McFormatMessage(text, sizeof text, id, 8);
    // Every character has a glyph of its own in the font (none falls back to glyph 0).
    for (std::uint16_t code : fixtures::JisCodes(text))
      EXPECT_NE(s.m_Panel.m_pText->FindGlyph(code), s.m_Panel.m_pText->FindGlyph(0)) << id << " " << code;
    Frame();
    s.m_Panel.Draw({1.0f, text, true, 1, 100, nullptr});
    Frame();
    Snap();
    EXPECT_GT(MessageMatch(text), 0.04) << "message " << id;
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3D_OK);
  }
  // The yes and no plates and the highlight on yes.
  Frame();
  s.m_Panel.Draw({1.0f, nullptr, true, 1, 255, "12.34"});
  Frame();
  EXPECT_TRUE(Near(Rgb(290 - 4, 16 + 262 + 8), fixtures::kMcNo, 30) ||
              Near(Rgb(360, 16 + 262 + 2), fixtures::kMcNo, 30));
  EXPECT_TRUE(Errors().empty());
}

}  // namespace
