#pragma once
// The model id of a golfer: the index of its models, motions and per-model tables. Stock golfers
// 0-12 keep their id; a custom golfer (13-16) gets 13 + 2 x body + gender from its look.

int GetCharacterModelId(int characterId);
// The number in the golfer's file names: the model id + 1.
int GetCharacterFileNo(int characterId);
