#pragma once
// Range checks of a loaded save block: every stored value that later indexes a table (courses,
// holes, golfers, tournaments, players, clubs) must lie inside it before the block is taken.
class CSaveData;

// True when every such field is in range; otherwise logs the first bad field once and answers false.
bool IsSaveBlockInRange(const CSaveData& save);
