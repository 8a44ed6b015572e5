#pragma once
// The score boards on the message panes' set-up, with the boards' fonts in the data folder, a
// listener that hears the sounds they play, and a reader of the texts they queued.
#include <string>
#include <vector>

#include "Game/GameData/MasterData.h"
#include "Game/Sound/RoundSoundServices.h"
#include "Lib/Font/Sjis.h"
#include "Menu/Main/MenuText.h"
#include "MessagePaneFixture.h"
#include "fixtures/ResultPacks.h"
#include "fixtures/ScoreBoardPictures.h"

struct HeardSounds : IRoundSoundListener {
  void Played(int slot, int id, int) override { played.emplace_back(slot, id); }
  void BankRead(int, const char*) override {}
  std::vector<std::pair<int, int>> played;
};

struct QueuedText {
  std::string text;  // Shift-JIS
  float x, y;
  std::uint32_t colour;
};

class ScoreBoards : public MessagePanes {
 protected:
  void SetUp() override {
    MessagePanes::SetUp();
    std::vector<std::string> names = {"WIDENAME"};
    for (int g = 0; g < 13; ++g)
      if (const char* name = MasterData::GetCharacterName(g)) names.emplace_back(name);
    for (const auto& [path, bytes] :
         {std::pair{"result/ResultFontScore.lza", fixtures::ResultFontScoreLza(names)},
          std::pair{"inpane/NameFont.lza", fixtures::NameFontLza(names)}}) {
      const auto file = device_->Folder() / path;
      std::filesystem::create_directories(file.parent_path());
      fixtures::WriteBytes(file, bytes);
    }
    state_->m_SaveData.m_Options.m_ucSoundEffects = 1;
    SetRoundSoundListener(&heard_);
  }
  void TearDown() override {
    SetRoundSoundListener(nullptr);
    MessagePanes::TearDown();
  }
  // A button's frame counter; past the sixteen buttons the stick directions answer as buttons.
  static std::int32_t& Counter(int button) {
    auto& pad = g_PadManager.pads[0];
    return button < 16 ? pad.buttons[button] : pad.sticks[(button - 16) / 2][(button - 16) % 2];
  }
  void Press(int button) { Counter(button) = 1; }
  void Release(int button) { Counter(button) = -1; }

  // The texts a text item holds queued, in print order.
  static std::vector<QueuedText> Queued(const CMenuText& text) {
    std::vector<QueuedText> out;
    for (CLinkNode* node = text.m_PrintList.head; node; node = node->next) {
      const auto* e = static_cast<const FontPrintEntry*>(node);
      std::string s;
      for (const std::uint16_t* c = e->codes; *c; ++c) s += Sjis(*c);
      out.push_back({s, e->x, e->y, e->colour});
    }
    return out;
  }
  static const QueuedText* Find(const std::vector<QueuedText>& texts, const std::string& s, int nth = 0) {
    for (const QueuedText& t : texts)
      if (t.text == s && nth-- == 0) return &t;
    return nullptr;
  }

  HeardSounds heard_;

 private:
  // JIS X 0208 back to Shift-JIS.
  static std::string Sjis(std::uint16_t code) {
    if (code < 0x100) return std::string(1, static_cast<char>(code));
    int hi = code >> 8, lo = code & 0xFF;
    const int a = (hi + 1) / 2 + (hi <= 0x5E ? 0x70 : 0xB0);
    int b = hi % 2 ? lo + (lo >= 0x60 ? 0x20 : 0x1F) : lo + 0x7E;
    return std::string{static_cast<char>(a), static_cast<char>(b)};
  }
};
