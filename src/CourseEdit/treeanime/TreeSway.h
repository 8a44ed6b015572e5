#pragma once
// A tree model's sway: the animation of the set that lists the model is loaded into the model, so
// that every clone drawn from it sways with it. The course's trees and the editor's objects share it.
#include <cstdint>
#include <vector>

class CModelNode;
class CPackDir;

// With the list read (CTreeAnime::CreateRelevant), the animation of the set listing `name` is read
// from pack at the path made of format and the set's name ("%s.anm") and loaded into model; keep, when
// given, gets a copy of its bytes. False when no set lists the model or its file cannot be read.
bool LoadTreeSway(CModelNode* model, const char* name, CPackDir* pack, const char* format,
                  std::vector<std::uint8_t>* keep = nullptr);
