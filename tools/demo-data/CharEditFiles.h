#pragma once
// The golfer editor's golfer files below "charaedit/": for each sex and build the body core (the
// simple golfer textured by "shirt.tm2") and its standing animation, and every texture choice of
// every slot (a shirt's colour follows its choice, so a new top shows), and every mesh part the
// editor's looks can ask for.
#include <string>
#include <utility>
#include <vector>

#include "fixtures/GolferModel.h"

namespace demo {

std::vector<std::pair<std::string, fixtures::Bytes>> CharEditGolferFiles();

}  // namespace demo
