#pragma once
// The size of each golfer model, by which the cameras that frame the golfer on the green scale
// their distance and height.

// Model ids 0-20 (those of GetCharacterModelId); any other id reads 1.0 with one log line.
float GetGolferSize(int modelId);
// The current player's golfer size; 1.0 without a game state.
float GetCurrentGolferSize();
