#pragma once
// A vs.1.x token stream translated once into a compact list of decoded instructions, checked
// against the register files, ready for the batch interpreter.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vs {

// Output registers, in the order of their bits in Program::outputsWritten.
enum OutputRegister : uint8_t {
  kOutPos = 0,
  kOutD0 = 1,
  kOutD1 = 2,
  kOutT0 = 3,  // oT0-oT7 are 3-10
  kOutFog = 11,
  kOutPts = 12,
  kOutputRegisters = 13,
};

enum class RegFile : uint8_t { None, Temp, Input, Const, Addr, Output };

struct DestOperand {
  RegFile file = RegFile::None;
  uint8_t index = 0;  // register number (OutputRegister for outputs)
  uint8_t mask = 0;   // bit 0 x ... bit 3 w
};

struct SourceOperand {
  RegFile file = RegFile::None;
  uint8_t index = 0;  // register number; for a relative constant, the offset added to a0.x
  uint8_t swizzle[4] = {0, 1, 2, 3};
  bool negate = false;
  bool relative = false;  // c[a0.x + index]
};

struct Instruction {
  uint16_t opcode = 0;
  DestOperand dest;
  SourceOperand src[3];
  uint8_t sourceCount = 0;
};

struct ConstantDef {
  uint8_t reg;
  float value[4];
};

struct Program {
  uint32_t version = 0;
  std::vector<Instruction> code;  // without def and nop
  std::vector<ConstantDef> defs;  // def constants: they take the place of the registers' values
  uint32_t inputsRead = 0;        // bit per input register
  uint32_t outputsWritten = 0;    // bit per OutputRegister
  size_t tokenCount = 0;          // tokens read, end token included
  uint64_t serial = 0;            // unique to each translation (lets an executor keep its binding)
};

// Number of source operands of an opcode, or -1 for one that is not part of vs.1.x.
int SourceCount(uint16_t opcode);

// Reads tokens up to the end token (maxTokens bounds the read). False with a reason for a stream
// that is damaged or not vs.1.0/1.1: unknown opcode or register type, register out of range,
// a parameter token missing, a write to a read-only register, no end token.
bool TranslateShader(const uint32_t* tokens, size_t maxTokens, Program& out, std::string* error);

}  // namespace vs
