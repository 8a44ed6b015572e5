/*
 * Runs a parsed vertex shader over many vertices at once, with each register component held as an
 * array of kBatch floats. Bind turns the program into kernel calls with ready-made pointers to
 * their operands, and its result is reused while the program and constants stay the same. Start
 * checks the streams, merges the constants, binds if needed and resets registers. Each Next then
 * fetches one batch of vertices and runs the bound instructions on it, after which Output gives
 * the register arrays. Run wraps that sequence and writes whole records.
 */
#include "vs/VsExecutor.h"

#include <cstring>
#include <vector>

#include "VsKernels.h"
#include "vs/VsTokens.h"

namespace vs {

namespace {

// Inputs, temporaries and outputs lie one after another in a single array, and these are the
// starting indices. Constants are kept elsewhere.
constexpr int kRegV = 0;
constexpr int kRegR = kRegV + kInputRegisters;
constexpr int kRegO = kRegR + kTempRegisters;
constexpr int kRegCount = kRegO + kOutputRegisters;
constexpr int kScratchUnits = 8;  // per instruction: src0, four matrix rows, src2, result

// Work done before a kernel for a source it can't read in place: a negated register, or a constant
// indexed by a0.x. The target is a scratch unit with swizzle and sign already applied.
struct Prep {
  enum Kind : uint8_t { kNegate, kGather } kind;
  bool negate;
  uint8_t swizzle[4];
  int offset;          // gather: added to a0.x
  const Unit* source;  // negate: the register
  Unit* target;
};

struct Copy {
  float* dst;
  const float* src;
};

// The ranges are half open and index the shared preps and copies lists; equal begin and end means
// there is nothing to do.
struct BoundInstruction {
  Kernel kernel;
  uint16_t prepBegin, prepEnd, copyBegin, copyEnd;
};

// Default values of registers nobody writes.
void FillUnit(Unit& u, float x, float y, float z, float w) {
  const float v[4] = {x, y, z, w};
  for (int c = 0; c < 4; ++c)
    for (int i = 0; i < kBatch; ++i) u.c[c][i] = v[c];
}

// Vertex data may lie at any byte offset, so the float is copied instead of being read through a
// cast pointer.
float LoadFloat(const uint8_t* p) {
  float f;
  std::memcpy(&f, p, 4);
  return f;
}

// Writes only the first Comps components. The others keep the default values that Reset put there.
template <int Comps>
void FetchFloats(const uint8_t* p, uint32_t stride, int n, Unit& v) {
  for (int i = 0; i < n; ++i, p += stride)
    for (int c = 0; c < Comps; ++c) v.c[c][i] = LoadFloat(p + 4 * c);
}

}  // namespace

// After Bind, the argument, prep and copy lists hold raw pointers into reg, scratch, a0 and
// constSlots. This object must therefore stay where it is, and constSlots must not be resized
// without binding again.
struct Executor::Impl {
  Unit reg[kRegCount];
  Unit scratch[kScratchUnits];
  alignas(64) int32_t a0[kBatch];
  // The constants in force for the run: the caller's values with the program's own defs written
  // over them.
  float merged[kConstRegisters][4];

  std::vector<Unit> constSlots;
  std::vector<KernelArgs> args;
  std::vector<BoundInstruction> bound;
  std::vector<Prep> preps;
  std::vector<Copy> copies;
  uint32_t tempsReadUnwritten = 0;  // temporaries read before the program writes them
  // Compared together with the address, because a new Program can be allocated where an old one
  // was freed. The stored pointer is only compared, not followed.
  uint64_t boundSerial = 0;
  const Program* boundProgram = nullptr;
  float boundConstants[kConstRegisters][4];

  // The run in progress (Start ... Next).
  const Program* program = nullptr;
  const Declaration* decl = nullptr;
  const StreamSource* streams = nullptr;
  // These are 64 bits wide because first + count can exceed what 32 bits hold.
  uint64_t next = 0, end = 0;

  void Bind(const Program& p);
  bool BindSource(const SourceOperand& s, int row, const float* (&comp)[4], int& scratchNext,
                  const std::vector<int>& slotOf);
  void RunBatch();
  void FillDefaults();
  void Reset(const Program& p, const Declaration& decl);
};

namespace {

// True if result component c depends only on component c of the sources. Bind uses this to allow
// more instructions to write straight over their own source.
bool IsComponentwise(uint16_t op) {
  switch (op) {
    case kOpMov:
    case kOpAdd:
    case kOpSub:
    case kOpMad:
    case kOpMul:
    case kOpMin:
    case kOpMax:
    case kOpSlt:
    case kOpSge:
    case kOpFrc:
      return true;
    default:
      return false;
  }
}

// Ops whose single result goes to every written component (computed in place, then copied).
bool IsScalarResult(uint16_t op) {
  switch (op) {
    case kOpDp3:
    case kOpDp4:
    case kOpRcp:
    case kOpRsq:
    case kOpExp:
    case kOpLog:
      return true;
    default:
      return false;
  }
}

// Number of consecutive registers read through the second source; 1 for anything but a matrix
// instruction.
int Rows(uint16_t op) {
  switch (op) {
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

}  // namespace

// Fills comp with four pointers, one per component the kernel will read. Constants and plain
// registers are pointed at directly, so their swizzle costs nothing at run time. Negated registers
// and relative constants get a scratch unit and a Prep that fills it just before the kernel runs.
bool Executor::Impl::BindSource(const SourceOperand& s, int row, const float* (&comp)[4], int& scratchNext,
                                const std::vector<int>& slotOf) {
  const int index = s.index + row;
  if (s.file == RegFile::Const && !s.relative) {
    // Each constant has two entries, plain then negated, so -c5 is entry 11. Bind must have given
    // this entry a slot beforehand.
    const Unit& u = constSlots[slotOf[index * 2 + (s.negate ? 1 : 0)]];
    for (int c = 0; c < 4; ++c) comp[c] = u.c[s.swizzle[c]];
    return true;
  }
  if (s.file == RegFile::Const) {
    // The index depends on a0.x, which can differ for every vertex, so the values can only be
    // collected while the batch runs.
    Unit* target = &scratch[scratchNext++];
    Prep prep{Prep::kGather, s.negate, {s.swizzle[0], s.swizzle[1], s.swizzle[2], s.swizzle[3]},
              index,         nullptr,  target};
    preps.push_back(prep);
    for (int c = 0; c < 4; ++c) comp[c] = target->c[c];
    return true;
  }
  const Unit* u = &reg[(s.file == RegFile::Input ? kRegV : kRegR) + index];
  if (!s.negate) {
    for (int c = 0; c < 4; ++c) comp[c] = u->c[s.swizzle[c]];
    return true;
  }
  Unit* target = &scratch[scratchNext++];
  Prep prep{Prep::kNegate, true, {s.swizzle[0], s.swizzle[1], s.swizzle[2], s.swizzle[3]}, 0, u, target};
  preps.push_back(prep);
  for (int c = 0; c < 4; ++c) comp[c] = target->c[c];
  return true;
}

void Executor::Impl::Bind(const Program& p) {
  // One broadcast unit per constant register and sign read without relative addressing.
  std::vector<int> slotOf(kConstRegisters * 2, -1);
  // Slots are numbered in order of first use, and constants that aren't read this way keep -1 and
  // take no memory.
  int slots = 0;
  for (const Instruction& ins : p.code)
    for (int s = 0; s < ins.sourceCount; ++s) {
      const SourceOperand& src = ins.src[s];
      if (src.file != RegFile::Const || src.relative) continue;
      const int rows = s == 1 ? Rows(ins.opcode) : 1;
      for (int r = 0; r < rows; ++r) {
        int& slot = slotOf[(src.index + r) * 2 + (src.negate ? 1 : 0)];
        if (slot < 0) slot = slots++;
      }
    }
  // Sized once, before BindSource takes pointers into it; growing it later would leave those
  // pointers dangling.
  constSlots.assign(slots, Unit{});
  // The previous program may have written registers that this one leaves alone, and those must
  // show their defaults again.
  FillDefaults();
  // Temporaries read (through any swizzle) before all their components are written.
  tempsReadUnwritten = 0;
  uint8_t written[kTempRegisters] = {};
  for (const Instruction& ins : p.code) {
    for (int s = 0; s < ins.sourceCount; ++s) {
      const SourceOperand& src = ins.src[s];
      if (src.file != RegFile::Temp) continue;
      const int rows = s == 1 ? Rows(ins.opcode) : 1;
      uint8_t used = 0;
      // Collects the components the swizzle names. If only r0.xy has been written (mask 3) and r0
      // is read in full (0xF), then 0xC remains and r0 is flagged. A component the instruction
      // ignores can cause a flag too, which costs only an extra fill.
      for (int c = 0; c < 4; ++c) used |= 1 << src.swizzle[c];
      for (int r = 0; r < rows; ++r)
        if (used & ~written[src.index + r]) tempsReadUnwritten |= 1u << (src.index + r);
    }
    // Marked after the sources have been examined, because an instruction reads its operands
    // before it writes its result.
    if (ins.dest.file == RegFile::Temp) written[ins.dest.index] |= ins.dest.mask;
  }
  for (int regIndex = 0; regIndex < kConstRegisters; ++regIndex)
    for (int neg = 0; neg < 2; ++neg) {
      const int slot = slotOf[regIndex * 2 + neg];
      if (slot < 0) continue;
      for (int c = 0; c < 4; ++c) {
        const float v = neg ? -merged[regIndex][c] : merged[regIndex][c];
        // Every lane gets the same value, so a kernel can treat a constant like any other
        // register. As the values are baked in here, a changed constant requires a new Bind.
        for (int i = 0; i < kBatch; ++i) constSlots[slot].c[c][i] = v;
      }
    }

  args.assign(p.code.size(), KernelArgs{});
  bound.assign(p.code.size(), BoundInstruction{});
  preps.clear();
  copies.clear();
  for (size_t n = 0; n < p.code.size(); ++n) {
    const Instruction& ins = p.code[n];
    KernelArgs& a = args[n];
    BoundInstruction& b = bound[n];
    b.kernel = KernelFor(ins.opcode);
    b.prepBegin = static_cast<uint16_t>(preps.size());
    // Scratch units hold values only within one instruction, so numbering restarts for each.
    int scratchNext = 0;
    if (ins.sourceCount > 0) BindSource(ins.src[0], 0, a.a, scratchNext, slotOf);
    if (ins.sourceCount > 1)
      for (int r = 0; r < Rows(ins.opcode); ++r) BindSource(ins.src[1], r, a.m[r], scratchNext, slotOf);
    if (ins.sourceCount > 2) BindSource(ins.src[2], 0, a.c, scratchNext, slotOf);
    b.prepEnd = static_cast<uint16_t>(preps.size());

    b.copyBegin = static_cast<uint16_t>(copies.size());
    if (ins.dest.file == RegFile::Addr) {
      // Writes to the address register go to the integer array, not to the float destinations.
      a.a0 = a0;
    } else {
      Unit* d = &reg[(ins.dest.file == RegFile::Temp ? kRegR : kRegO) + ins.dest.index];
      // A null pointer marks a component that the write mask leaves out.
      for (int c = 0; c < 4; ++c) a.d[c] = (ins.dest.mask >> c & 1) ? d->c[c] : nullptr;
      // A result that would overwrite a source still to be read goes through a scratch unit.
      bool hazard = false;
      if (!IsScalarResult(ins.opcode)) {
        const int rows = ins.sourceCount > 1 ? Rows(ins.opcode) : 0;
        for (int c = 0; c < 4 && !hazard; ++c) {
          if (!a.d[c]) continue;
          // A componentwise op may overwrite its own component c, since that has already been
          // read, so only later ones are compared. "add r0, r0, r1" runs in place, but "mov r0,
          // r0.xxxx" writes x while y still has to read it. Other ops compare all four.
          for (int k = IsComponentwise(ins.opcode) ? c + 1 : 0; k < 4 && !hazard; ++k) {
            if (a.a[k] == a.d[c] || a.c[k] == a.d[c]) hazard = true;
            for (int r = 0; r < rows; ++r)
              if (a.m[r][k] == a.d[c]) hazard = true;
          }
        }
      }
      if (hazard) {
        Unit* result = &scratch[scratchNext++];
        for (int c = 0; c < 4; ++c)
          if (a.d[c]) {
            // The kernel is pointed at scratch, and the real register gets the result once the
            // kernel has finished reading.
            copies.push_back(Copy{a.d[c], result->c[c]});
            a.d[c] = result->c[c];
          }
      }
    }
    b.copyEnd = static_cast<uint16_t>(copies.size());
  }
}

// Every register at its starting value; a program only ever changes the ones it writes.
void Executor::Impl::FillDefaults() {
  for (int r = 0; r < kInputRegisters; ++r) FillUnit(reg[kRegV + r], 0, 0, 0, 1);
  for (int r = 0; r < kTempRegisters; ++r) FillUnit(reg[kRegR + r], 0, 0, 0, 0);
  FillUnit(reg[kRegO + kOutPos], 0, 0, 0, 1);
  FillUnit(reg[kRegO + kOutD0], 1, 1, 1, 1);
  FillUnit(reg[kRegO + kOutD1], 0, 0, 0, 0);
  for (int t = 0; t < kTexCoordOutputs; ++t) FillUnit(reg[kRegO + kOutT0 + t], 0, 0, 0, 1);
  // For fog and point size only the first component is read back, so the other three are just
  // filler.
  FillUnit(reg[kRegO + kOutFog], 1, 0, 0, 0);
  FillUnit(reg[kRegO + kOutPts], 1, 0, 0, 0);
}

// Per run: the input components the declaration does not fetch take (0, 0, 0, 1) (the declaration
// may differ from the last run's), and temporaries read before being written start at zero.
void Executor::Impl::Reset(const Program& p, const Declaration& decl) {
  for (int r = 0; r < kInputRegisters; ++r) {
    if (!(p.inputsRead >> r & 1)) continue;
    // Stays 0 for an input that isn't declared, which then gets the full default. A two-float
    // element gives 2, so z becomes 0 and w becomes 1. The subtraction relies on the four float
    // types having consecutive values.
    int fetched = 0;
    for (const DeclElement& e : decl.elements)
      if (e.reg == r)
        fetched = e.type <= kTypeFloat4 ? e.type - kTypeFloat1 + 1 : e.type == kTypeShort2 ? 2 : 4;
    Unit& u = reg[kRegV + r];
    for (int c = fetched; c < 4; ++c)
      for (int i = 0; i < kBatch; ++i) u.c[c][i] = c == 3 ? 1.0f : 0.0f;
  }
  for (int r = 0; r < kTempRegisters; ++r)
    if (tempsReadUnwritten >> r & 1) FillUnit(reg[kRegR + r], 0, 0, 0, 0);
  std::memset(a0, 0, sizeof a0);
}

// Executes the program for one batch: for each instruction its preps, then the kernel, then its
// copies. Preps can't be moved ahead of the loop, because earlier instructions may change the
// register or a0 they read. All kBatch lanes are computed even if fewer vertices were fetched.
void Executor::Impl::RunBatch() {
  for (size_t n = 0; n < bound.size(); ++n) {
    const BoundInstruction& b = bound[n];
    for (int k = b.prepBegin; k < b.prepEnd; ++k) {
      const Prep& prep = preps[k];
      if (prep.kind == Prep::kNegate) {
        for (int c = 0; c < 4; ++c) {
          const float* s = prep.source->c[prep.swizzle[c]];
          float* t = prep.target->c[c];
          for (int i = 0; i < kBatch; ++i) t[i] = -s[i];
        }
      } else {
        for (int c = 0; c < 4; ++c) {
          float* t = prep.target->c[c];
          const int comp = prep.swizzle[c];
          for (int i = 0; i < kBatch; ++i) {
            // Widened to 64 bits so that an extreme a0 plus the offset can't overflow before the
            // range check.
            const int64_t index = int64_t{a0[i]} + prep.offset;
            // Out of the constant file reads zero rather than memory beyond it.
            const float v = (index >= 0 && index < kConstRegisters) ? merged[index][comp] : 0.0f;
            t[i] = prep.negate ? -v : v;
          }
        }
      }
    }
    b.kernel(args[n]);
    for (int k = b.copyBegin; k < b.copyEnd; ++k)
      std::memcpy(copies[k].dst, copies[k].src, sizeof(float) * kBatch);
  }
}

// Keeping Impl on the heap gives it a fixed address, which the bound pointers depend on.
Executor::Executor() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl type to delete it.
Executor::~Executor() = default;

// Prepares a run over vertices first to first + count - 1. The constants are copied, but program,
// decl and streams are kept as pointers and must stay alive until the last Next. The constants
// array must hold all kConstRegisters rows.
bool Executor::Start(const Program& program, const Declaration& decl, const float (*constants)[4],
                     const StreamSource* streams, uint32_t first, uint32_t count, std::string* error) {
  Impl& m = *impl_;
  // Cleared first, so that after a failed Start a call to Next returns 0 and doesn't continue an
  // older run.
  m.program = nullptr;
  // Every element the program reads must lie inside its stream for every vertex of the range.
  if (count > 0) {
    const uint64_t last = uint64_t{first} + count - 1;
    for (const DeclElement& e : decl.elements) {
      // Elements the program doesn't read need no valid stream; Next skips them by the same test.
      if (!(program.inputsRead >> e.reg & 1)) continue;
      const StreamSource* s = streams ? &streams[e.stream] : nullptr;
      // The last vertex needs only the bytes up to the end of the element, not a full stride.
      // Three vertices of stride 16 with a colour at offset 12 need 2 * 16 + 12 + 4 = 48 bytes.
      const uint64_t end = last * (s ? s->stride : 0) + e.offset + DeclDataTypeSize(e.type);
      if (!s || !s->data || end > s->size) {
        if (error) *error = "stream " + std::to_string(e.stream) + " is missing or too short";
        return false;
      }
    }
  }

  std::memcpy(m.merged, constants, sizeof m.merged);
  for (const ConstantDef& def : program.defs) std::memcpy(m.merged[def.reg], def.value, sizeof def.value);
  // The constants are compared as bytes, so a NaN that hasn't changed doesn't force a new Bind as
  // a float comparison would.
  if (m.boundProgram != &program || m.boundSerial != program.serial ||
      std::memcmp(m.boundConstants, m.merged, sizeof m.merged) != 0) {
    m.Bind(program);
    m.boundProgram = &program;
    m.boundSerial = program.serial;
    std::memcpy(m.boundConstants, m.merged, sizeof m.merged);
  }
  // Has to follow Bind, which works out which temporaries need clearing.
  m.Reset(program, decl);
  m.program = &program;
  m.decl = &decl;
  m.streams = streams;
  m.next = first;
  m.end = uint64_t{first} + count;
  return true;
}

// Fetches and runs the next batch and returns the number of vertices in it, or 0 when the range is
// used up. Start must have succeeded for there to be anything to run.
int Executor::Next() {
  Impl& m = *impl_;
  if (!m.program || m.next >= m.end) return 0;
  // The last batch is usually shorter. Its remaining lanes keep old values and are computed as
  // well, so callers must read only the first n.
  const int n = static_cast<int>(m.end - m.next < uint64_t{kBatch} ? m.end - m.next : kBatch);
  const uint64_t base = m.next;
  m.next += n;
  for (const DeclElement& e : m.decl->elements) {
    if (!(m.program->inputsRead >> e.reg & 1)) continue;
    const StreamSource& s = m.streams[e.stream];
    // Start has already checked that the whole range lies inside the stream, so nothing is checked
    // again here.
    const uint8_t* p = s.data + base * s.stride + e.offset;
    Unit& v = m.reg[kRegV + e.reg];
    switch (e.type) {
      case kTypeFloat1:
        FetchFloats<1>(p, s.stride, n, v);
        break;
      case kTypeFloat2:
        FetchFloats<2>(p, s.stride, n, v);
        break;
      case kTypeFloat3:
        FetchFloats<3>(p, s.stride, n, v);
        break;
      case kTypeFloat4:
        FetchFloats<4>(p, s.stride, n, v);
        break;
      case kTypeColor:
        for (int i = 0; i < n; ++i, p += s.stride) {
          // Bytes b, g, r, a in memory (0xAARRGGBB) become (r, g, b, a) in 0..1.
          v.c[0][i] = p[2] * (1.0f / 255.0f);
          v.c[1][i] = p[1] * (1.0f / 255.0f);
          v.c[2][i] = p[0] * (1.0f / 255.0f);
          v.c[3][i] = p[3] * (1.0f / 255.0f);
        }
        break;
      case kTypeUByte4:
        // These bytes are not normalised: 255 becomes 255.0, unlike in a colour.
        for (int i = 0; i < n; ++i, p += s.stride)
          for (int c = 0; c < 4; ++c) v.c[c][i] = p[c];
        break;
      case kTypeShort2:
      case kTypeShort4: {
        const int comps = e.type == kTypeShort2 ? 2 : 4;
        for (int i = 0; i < n; ++i, p += s.stride)
          for (int c = 0; c < comps; ++c) {
            int16_t h;
            // The signed 16-bit value is converted as it is, without scaling. The copy allows for
            // unaligned data.
            std::memcpy(&h, p + 2 * c, 2);
            v.c[c][i] = h;
          }
        break;
      }
    }
  }
  m.RunBatch();
  return n;
}

// Returns an array with one float per vertex of the batch. The next call to Next overwrites it, so
// use or copy it first.
const float* Executor::Output(int reg, int comp) const { return impl_->reg[kRegO + reg].c[comp]; }

namespace {
// Float index of each output register's first component within VertexOut.
constexpr int kVertexOutFloats = sizeof(VertexOut) / sizeof(float);
// The four-component registers come first, so texture output t starts at 12 + 4 * t; output 2 is
// at 20. Fog and point size take one float each at the end.
int VertexOutIndex(int reg) {
  switch (reg) {
    case kOutPos:
      return 0;
    case kOutD0:
      return 4;
    case kOutD1:
      return 8;
    case kOutFog:
      return 44;
    case kOutPts:
      return 45;
    default:
      return 12 + 4 * (reg - kOutT0);
  }
}
}  // namespace

// Processes the whole range in one call. The caller must provide room for count records in out.
bool Executor::Run(const Program& program, const Declaration& decl, const float (*constants)[4],
                   const StreamSource* streams, uint32_t first, uint32_t count, VertexOut* out,
                   std::string* error) {
  static_assert(sizeof(VertexOut) == 46 * sizeof(float));
  if (!Start(program, decl, constants, streams, first, count, error)) return false;
  // Registers the program never writes hold their defaults: one record copied whole, then the
  // written registers over it.
  VertexOut defaults;
  // Lane 0 is enough, because an unwritten register has the same value in all lanes. Registers the
  // program does write may show values from an earlier run here, but each record gets them
  // overwritten below.
  float* d = &defaults.pos[0];
  for (int r = 0; r < kOutputRegisters; ++r) {
    const int comps = r == kOutFog || r == kOutPts ? 1 : 4;
    for (int c = 0; c < comps; ++c) d[VertexOutIndex(r) + c] = Output(r, c)[0];
  }
  // Listing the written components once saves testing the mask again for each batch.
  int written[kOutputRegisters * 4][2];  // (register, component) pairs
  int fields = 0;
  for (int r = 0; r < kOutputRegisters; ++r)
    if (program.outputsWritten >> r & 1)
      for (int c = 0; c < (r == kOutFog || r == kOutPts ? 1 : 4); ++c) {
        written[fields][0] = r;
        written[fields][1] = c;
        ++fields;
      }
  VertexOut* o = out;
  for (int n; (n = Next()) > 0; o += n) {
    for (int i = 0; i < n; ++i) o[i] = defaults;
    float* base = reinterpret_cast<float*>(o);  // VertexOut is 46 floats, nothing else
    for (int f = 0; f < fields; ++f) {
      const float* src = Output(written[f][0], written[f][1]);
      float* dst = base + VertexOutIndex(written[f][0]) + written[f][1];
      // Moves one component across the batch, stepping 46 floats in the output for each vertex.
      for (int i = 0; i < n; ++i) dst[i * kVertexOutFloats] = src[i];
    }
  }
  return true;
}

}  // namespace vs
