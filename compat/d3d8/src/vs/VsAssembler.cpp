/*
 * Turns vertex shader assembly text into a token stream, plus a second list holding the constants
 * given by def statements. Comments are cut out first; then each line is either a preprocessor
 * directive or is lexed, macro-expanded and handled as one statement. Errors are gathered as text
 * instead of stopping the work, so one call can report several bad lines. The parsing helpers
 * record their own message and return false, and their callers then just give up on that line. If
 * an error was recorded, both lists are emptied at the end and the call returns false.
 */
#include "vs/VsAssembler.h"

#include <cctype>
#include <charconv>
#include <cstring>
#include <map>
#include <optional>

#include "vs/VsDeclaration.h"
#include "vs/VsTokens.h"

namespace vs {

namespace {

// Numbers stay as text until something needs them, because the meaning depends on the place: the
// version is compared as the text "1.1", a constant index is read as an integer and a def value as
// a float.
struct Token {
  enum Kind { kIdent, kNumber, kPunct } kind;
  std::string text;
};

struct Line {
  int number;
  std::string text;
};

std::string Lower(std::string_view s) {
  std::string r(s);
  for (char& ch : r) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return r;
}

// The cast to unsigned char matters: the cctype functions are undefined for negative values, which
// plain char can hold for bytes above 127.
bool IsIdentStart(char ch) { return std::isalpha(static_cast<unsigned char>(ch)) || ch == '_'; }
bool IsIdentChar(char ch) { return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_'; }
bool IsDigit(char ch) { return std::isdigit(static_cast<unsigned char>(ch)) != 0; }

class Assembler {
 public:
  Assembler(std::string_view name, AssembleResult& out) : name_(name), out_(out) {}

  bool Run(std::string_view source);

 private:
  // The output flag marks registers that a source operand may not name. The address register
  // leaves it false, so Statement tests for that one by type.
  struct Reg {
    RegisterType type;
    uint32_t num;
    bool output = false;
  };
  struct Src {
    Reg reg;
    bool relative = false;
    bool negate = false;
    // Two bits per component, x lowest. 0xE4 is 3<<6 | 2<<4 | 1<<2 | 0, which reads x, y, z, w
    // unchanged.
    uint32_t swizzle = 0xE4;
  };

  void Error(int line, const std::string& text);
  std::vector<Line> StripComments(std::string_view source);
  bool Lex(int line, std::string_view text, std::vector<Token>& tokens);
  bool Expand(int line, const std::vector<Token>& in, std::vector<Token>& out, int depth);
  void Directive(int line, std::string_view text);
  void Statement(int line, const std::vector<Token>& tokens);
  bool ParseRegister(int line, const std::string& ident, Reg& reg);
  bool ParseDest(int line, const std::vector<Token>& t, Reg& reg, uint32_t& mask);
  bool ParseSource(int line, const std::vector<Token>& t, Src& src);
  bool ParseFloat(int line, const std::vector<Token>& t, float& value);

  std::string name_;
  AssembleResult& out_;
  // Macro bodies are stored unexpanded and names keep their case, unlike mnemonics and registers,
  // which are lowered before they are compared.
  std::map<std::string, std::vector<Token>> defines_;
  bool haveVersion_ = false;
  bool errors_ = false;
  int errorCount_ = 0;
  int slots_ = 0;
  // Line of the first statement other than a version statement. Lines count from 1, so 0 means
  // none has been seen.
  int firstLine_ = 0;
};

// The count keeps rising after the limit even though nothing more is printed. ParseRegister relies
// on that to tell whether an error was just recorded. Messages 1 to 99 are printed as given, and
// the 100th is replaced by "too many errors".
void Assembler::Error(int line, const std::string& text) {
  errors_ = true;
  // A badly damaged file would give a line per statement; the first ones tell the story.
  constexpr int kMaxErrors = 100;
  if (++errorCount_ > kMaxErrors) return;
  const std::string where =
      name_.empty() ? "line " + std::to_string(line) : name_ + "(" + std::to_string(line) + ")";
  out_.errors += where + ": error: " + (errorCount_ == kMaxErrors ? "too many errors" : text) + "\n";
}

// Removes ';' and '//' line comments and /* */ block comments, keeping line numbers.
std::vector<Line> Assembler::StripComments(std::string_view source) {
  std::vector<Line> lines;
  std::string current;
  int number = 1;
  int blockStart = 0;
  bool inBlock = false;
  size_t i = 0;
  auto endLine = [&]() {
    lines.push_back(Line{number, current});
    current.clear();
    ++number;
  };
  while (i < source.size()) {
    const char ch = source[i];
    // Newlines are handled before the block comment test, so a comment that spans lines still
    // yields one Line per source line and later messages carry the right number.
    if (ch == '\n') {
      endLine();
      ++i;
      continue;
    }
    if (inBlock) {
      if (ch == '*' && i + 1 < source.size() && source[i + 1] == '/') {
        inBlock = false;
        current += ' ';
        i += 2;
      } else {
        ++i;
      }
      continue;
    }
    if (ch == '/' && i + 1 < source.size() && source[i + 1] == '*') {
      inBlock = true;
      // Remembered so that a missing end is reported where the comment opens, not at the end of
      // the source.
      blockStart = number;
      i += 2;
      continue;
    }
    if (ch == ';' || (ch == '/' && i + 1 < source.size() && source[i + 1] == '/')) {
      while (i < source.size() && source[i] != '\n') ++i;
      continue;
    }
    // Carriage returns and tabs become spaces here because Lex and Directive treat only ' ' as
    // blank.
    current += ch == '\r' || ch == '\t' ? ' ' : ch;
    ++i;
  }
  // The last line is added even when it is empty, so the result has at least one entry and Run can
  // use lines.back() for an empty source.
  lines.push_back(Line{number, current});
  if (inBlock) Error(blockStart, "unterminated /* comment");
  return lines;
}

// Appends to tokens and stops at the first bad character, so after a false return the vector may
// hold the start of the line and should be dropped.
bool Assembler::Lex(int line, std::string_view text, std::vector<Token>& tokens) {
  size_t i = 0;
  while (i < text.size()) {
    const char ch = text[i];
    if (ch == ' ') {
      ++i;
    } else if (IsIdentStart(ch)) {
      size_t j = i;
      while (j < text.size() && IsIdentChar(text[j])) ++j;
      tokens.push_back(Token{Token::kIdent, std::string(text.substr(i, j - i))});
      i = j;
    } else if (IsDigit(ch) || (ch == '.' && i + 1 < text.size() && IsDigit(text[i + 1]) &&
                               (tokens.empty() || tokens.back().kind == Token::kPunct))) {
      // A dot opens a number only at the start or after punctuation. In "vs.1.1" the first dot
      // follows an identifier and becomes punctuation, leaving "1.1" as one number, while in "c0,
      // .5" the dot follows a comma and ".5" is a number.
      size_t j = i;
      while (j < text.size() && IsDigit(text[j])) ++j;
      if (j < text.size() && text[j] == '.') {
        ++j;
        while (j < text.size() && IsDigit(text[j])) ++j;
      }
      if (j < text.size() && (text[j] == 'e' || text[j] == 'E')) {
        // The exponent is taken only if a digit follows the 'e' and its optional sign. For "1e" j
        // stays on the 'e', and the check further down rejects it as a bad number.
        size_t k = j + 1;
        if (k < text.size() && (text[k] == '+' || text[k] == '-')) ++k;
        if (k < text.size() && IsDigit(text[k])) {
          j = k;
          while (j < text.size() && IsDigit(text[j])) ++j;
        }
      }
      // The text is copied before the optional f suffix is stepped over, since from_chars would
      // stop at the suffix and the number would be refused.
      std::string number(text.substr(i, j - i));
      if (j < text.size() && (text[j] == 'f' || text[j] == 'F')) ++j;
      if (j < text.size() && IsIdentChar(text[j])) {
        Error(line, "bad number '" + std::string(text.substr(i, j + 1 - i)) + "'");
        return false;
      }
      tokens.push_back(Token{Token::kNumber, number});
      i = j;
    } else if (std::strchr(".,[]+-", ch)) {
      tokens.push_back(Token{Token::kPunct, std::string(1, ch)});
      ++i;
    } else {
      Error(line, std::string("unexpected character '") + ch + "'");
      return false;
    }
  }
  return true;
}

// Replaces macros recursively and appends to out. Bodies are expanded at the point of use, so
// after "#define A B" a later "#define B r0" still makes A give r0. The depth limit ends cycles: a
// macro that names itself reaches depth 16 and is reported.
bool Assembler::Expand(int line, const std::vector<Token>& in, std::vector<Token>& out, int depth) {
  for (const Token& t : in) {
    auto it = t.kind == Token::kIdent ? defines_.find(t.text) : defines_.end();
    if (it == defines_.end()) {
      out.push_back(t);
      continue;
    }
    if (depth >= 16) {
      Error(line, "#define '" + t.text + "' expands into itself");
      return false;
    }
    if (!Expand(line, it->second, out, depth + 1)) return false;
  }
  return true;
}

void Assembler::Directive(int line, std::string_view text) {
  // The caller guarantees that text begins with '#', so scanning starts after it. Blanks between
  // '#' and the word are allowed.
  size_t i = 1;
  while (i < text.size() && text[i] == ' ') ++i;
  size_t j = i;
  while (j < text.size() && IsIdentChar(text[j])) ++j;
  const std::string word(text.substr(i, j - i));
  while (j < text.size() && text[j] == ' ') ++j;
  size_t k = j;
  while (k < text.size() && IsIdentChar(text[k])) ++k;
  const std::string macro(text.substr(j, k - j));
  if (word == "define" || word == "undef") {
    if (macro.empty() || !IsIdentStart(macro[0])) {
      Error(line, "#" + word + " needs a name");
      return;
    }
    if (word == "undef") {
      defines_.erase(macro);
      return;
    }
    // Only a parenthesis directly after the name counts as a parameter list. After a space it
    // reaches Lex, which refuses it as an unexpected character.
    if (k < text.size() && text[k] == '(') {
      Error(line, "#define with parameters is not supported");
      return;
    }
    std::vector<Token> body;
    // A body that fails to lex leaves an earlier definition in place, and a good one replaces it.
    // An empty body is valid and makes the macro vanish on use.
    if (Lex(line, text.substr(k), body)) defines_[macro] = body;
    return;
  }
  Error(line, "unsupported preprocessor directive '#" + word + "'");
}

// Tries the fixed names first, then the numbered families by prefix. Matching ignores case, but
// messages quote the spelling in the source.
bool Assembler::ParseRegister(int line, const std::string& ident, Reg& reg) {
  const std::string s = Lower(ident);
  // Returns the number after the prefix. A missing or too large number is reported here, while a
  // character that isn't a digit returns nothing in silence, so that the name ends up as an
  // unknown register.
  auto number = [&](size_t prefix, uint32_t limit, const char* what) -> std::optional<uint32_t> {
    if (s.size() == prefix) {
      Error(line, std::string(what) + " register '" + ident + "' needs a number");
      return std::nullopt;
    }
    uint32_t n = 0;
    for (size_t i = prefix; i < s.size(); ++i) {
      if (!IsDigit(s[i])) return std::nullopt;
      n = n * 10 + static_cast<uint32_t>(s[i] - '0');
      // Leaving the loop early keeps a long digit string from wrapping round to a small valid
      // number. The value is already far over the limit, so the range check still rejects it.
      if (n > 100000) break;
    }
    if (n >= limit) {
      Error(line, "register '" + ident + "' out of range (" + what + " registers 0-" +
                      std::to_string(limit - 1) + ")");
      return std::nullopt;
    }
    return n;
  };
  std::optional<uint32_t> n;
  if (s == "opos") {
    reg = Reg{kRegRastOut, kRastPosition, true};
    return true;
  }
  if (s == "ofog") {
    reg = Reg{kRegRastOut, kRastFog, true};
    return true;
  }
  if (s == "opts") {
    reg = Reg{kRegRastOut, kRastPointSize, true};
    return true;
  }
  if (s == "a0") {
    reg = Reg{kRegAddr, 0};
    return true;
  }
  // Compared at the end so that a name already reported by number(), such as r999, doesn't get a
  // second "unknown register" message.
  const int before = errorCount_;
  if (s.rfind("od", 0) == 0 && (n = number(2, kColorOutputs, "colour output"))) {
    reg = Reg{kRegAttrOut, *n, true};
    return true;
  }
  if (s.rfind("ot", 0) == 0 && (n = number(2, kTexCoordOutputs, "texture output"))) {
    reg = Reg{kRegTexCrdOut, *n, true};
    return true;
  }
  if (s[0] == 'r' && (n = number(1, kTempRegisters, "temporary"))) {
    reg = Reg{kRegTemp, *n};
    return true;
  }
  if (s[0] == 'v' && (n = number(1, kInputRegisters, "input"))) {
    reg = Reg{kRegInput, *n};
    return true;
  }
  if (s[0] == 'c' && (n = number(1, kConstRegisters, "constant"))) {
    reg = Reg{kRegConst, *n};
    return true;
  }
  if (errorCount_ == before) Error(line, "unknown register '" + ident + "'");
  return false;
}

// Accepts xyzw and rgba in either case, and the two sets may be mixed. The callers use -1 to
// detect anything else.
int ComponentIndex(char ch) {
  switch (std::tolower(static_cast<unsigned char>(ch))) {
    case 'x':
    case 'r':
      return 0;
    case 'y':
    case 'g':
      return 1;
    case 'z':
    case 'b':
      return 2;
    case 'w':
    case 'a':
      return 3;
    default:
      return -1;
  }
}

// Reads a register with an optional write mask; bit 0 of the mask is x and bit 3 is w. Without a
// mask all four components are written, giving 0xF.
bool Assembler::ParseDest(int line, const std::vector<Token>& t, Reg& reg, uint32_t& mask) {
  if (t.empty() || t[0].kind != Token::kIdent) {
    Error(line, "destination register expected");
    return false;
  }
  if (!ParseRegister(line, t[0].text, reg)) return false;
  mask = 0xF;
  if (t.size() == 1) return true;
  if (t.size() != 3 || t[1].text != "." || t[2].kind != Token::kIdent || t[2].text.size() > 4) {
    Error(line, "bad destination '" + t[0].text + "'");
    return false;
  }
  mask = 0;
  int last = -1;
  for (char ch : t[2].text) {
    const int c = ComponentIndex(ch);
    // One test covers three mistakes, because last starts at -1: an unknown letter gives -1, a
    // repeated one equals last and a misplaced one is smaller. So ".xz" gives 1 | 4 = 5, but ".zx"
    // stops at x, since 0 <= 2.
    if (c <= last) {
      Error(line, "bad write mask '." + t[2].text + "' (components x, y, z, w in order, each once)");
      return false;
    }
    mask |= 1u << c;
    last = c;
  }
  return true;
}

// Handles an optional minus, then a plain register or an indexed constant, then an optional
// swizzle. It relies on src coming in with its default values, because it sets negate, relative
// and swizzle only when the text asks for them.
bool Assembler::ParseSource(int line, const std::vector<Token>& t, Src& src) {
  size_t i = 0;
  if (i < t.size() && t[i].text == "-") {
    src.negate = true;
    ++i;
  }
  if (i >= t.size() || t[i].kind != Token::kIdent) {
    Error(line, "source register expected");
    return false;
  }
  if (Lower(t[i].text) == "c" && i + 1 < t.size() && t[i + 1].text == "[") {
    // c[n], c[a0.x], c[a0.x + n], c[n + a0.x]: integer terms and at most one a0.x.
    i += 2;
    int64_t offset = 0;
    int sign = 1;
    // The loop alternates between a term and what may follow it. While a term is expected, further
    // signs are folded in, so "c[4 - -1]" flips the sign twice and gives c5.
    bool expectTerm = true;
    for (;;) {
      if (i >= t.size()) {
        Error(line, "missing ']'");
        return false;
      }
      const Token& k = t[i];
      if (!expectTerm) {
        if (k.text == "]") {
          ++i;
          break;
        }
        if (k.text != "+" && k.text != "-") {
          Error(line, "bad constant index: '+', '-' or ']' expected before '" + k.text + "'");
          return false;
        }
        sign = k.text == "-" ? -1 : 1;
        expectTerm = true;
        ++i;
        continue;
      }
      if (k.text == "+" || k.text == "-") {
        if (k.text == "-") sign = -sign;
        ++i;
        continue;
      }
      if (k.kind == Token::kNumber) {
        int64_t n = 0;
        auto [p, ec] = std::from_chars(k.text.data(), k.text.data() + k.text.size(), n);
        // The whole text must be an integer, so "1.5" fails because parsing stops at the dot.
        // Capping each term at 1000 keeps the sum small.
        if (ec != std::errc() || p != k.text.data() + k.text.size() || n > 1000) {
          Error(line, "constant index '" + k.text + "' is not a small integer");
          return false;
        }
        offset += sign * n;
        ++i;
      } else if (k.kind == Token::kIdent && Lower(k.text) == "a0" && i + 2 < t.size() &&
                 t[i + 1].text == "." && Lower(t[i + 2].text) == "x") {
        // The address register may appear once and only with a plus sign, since the operand can
        // carry no more than one flag and one offset.
        if (src.relative || sign < 0) {
          Error(line, "bad relative address (c[a0.x + n] expected)");
          return false;
        }
        src.relative = true;
        i += 3;
      } else {
        Error(line, "bad constant index '" + k.text + "'");
        return false;
      }
      expectTerm = false;
      sign = 1;
    }
    // Only the final sum is checked, so "c[100 - 10]" passes as c90. The sum must also be in range
    // when a0.x is present, so "c[a0.x - 1]" is refused.
    if (offset < 0 || offset >= kConstRegisters) {
      Error(line, "constant index " + std::to_string(offset) + " out of range (c0-c95)");
      return false;
    }
    src.reg = Reg{kRegConst, static_cast<uint32_t>(offset)};
  } else {
    if (!ParseRegister(line, t[i].text, src.reg)) return false;
    ++i;
  }
  if (i == t.size()) return true;
  // What remains must be exactly a dot and one identifier of at most four letters; trailing tokens
  // make the operand invalid.
  if (i + 2 != t.size() || t[i].text != "." || t[i + 1].kind != Token::kIdent || t[i + 1].text.size() > 4) {
    Error(line, "bad source operand");
    return false;
  }
  // A swizzle of fewer than four components repeats its last one.
  const std::string& s = t[i + 1].text;
  int comp[4];
  for (size_t k = 0; k < 4; ++k) {
    comp[k] = ComponentIndex(s[k < s.size() ? k : s.size() - 1]);
    if (comp[k] < 0) {
      Error(line, "bad swizzle '." + s + "'");
      return false;
    }
  }
  // For ".xy" the components are 0, 1, 1, 1, giving 0 | 4 | 16 | 64 = 0x54. For ".w" all four are
  // 3, giving 0xFF.
  src.swizzle = static_cast<uint32_t>(comp[0] | comp[1] << 2 | comp[2] << 4 | comp[3] << 6);
  return true;
}

bool Assembler::ParseFloat(int line, const std::vector<Token>& t, float& value) {
  size_t i = 0;
  bool negate = false;
  // The lexer makes signs separate tokens, so one leading sign is taken here and applied after
  // conversion.
  if (i < t.size() && (t[i].text == "-" || t[i].text == "+")) negate = t[i++].text == "-";
  if (i + 1 != t.size() || t[i].kind != Token::kNumber) {
    Error(line, "def needs four numbers");
    return false;
  }
  const std::string& s = t[i].text;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // Also catches values outside the range of float, such as 1e99, for which from_chars reports an
  // error.
  if (ec != std::errc() || p != s.data() + s.size()) {
    Error(line, "bad number '" + s + "'");
    return false;
  }
  if (negate) value = -value;
  return true;
}

// The operand count, slot cost and register rows that Statement needs for its checks. The
// destination isn't included in the source count.
struct OpInfo {
  const char* name;
  uint16_t opcode;
  int sources;
  int slots;
  int rows;  // registers read through the second source
};

// Names are in lower case because they are compared with the lowered mnemonic. The matrix rows
// must agree with Rows() in the executor: m4x3 reads three registers through its second source in
// both places.
constexpr OpInfo kOps[] = {
    {"nop", kOpNop, 0, 1, 1},   {"mov", kOpMov, 1, 1, 1},   {"add", kOpAdd, 2, 1, 1},
    {"sub", kOpSub, 2, 1, 1},   {"mad", kOpMad, 3, 1, 1},   {"mul", kOpMul, 2, 1, 1},
    {"rcp", kOpRcp, 1, 1, 1},   {"rsq", kOpRsq, 1, 1, 1},   {"dp3", kOpDp3, 2, 1, 1},
    {"dp4", kOpDp4, 2, 1, 1},   {"min", kOpMin, 2, 1, 1},   {"max", kOpMax, 2, 1, 1},
    {"slt", kOpSlt, 2, 1, 1},   {"sge", kOpSge, 2, 1, 1},   {"exp", kOpExp, 1, 1, 1},
    {"log", kOpLog, 1, 1, 1},   {"lit", kOpLit, 1, 1, 1},   {"dst", kOpDst, 2, 1, 1},
    {"frc", kOpFrc, 1, 3, 1},   {"m4x4", kOpM4x4, 2, 4, 4}, {"m4x3", kOpM4x3, 2, 3, 3},
    {"m3x4", kOpM3x4, 2, 4, 4}, {"m3x3", kOpM3x3, 2, 3, 3}, {"m3x2", kOpM3x2, 2, 2, 2},
    {"expp", kOpExpp, 1, 1, 1}, {"logp", kOpLogp, 1, 1, 1},
};

// Checks one statement and appends its tokens. Run guarantees at least one token, the first being
// an identifier. A statement that fails simply returns, and the tokens already written are thrown
// away at the end of Run.
void Assembler::Statement(int line, const std::vector<Token>& tokens) {
  const std::string mnemonic = Lower(tokens[0].text);
  if (mnemonic == "vs") {
    // "vs.1.1" arrives as three tokens: the identifier, a dot and the number "1.1". Comparing text
    // avoids any question of float equality.
    const bool ok = tokens.size() == 3 && tokens[1].text == "." && tokens[2].kind == Token::kNumber &&
                    (tokens[2].text == "1.1" || tokens[2].text == "1.0");
    if (!ok) {
      Error(line, "unsupported version (vs.1.0 or vs.1.1 expected)");
    } else if (haveVersion_) {
      Error(line, "version statement given twice");
    } else if (firstLine_ != 0) {
      Error(line, "version statement must come before the instructions");
    } else {
      haveVersion_ = true;
      out_.tokens.push_back(tokens[2].text == "1.1" ? kVersionToken11 : kVersionToken10);
    }
    return;
  }
  if (firstLine_ == 0) firstLine_ = line;
  if (!haveVersion_) {
    // Reported once, at the first statement.
    if (firstLine_ == line) Error(line, "missing version statement (vs.1.1) before the first instruction");
    errors_ = true;
  }

  // Operands, split at commas.
  std::vector<std::vector<Token>> operands;
  if (tokens.size() > 1) {
    // The first operand is opened before the loop, so "mov r0," yields two operands with the
    // second one empty, and the check below reports it.
    operands.emplace_back();
    for (size_t i = 1; i < tokens.size(); ++i) {
      if (tokens[i].text == ",")
        operands.emplace_back();
      else
        operands.back().push_back(tokens[i]);
    }
  }
  for (const auto& op : operands)
    if (op.empty()) {
      Error(line, "empty operand");
      return;
    }

  if (mnemonic == "def") {
    Reg reg;
    uint32_t mask;
    if (operands.size() != 5) {
      Error(line, "def needs a constant register and four numbers");
      return;
    }
    if (!ParseDest(line, operands[0], reg, mask)) return;
    // An explicit ".xyzw" gives the same mask as no mask and is accepted too.
    if (reg.type != kRegConst || mask != 0xF) {
      Error(line, "def needs a constant register c0-c95 without a write mask");
      return;
    }
    float v[4];
    for (int k = 0; k < 4; ++k)
      if (!ParseFloat(line, operands[1 + k], v[k])) return;
    // Emitted only after all four numbers have parsed. The same values go to both lists: here as a
    // def instruction, and in constants after a token for a single register. A def adds nothing to
    // the slot count.
    out_.tokens.push_back(kOpDef);
    out_.tokens.push_back(DestToken(kRegConst, reg.num, 0xF));
    out_.constants.push_back(DeclConstToken(reg.num, 1));
    for (float f : v) {
      uint32_t bits;
      // Copying the bytes keeps the exact bit pattern of the float without breaking the aliasing
      // rules.
      std::memcpy(&bits, &f, 4);
      out_.tokens.push_back(bits);
      out_.constants.push_back(bits);
    }
    return;
  }

  const OpInfo* info = nullptr;
  for (const OpInfo& o : kOps)
    if (mnemonic == o.name) info = &o;
  if (!info) {
    Error(line, "unknown instruction '" + tokens[0].text + "'");
    return;
  }
  // The destination counts as an operand, so mad with three sources expects four. Only nop has no
  // sources, and it has no destination either.
  const size_t expected = info->sources == 0 ? 0 : static_cast<size_t>(info->sources) + 1;
  if (operands.size() != expected) {
    Error(line, std::string(info->name) + " takes " + std::to_string(expected) + " operands, " +
                    std::to_string(operands.size()) + " given");
    return;
  }
  slots_ += info->slots;
  // Has to return before the destination is parsed, because nop has an empty operand list and
  // operands[0] would not exist.
  if (info->opcode == kOpNop) {
    out_.tokens.push_back(kOpNop);
    return;
  }

  Reg dest;
  uint32_t mask;
  if (!ParseDest(line, operands[0], dest, mask)) return;
  if (dest.type == kRegInput || dest.type == kRegConst) {
    Error(line, std::string(dest.type == kRegInput ? "input" : "constant") + " register '" +
                    operands[0][0].text + "' cannot be written");
    return;
  }
  if (dest.type == kRegAddr) {
    if (info->opcode != kOpMov) {
      Error(line, "a0 can only be written by mov");
      return;
    }
    // A bare "a0" parses with mask 0xF; it is taken as a0.x here, while an explicit mask other
    // than .x is refused below.
    if (operands[0].size() == 1) mask = 1;
    if (mask != 1) {
      Error(line, "a0 is written as a0.x");
      return;
    }
  }

  Src src[3];
  for (int s = 0; s < info->sources; ++s) {
    if (!ParseSource(line, operands[1 + s], src[s])) return;
    const Reg& r = src[s].reg;
    if (r.output) {
      // A leading minus is the first token of the operand, so the register name is then the
      // second.
      Error(line, "output register '" + operands[1 + s][src[s].negate ? 1 : 0].text + "' cannot be read");
      return;
    }
    if (r.type == kRegAddr) {
      Error(line, "a0 can only be read as a constant index, c[a0.x + n]");
      return;
    }
    // Only the second source of a matrix instruction spans several registers. With m4x4, c92 reads
    // c92 to c95 and passes, while c93 would reach c96 and is refused.
    const int rows = s == 1 ? info->rows : 1;
    const uint32_t limit = r.type == kRegTemp    ? kTempRegisters
                           : r.type == kRegInput ? kInputRegisters
                                                 : kConstRegisters;
    if (r.num + static_cast<uint32_t>(rows) > limit) {
      Error(line, "matrix rows " + std::to_string(r.num) + "-" + std::to_string(r.num + rows - 1) +
                      " run past the last register");
      return;
    }
  }
  // One input register and one constant register per instruction (each may be read more than once).
  int inputs = 0, consts = 0;
  for (int s = 0; s < info->sources; ++s) {
    bool seen = false;
    // Sources count as the same register if type, number and relative flag match; swizzle and sign
    // don't matter. "mul r0, c1.x, -c1.y" therefore reads one constant, but c1 together with
    // c[a0.x + 1] counts as two.
    for (int p = 0; p < s; ++p)
      seen |= src[p].reg.type == src[s].reg.type && src[p].reg.num == src[s].reg.num &&
              src[p].relative == src[s].relative;
    if (seen) continue;
    if (src[s].reg.type == kRegInput) ++inputs;
    if (src[s].reg.type == kRegConst) ++consts;
  }
  if (inputs > 1) {
    Error(line, "an instruction can read only one input register (v#)");
    return;
  }
  if (consts > 1) {
    Error(line, "an instruction can read only one constant register (c#)");
    return;
  }

  // Token order is opcode, destination, then the sources as written, appended only after every
  // check has passed.
  out_.tokens.push_back(info->opcode);
  out_.tokens.push_back(DestToken(dest.type, dest.num, mask));
  for (int s = 0; s < info->sources; ++s)
    out_.tokens.push_back(
        SourceToken(src[s].reg.type, src[s].reg.num, src[s].swizzle, src[s].negate, src[s].relative));
}

bool Assembler::Run(std::string_view source) {
  const std::vector<Line> lines = StripComments(source);
  for (const Line& l : lines) {
    size_t start = l.text.find_first_not_of(' ');
    if (start == std::string::npos) continue;
    std::string_view text(l.text);
    text.remove_prefix(start);
    if (text[0] == '#') {
      Directive(l.number, text);
      continue;
    }
    std::vector<Token> raw, tokens;
    // A line that fails to lex or expand is skipped and the loop goes on, so that later errors are
    // reported as well.
    if (!Lex(l.number, text, raw) || !Expand(l.number, raw, tokens, 0)) continue;
    // A line made up only of macros with empty bodies leaves nothing to assemble.
    if (tokens.empty()) continue;
    if (tokens[0].kind != Token::kIdent) {
      Error(l.number, "instruction expected");
      continue;
    }
    Statement(l.number, tokens);
  }
  // Covers a source without a single instruction. If there was one, Statement has already reported
  // the missing version.
  if (!haveVersion_ && firstLine_ == 0) Error(lines.back().number, "missing version statement (vs.1.1)");
  if (slots_ > kMaxInstructionSlots)
    Error(lines.back().number, "too many instruction slots (" + std::to_string(slots_) + ", at most " +
                                   std::to_string(kMaxInstructionSlots) + ")");
  if (errors_) {
    // The caller gets either a complete program or empty lists, not a partial one; the error text
    // is kept.
    out_.tokens.clear();
    out_.constants.clear();
    return false;
  }
  out_.tokens.push_back(kEndToken);
  return true;
}

}  // namespace

// Resets out first, so a result object can be reused. The assembler writes into it by reference
// while it runs. An empty name makes messages start with "line N" instead of "name(N)".
bool Assemble(std::string_view source, std::string_view name, AssembleResult& out) {
  out = AssembleResult{};
  Assembler assembler(name, out);
  return assembler.Run(source);
}

}  // namespace vs
