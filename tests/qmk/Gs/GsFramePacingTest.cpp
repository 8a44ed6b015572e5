// The drawing path's two frame-pacing signals reach the hooks set for them, and nothing else; with
// no hook set they do nothing.
#include <functional>

#include "GsTestEnv.h"
#include "qmk/Gs/GsFramePacing.h"

namespace {

struct HookCalls {
  int drawBegin = 0;
  int microProgramStart = 0;
};
HookCalls g_calls;

void CountDrawBegin() { ++g_calls.drawBegin; }
void CountMicroProgramStart() { ++g_calls.microProgramStart; }

class GsFramePacing : public GsTestEnv {
 protected:
  void SetUp() override {
    GsTestEnv::SetUp();
    g_calls = {};
  }
  void TearDown() override {
    InstallFramePacingHooks();  // as the fixture of the other tests leaves them
    GsTestEnv::TearDown();
  }
};

struct Signal {
  const char* what;
  std::function<void()> raise;
  HookCalls registered;  // the calls it makes with both counting hooks set
};

const Signal kSignals[] = {
    {"draw begin", [] { GsFramePacingDrawBegin(); }, {1, 0}},
    {"micro program start", [] { GsFramePacingMicroProgramStart(); }, {0, 1}},
    {"a drawn transfer begins",
     [] {
       GsSetDrawingMode(1);
       GsBeginTransfer(1);
       GsEndTransfer(1);
     },
     {1, 0}},
    {"a skipped transfer begins",
     [] {
       GsSetDrawingMode(0);
       GsBeginTransfer(1);
       GsEndTransfer(1);
     },
     {0, 0}},
    {"the vector unit starts a micro program", [] { Vu1StartMicro(); }, {0, 1}},
};

TEST_F(GsFramePacing, EachSignalCallsOnlyItsRegisteredHook) {
  GsSetFramePacingHooks({&CountDrawBegin, &CountMicroProgramStart});
  for (const Signal& s : kSignals) {
    SCOPED_TRACE(s.what);
    g_calls = {};
    s.raise();
    EXPECT_EQ(g_calls.drawBegin, s.registered.drawBegin);
    EXPECT_EQ(g_calls.microProgramStart, s.registered.microProgramStart);
  }
}

TEST_F(GsFramePacing, SignalsWithoutAHookDoNothing) {
  struct Row {
    const char* what;
    GsFramePacingHooks hooks;
    HookCalls afterAll;  // after every signal of the table once
  } rows[] = {
      {"none set", {nullptr, nullptr}, {0, 0}},
      {"only draw begin", {&CountDrawBegin, nullptr}, {2, 0}},
      {"only micro program start", {nullptr, &CountMicroProgramStart}, {0, 2}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    GsSetFramePacingHooks({&CountDrawBegin, &CountMicroProgramStart});
    GsSetFramePacingHooks(row.hooks);  // replaces both
    g_calls = {};
    for (const Signal& s : kSignals) s.raise();
    EXPECT_EQ(g_calls.drawBegin, row.afterAll.drawBegin);
    EXPECT_EQ(g_calls.microProgramStart, row.afterAll.microProgramStart);
  }
}

}  // namespace
