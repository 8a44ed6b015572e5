/*
 * Checks how a memory card request translates console results into screen codes, and when it
 * accepts an operation. An accepted operation stays busy until Poll collects its result, and
 * reading, writing or closing needs an open handle.
 */
#include <gtest/gtest.h>

#include "MemoryCardEx/McRequest.h"

namespace {

// The console result of each operation as the screen's result code.
TEST(McRequest, ResultCodeMapping) {
  // The code depends on the command as well as the result: -4 is 7 for open but 9 for close.
  // Results of 0 or more, such as a handle of 3 or 100 bytes read, all map to 0.
  struct Row {
    int command;
    int result;
    int code;
  } const rows[] = {
      {MC_CMD_GET_INFO, 0, 0},  {MC_CMD_GET_INFO, -1, 3},  {MC_CMD_GET_INFO, -2, 2}, {MC_CMD_GET_INFO, -5, 4},
      {MC_CMD_GET_INFO, -9, 1}, {MC_CMD_OPEN, 3, 0},       {MC_CMD_OPEN, -2, 2},     {MC_CMD_OPEN, -3, 5},
      {MC_CMD_OPEN, -4, 7},     {MC_CMD_OPEN, -5, 4},      {MC_CMD_OPEN, -7, 6},     {MC_CMD_OPEN, -11, 1},
      {MC_CMD_CLOSE, 0, 0},     {MC_CMD_CLOSE, -2, 2},     {MC_CMD_CLOSE, -4, 9},    {MC_CMD_CLOSE, -5, 4},
      {MC_CMD_CLOSE, -11, 1},   {MC_CMD_READ, 100, 0},     {MC_CMD_READ, -2, 2},     {MC_CMD_READ, -3, 8},
      {MC_CMD_READ, -4, 9},     {MC_CMD_READ, -5, 4},      {MC_CMD_READ, -6, 1},     {MC_CMD_WRITE, 0, 0},
      {MC_CMD_WRITE, -2, 2},    {MC_CMD_WRITE, -3, 5},     {MC_CMD_WRITE, -4, 9},    {MC_CMD_WRITE, -5, 4},
      {MC_CMD_WRITE, -8, 9},    {MC_CMD_WRITE, -11, 1},    {MC_CMD_FORMAT, 0, 0},    {MC_CMD_FORMAT, -5, 4},
      {MC_CMD_FORMAT, -2, 1},   {MC_CMD_MAKE_DIR, 0, 0},   {MC_CMD_MAKE_DIR, -2, 2}, {MC_CMD_MAKE_DIR, -4, 9},
      {MC_CMD_MAKE_DIR, -5, 4}, {MC_CMD_MAKE_DIR, -11, 1}, {MC_CMD_GET_DIR, 5, 0},   {MC_CMD_GET_DIR, -2, 2},
      {MC_CMD_GET_DIR, -4, 9},  {MC_CMD_GET_DIR, -5, 4},   {MC_CMD_GET_DIR, -6, 9},  {MC_CMD_GET_DIR, -11, 1},
  };
  for (const Row& r : rows)
    EXPECT_EQ(McMapResult(r.command, r.result), r.code) << "command " << r.command << " result " << r.result;
}

TEST(McRequest, BusyAndHandleRules) {
  McRequest r;
  r.Init(0, 0);
  EXPECT_EQ(r.m_bReady, 1);
  EXPECT_EQ(r.m_nFd, -1);
  // Without a handle nothing can be closed, read or written.
  EXPECT_FALSE(r.Close());
  // The buffer may be null because the call is expected to be refused for want of a handle.
  EXPECT_FALSE(r.Read(nullptr, 4));
  EXPECT_FALSE(r.Write(nullptr, 4));
  // The emulated card: formatted, type 2, 8,192 free clusters.
  ASSERT_TRUE(r.GetInfo());
  EXPECT_TRUE(r.IsBusy());
  EXPECT_FALSE(r.GetInfo());  // busy
  // One poll finishes the operation on the emulated card and sets the command back to none.
  r.Poll();
  EXPECT_EQ(r.m_nError, 0);
  EXPECT_EQ(r.m_nType, 2);
  // A cluster counts as 1,024 bytes, so 8,192 of them make 8,388,608.
  EXPECT_EQ(r.GetFreeBytes(), 8192u * 1024u);
  EXPECT_EQ(r.m_nCommand, MC_CMD_NONE);
}

}  // namespace
