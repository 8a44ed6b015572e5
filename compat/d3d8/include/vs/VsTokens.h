#pragma once
// Token encoding of vs.1.x vertex-shader programs, as the Direct3D 8 runtime reads them:
// a version token, instruction tokens each followed by their parameter tokens, an end token.
#include <cstdint>

namespace vs {

constexpr uint32_t kVersionToken10 = 0xFFFE0100;
constexpr uint32_t kVersionToken11 = 0xFFFE0101;
constexpr uint32_t kEndToken = 0x0000FFFF;

// Instruction token: opcode in bits 0-15, bit 31 clear. A comment carries its length in bits 16-30.
constexpr uint32_t kOpcodeMask = 0x0000FFFF;
constexpr uint32_t kCommentOpcode = 0xFFFE;
constexpr int kCommentSizeShift = 16;
constexpr uint32_t kCommentSizeMask = 0x7FFF0000;

enum Opcode : uint16_t {
  kOpNop = 0,
  kOpMov = 1,
  kOpAdd = 2,
  kOpSub = 3,
  kOpMad = 4,
  kOpMul = 5,
  kOpRcp = 6,
  kOpRsq = 7,
  kOpDp3 = 8,
  kOpDp4 = 9,
  kOpMin = 10,
  kOpMax = 11,
  kOpSlt = 12,
  kOpSge = 13,
  kOpExp = 14,
  kOpLog = 15,
  kOpLit = 16,
  kOpDst = 17,
  kOpFrc = 19,
  kOpM4x4 = 20,
  kOpM4x3 = 21,
  kOpM3x4 = 22,
  kOpM3x3 = 23,
  kOpM3x2 = 24,
  kOpExpp = 78,
  kOpLogp = 79,
  kOpDef = 81,
};

// Parameter tokens always have bit 31 set.
constexpr uint32_t kParamBit = 0x80000000;
constexpr uint32_t kRegNumMask = 0x000007FF;
constexpr uint32_t kRegTypeExtraMask = 0x00001800;  // never set in vs.1.x
constexpr int kRegTypeShift = 28;
constexpr uint32_t kRegTypeMask = 0x70000000;
constexpr uint32_t kRelativeBit = 0x00002000;  // source: c[a0.x + n]
constexpr int kWriteMaskShift = 16;
constexpr uint32_t kWriteMaskMask = 0x000F0000;
constexpr int kSwizzleShift = 16;
constexpr uint32_t kSwizzleMask = 0x00FF0000;
constexpr uint32_t kNoSwizzle = 0x00E40000;  // .xyzw
constexpr int kSrcModShift = 24;
constexpr uint32_t kSrcModMask = 0x0F000000;
constexpr uint32_t kSrcModNegate = 1;
constexpr uint32_t kDstModMask = 0x0FF00000;  // result modifier and shift: none in vs.1.x

enum RegisterType : uint32_t {
  kRegTemp = 0,
  kRegInput = 1,
  kRegConst = 2,
  kRegAddr = 3,
  kRegRastOut = 4,  // 0 oPos, 1 oFog, 2 oPts
  kRegAttrOut = 5,  // oD0, oD1
  kRegTexCrdOut = 6,
};

enum RastOut : uint32_t { kRastPosition = 0, kRastFog = 1, kRastPointSize = 2 };

// Register files of vs.1.1.
constexpr int kInputRegisters = 16;
constexpr int kTempRegisters = 12;
constexpr int kConstRegisters = 96;
constexpr int kColorOutputs = 2;
constexpr int kTexCoordOutputs = 8;
constexpr int kMaxInstructionSlots = 128;

// Writing tokens.
constexpr uint32_t DestToken(uint32_t type, uint32_t num, uint32_t mask) {
  return kParamBit | (type << kRegTypeShift) | (mask << kWriteMaskShift) | num;
}
// swizzle: 2 bits per component, x in bits 0-1 ... w in bits 6-7 (0xE4 = .xyzw).
constexpr uint32_t SourceToken(uint32_t type, uint32_t num, uint32_t swizzle, bool negate, bool relative) {
  return kParamBit | (type << kRegTypeShift) | (swizzle << kSwizzleShift) |
         ((negate ? kSrcModNegate : 0u) << kSrcModShift) | (relative ? kRelativeBit : 0u) | num;
}

}  // namespace vs
