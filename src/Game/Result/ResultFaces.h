#pragma once
// What the head-to-head result screens show of a player: the face picture's file and texture
// names, the face loaded from the mounted archives, and the golfer's name.
#include <cstddef>

struct CPlayerState;
struct TexRecord;

// "inpane/face/tm2/face_%02d_%02d.tm2" and "ResultFace_%02d_%02d" for a stock golfer (id + 1,
// costume + 1), "inpane/face/tm2/e%02d.tm2" and "ResultFace_e%02d" with the look number for a
// custom one.
void ResultFace_Names(const CPlayerState& player, char* file, std::size_t fileSize, char* name,
                      std::size_t nameSize);
// The player's face, read with the current memory pack set to none (restored afterwards).
TexRecord* ResultFace_Load(const CPlayerState& player);
// A stock golfer's name from the master data, a custom golfer's own (at most 31 bytes).
void ResultFace_GolferName(int id, char* out, std::size_t size);
