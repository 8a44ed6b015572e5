// The effects the result screens ask for, kept instead of played.
#include "Game/Result/StandIn/GameSeStandIn.h"

ResultSeRecord& StandIn_GameSeRecord() {
  static ResultSeRecord record;
  return record;
}

void StandIn_GameSe_Play(int bank, int id) {
  ResultSeRecord& record = StandIn_GameSeRecord();
  record.bank = bank;
  record.id = id;
  ++record.count;
}
