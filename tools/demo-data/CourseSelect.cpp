// The course select's data set: its pack and the flag-mark pack in the menu archive, and its course
// font in the font archive, drawn for the texts the screen prints in it in the demo (the descriptions
// of the courses present and of the edit course, the edit courses' default names). The golfers' names
// are printed in the shared "CharFont" of CharFont.cpp.
#include <string>
#include <vector>

#include "DataSets.h"
#include "fixtures/CourseSelectPack.h"

namespace demo {

const char* const kCourseSelectTexts[4] = {
    "海岸線を巧みに利用して作られた日本\nのコース。全体的に起伏は少なく、ラ\nウンド前半は澄んだ湖を望みながら"
    "の\nんびりとプレイできますが、後半にな\nると海から吹き付ける風がプレイヤー\nの手を焼くやっかいなコースで"
    "す。\n",
    "とあるテーマパークに期間限定で設置\nされた特別なコースです。様々なアト\nラクションが動き回る中でのプレイ"
    "な\nので、タイミングを見てショットしな\nければならない場面が続出します。\n",
    "原始の姿をとどめる、ギアナ高地に作\nられたコースです。自然の地形を利用\nした切り立つ崖だらけの上にあるフ"
    "ェ\nアウェイ、海に囲まれた島を渡ってい\nく等、常識では考えられないような作\nりが特徴です。\n",
    "自分の作ったゴルフコースに挑戦しよ\nう。どんなコースが作れたかな？\n素敵なコースができたら友達と一緒に\n"
    "エンジョイしてみよう！\n",
};

void AddCourseSelect(DemoFolder& folder) {
  std::vector<std::string> course(std::begin(kCourseSelectTexts), std::end(kCourseSelectTexts));
  course.push_back("エディットコース１エディットコース２0123456789");
  folder.Archive("DIMG0/MENU0")
      .File("menu/CourseSelect.lza", fixtures::CourseSelectPackLza())
      .File("menu/CourseSelectFlag.lza", fixtures::CourseSelectFlagPackLza());
  folder.Archive("DIMG0/FONT")
      .File("menu/font/CourseFont.lza", fixtures::CourseSelectFontLza("CourseFont", course));
}

}  // namespace demo
