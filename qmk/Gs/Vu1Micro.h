#pragma once
// The VU1 micro-program emulation: no vector-unit code runs. Each program is recognised by its
// number, its constant blocks become vertex-shader constants when it starts, and each continue walks
// the GIF tags the program would have emitted and draws their vertex arrays through the program's
// vertex shader.
#include <cstdint>

#include "qmk/console/GsPacketLayout.h"
#include "qmk/Gs/MicroProgramTable.h"

// MPG: the number of the program loaded.
void Vu1SetProgram(std::uint32_t number);
// Records where an UNPACK's data lie (only V4-32 unpacks are kept).
void Vu1CaptureUnpack(VifCode code, std::uint32_t dataAddress);
// MSCAL/MSCALF: constants, shader and descriptor of the current program.
void Vu1StartMicro();
// MSCNT: walk and draw the emitted GIF tags.
void Vu1Kick();
// Draws one batch of `count` vertices of the primitive kind.
void Vu1DrawBatch(int kind, std::uint32_t positions, std::uint32_t normals, std::uint32_t texcoords,
                  std::uint32_t colours, int count);

// The state the emulation keeps, for tests.
struct Vu1State {
  std::uint32_t program;
  int startCounter;
  Vu1LayoutDescriptor descriptor;
  int shader;
  int cull;
  std::uint32_t input[1024];  // FLG unpacks: packet address by VU1 address
  std::uint32_t block[1024];  // constant blocks: packet address by VU1 address
  std::uint32_t normals, texcoords, colours;
  float projection[4][4];  // the 0x14 matrix followed by the 0x2C matrix
};
const Vu1State& Vu1GetState();
void Vu1ResetForTest();
