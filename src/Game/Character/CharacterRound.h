#pragma once
// What the golfer asks of the round it plays in, as a seam the round registers: the round's step,
// the current player's controller and stick, and the computer golfer's input.

class ICharacterRound {
 public:
  virtual ~ICharacterRound() = default;
  virtual int GetStep() = 0;
  // The current player plays with a controller.
  virtual bool HasController() = 0;
  // The current player's stick after the dead zone and gain (first and second axis).
  virtual void GetStick(float* x, float* y) = 0;
  // The computer golfer's input object reports activity.
  virtual bool IsComputerInputActive() = 0;
};

// Null: no round (every input test answers false).
void SetCharacterRound(ICharacterRound* round);
ICharacterRound* GetCharacterRound();
