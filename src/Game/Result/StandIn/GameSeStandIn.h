#pragma once
// Stand-in for the round's sound effects until the round sound lands: the result screens name the
// effect they play (bank, id) here, and the last one is kept for whoever checks it.
struct ResultSeRecord {
  int bank = -1;
  int id = -1;
  int count = 0;
};

void StandIn_GameSe_Play(int bank, int id);
// What was played so far; tests clear it between cases.
ResultSeRecord& StandIn_GameSeRecord();
