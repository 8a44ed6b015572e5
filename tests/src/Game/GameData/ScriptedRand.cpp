/*
 * Feeds GameRand from one static queue: the constructor fills it and installs Next, the destructor
 * removes the source and clears it, so only one instance may live at a time.
 */
#include "ScriptedRand.h"

#include "GameRand.h"

std::deque<int> ScriptedRand::s_values;

ScriptedRand::ScriptedRand(std::initializer_list<int> values) {
  s_values.assign(values);
  GameRandSetSource(&ScriptedRand::Next);
}

ScriptedRand::~ScriptedRand() {
  GameRandSetSource(nullptr);
  s_values.clear();
}

size_t ScriptedRand::Remaining() const { return s_values.size(); }

int ScriptedRand::Next() {
  if (s_values.empty()) {
    ADD_FAILURE() << "rand called more often than scripted";
    return 0;
  }
  const int v = s_values.front();
  s_values.pop_front();
  return v;
}
