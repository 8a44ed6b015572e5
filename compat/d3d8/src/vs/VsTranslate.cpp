/*
 * Turns a vs.1.0 or vs.1.1 token stream into a Program the executor can run. TranslateShader walks
 * the stream once: it checks the version, then handles comments, constant definitions and
 * instructions until the end token. ReadDest and ReadSource decode and validate the operands, so
 * register numbers are range-checked before they reach the program. They share one Reader, which
 * holds the position, guards against running off the end and records the error text. A false
 * result from any of them ends the translation.
 */
#include <atomic>
#include <cstring>

#include "vs/VsProgram.h"
#include "vs/VsTokens.h"

namespace vs {

// Returns -1 for an unknown opcode, which is distinct from the valid count of 0 for nop. Constant
// definitions are handled before this is asked, since their operands are raw values rather than
// source parameters.
int SourceCount(uint16_t opcode) {
  switch (opcode) {
    case kOpNop:
      return 0;
    case kOpMov:
    case kOpRcp:
    case kOpRsq:
    case kOpExp:
    case kOpLog:
    case kOpLit:
    case kOpFrc:
    case kOpExpp:
    case kOpLogp:
      return 1;
    case kOpAdd:
    case kOpSub:
    case kOpMul:
    case kOpDp3:
    case kOpDp4:
    case kOpMin:
    case kOpMax:
    case kOpSlt:
    case kOpSge:
    case kOpDst:
    case kOpM4x4:
    case kOpM4x3:
    case kOpM3x4:
    case kOpM3x3:
    case kOpM3x2:
      return 2;
    case kOpMad:
      return 3;
    default:
      return -1;
  }
}

namespace {

// Matrix macros read this many consecutive registers through their second source.
int MatrixRows(uint16_t opcode) {
  // The row count is the second digit of the macro's name: m3x4 reads four registers, m4x3 three.
  // Other opcodes read one.
  switch (opcode) {
    case kOpM4x4:
    case kOpM3x4:
      return 4;
    case kOpM4x3:
    case kOpM3x3:
      return 3;
    case kOpM3x2:
      return 2;
    default:
      return 1;
  }
}

// A bounds-checked cursor over the caller's tokens, which it does not own or copy. pos_ never
// passes max_.
class Reader {
 public:
  Reader(const uint32_t* tokens, size_t max, std::string* error)
      : tokens_(tokens), max_(max), error_(error) {}

  bool Next(uint32_t& token) {
    if (pos_ >= max_) return Fail("token stream cut short (no end token)");
    token = tokens_[pos_++];
    return true;
  }
  bool Skip(size_t n) {
    // Comparing with the remaining count avoids the overflow that pos_ + n could cause, and the
    // subtraction cannot wrap because pos_ <= max_. On failure the position stays put.
    if (max_ - pos_ < n) return Fail("token stream cut short (no end token)");
    pos_ += n;
    return true;
  }
  bool Fail(const std::string& text) {
    // Only the first error is kept, and a null error pointer is allowed. The number is the index
    // of the last token consumed, so a bad version token is reported as token 0. Returning false
    // lets callers fail in one statement.
    if (error_ && error_->empty()) *error_ = "token " + std::to_string(pos_ ? pos_ - 1 : 0) + ": " + text;
    return false;
  }
  size_t Position() const { return pos_; }
  // Does no bounds check; the caller must have passed the range with Skip first.
  const uint32_t* At(size_t i) const { return tokens_ + i; }

 private:
  const uint32_t* tokens_;
  size_t max_;
  size_t pos_ = 0;
  std::string* error_;
};

bool ReadDest(Reader& r, uint16_t opcode, DestOperand& dest) {
  uint32_t t = 0;
  if (!r.Next(t)) return false;
  if (!(t & kParamBit)) return r.Fail("missing destination parameter");
  if (t & (kDstModMask | kRelativeBit | kRegTypeExtraMask)) return r.Fail("unsupported destination modifier");
  const uint32_t type = (t & kRegTypeMask) >> kRegTypeShift;
  const uint32_t num = t & kRegNumMask;
  dest.mask = static_cast<uint8_t>((t & kWriteMaskMask) >> kWriteMaskShift);
  // Kernels with a scalar result write through the first unmasked component, so at least one must
  // exist.
  if (dest.mask == 0) return r.Fail("empty write mask");
  if (opcode == kOpDef) {
    if (type != kRegConst || num >= static_cast<uint32_t>(kConstRegisters))
      return r.Fail("def needs a constant register c0-c95");
    dest.file = RegFile::Const;
    dest.index = static_cast<uint8_t>(num);
    return true;
  }
  switch (type) {
    case kRegTemp:
      if (num >= static_cast<uint32_t>(kTempRegisters)) return r.Fail("temporary register out of range");
      dest.file = RegFile::Temp;
      dest.index = static_cast<uint8_t>(num);
      return true;
    case kRegAddr:
      if (num != 0 || opcode != kOpMov) return r.Fail("the address register is written by mov a0.x only");
      dest.file = RegFile::Addr;
      dest.index = 0;
      // Only x exists in a0, so the mask is fixed whatever the token holds.
      dest.mask = 1;
      return true;
    case kRegRastOut:
      if (num > kRastPointSize) return r.Fail("rasterizer output out of range");
      dest.file = RegFile::Output;
      // The range check above leaves point size as the only remaining case.
      dest.index = num == kRastPosition ? kOutPos : num == kRastFog ? kOutFog : kOutPts;
      return true;
    case kRegAttrOut:
      if (num >= static_cast<uint32_t>(kColorOutputs)) return r.Fail("colour output out of range");
      dest.file = RegFile::Output;
      dest.index = static_cast<uint8_t>(kOutD0 + num);
      return true;
    case kRegTexCrdOut:
      if (num >= static_cast<uint32_t>(kTexCoordOutputs)) return r.Fail("texture output out of range");
      dest.file = RegFile::Output;
      dest.index = static_cast<uint8_t>(kOutT0 + num);
      return true;
    default:
      return r.Fail("register type cannot be written");
  }
}

bool ReadSource(Reader& r, int rows, SourceOperand& src) {
  uint32_t t = 0;
  if (!r.Next(t)) return false;
  if (!(t & kParamBit)) return r.Fail("missing source parameter");
  if (t & kRegTypeExtraMask) return r.Fail("unknown register type");
  const uint32_t type = (t & kRegTypeMask) >> kRegTypeShift;
  const uint32_t num = t & kRegNumMask;
  const uint32_t mod = (t & kSrcModMask) >> kSrcModShift;
  if (mod > kSrcModNegate) return r.Fail("unsupported source modifier");
  src.negate = mod == kSrcModNegate;
  src.relative = (t & kRelativeBit) != 0;
  const uint32_t swizzle = (t & kSwizzleMask) >> kSwizzleShift;
  // Two bits per component, x lowest: 0xE4 decodes to 0, 1, 2, 3 (no swizzle) and 0x00 to xxxx.
  for (int c = 0; c < 4; ++c) src.swizzle[c] = static_cast<uint8_t>((swizzle >> (2 * c)) & 3);
  uint32_t limit;
  switch (type) {
    case kRegTemp:
      src.file = RegFile::Temp;
      limit = kTempRegisters;
      break;
    case kRegInput:
      src.file = RegFile::Input;
      limit = kInputRegisters;
      break;
    case kRegConst:
      src.file = RegFile::Const;
      limit = kConstRegisters;
      break;
    default:
      return r.Fail("register type cannot be read");
  }
  if (src.relative && src.file != RegFile::Const)
    return r.Fail("relative addressing needs a constant register");
  // Checks the whole run of registers: with 96 constants, a four-row macro may start at c92 (92 +
  // 4 = 96) but not at c93. For relative addressing this covers only the base index, as a0 is not
  // known until run time.
  if (num + static_cast<uint32_t>(rows) > limit) return r.Fail("source register out of range");
  src.index = static_cast<uint8_t>(num);
  return true;
}

}  // namespace

// Returns true only once the end token is reached. On failure out may hold the part translated so
// far and must not be run.
bool TranslateShader(const uint32_t* tokens, size_t maxTokens, Program& out, std::string* error) {
  out = Program{};
  if (error) error->clear();
  // A null stream is treated as empty, so the first read fails with an ordinary error.
  Reader r(tokens, tokens ? maxTokens : 0, error);
  uint32_t t = 0;
  if (!r.Next(t)) return false;
  if (t != kVersionToken10 && t != kVersionToken11) return r.Fail("not a vs.1.0 or vs.1.1 program");
  out.version = t;
  for (;;) {
    if (!r.Next(t)) return false;
    if (t == kEndToken) break;
    if (t & kParamBit) return r.Fail("parameter token where an instruction was expected");
    const uint16_t opcode = static_cast<uint16_t>(t & kOpcodeMask);
    if (opcode == kCommentOpcode) {
      // The comment's length in tokens is stored in its own token; the payload is skipped unread
      // because it may hold any bit pattern.
      if (!r.Skip((t & kCommentSizeMask) >> kCommentSizeShift)) return false;
      continue;
    }
    if (opcode == kOpDef) {
      DestOperand dest;
      if (!ReadDest(r, opcode, dest)) return false;
      // The position is noted before Skip, which proves that the four values are there before At
      // reads them.
      const size_t at = r.Position();
      if (!r.Skip(4)) return false;
      ConstantDef def{};
      def.reg = dest.index;
      std::memcpy(def.value, r.At(at), sizeof def.value);
      out.defs.push_back(def);
      continue;
    }
    const int sources = SourceCount(opcode);
    if (sources < 0) return r.Fail("unknown opcode " + std::to_string(opcode));
    if (opcode == kOpNop) continue;
    Instruction ins;
    ins.opcode = opcode;
    ins.sourceCount = static_cast<uint8_t>(sources);
    if (!ReadDest(r, opcode, ins.dest)) return false;
    for (int s = 0; s < sources; ++s) {
      const int rows = s == 1 ? MatrixRows(opcode) : 1;
      if (!ReadSource(r, rows, ins.src[s])) return false;
      // A matrix macro marks each register it reads: m4x4 with v1 as second source sets bits 1 to
      // 4 (0x1E). Swizzles are not considered.
      if (ins.src[s].file == RegFile::Input)
        for (int k = 0; k < rows; ++k) out.inputsRead |= 1u << (ins.src[s].index + k);
    }
    if (ins.dest.file == RegFile::Output) out.outputsWritten |= 1u << ins.dest.index;
    out.code.push_back(ins);
  }
  // Counts the version token, comments and the end token too, so it is the full length of the
  // shader in the stream.
  out.tokenCount = r.Position();
  // The atomic counter gives each successful translation its own number, starting at 1, even
  // across threads. Translating the same tokens twice gives two serials.
  static std::atomic<uint64_t> serials{0};
  out.serial = ++serials;
  return true;
}

}  // namespace vs
