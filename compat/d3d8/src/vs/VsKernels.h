#pragma once
// The per-opcode loops of the batch interpreter. Every pointer is a component array of one batch;
// the executor resolves swizzles, negation and relative addressing before a kernel runs.
#include <cstdint>

#include "vs/VsExecutor.h"

namespace vs {

constexpr int kBatch = Executor::kBatch;

struct alignas(64) Unit {
  float c[4][kBatch];
};

struct KernelArgs {
  float* d[4] = {};           // written components (null: masked off)
  const float* a[4] = {};     // first source, swizzled
  const float* m[4][4] = {};  // second source; rows 1-3 for the matrix macros
  const float* c[4] = {};     // third source
  int32_t* a0 = nullptr;      // destination of mov a0.x
};

using Kernel = void (*)(const KernelArgs&);

Kernel KernelFor(uint16_t opcode);

}  // namespace vs
