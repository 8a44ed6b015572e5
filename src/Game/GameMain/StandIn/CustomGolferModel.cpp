// Stand-in custom golfer loader: nothing is read.
#include "Game/GameMain/StandIn/CustomGolferModel.h"

std::uint32_t CharaModel_LoadToBuffer(const std::uint8_t* look, int golfer, std::uint8_t* buffer,
                                      std::uint32_t limit) {
  (void)look;
  (void)golfer;
  (void)buffer;
  (void)limit;
  return 0;
}
