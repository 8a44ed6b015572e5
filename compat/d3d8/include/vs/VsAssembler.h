#pragma once
// Assembler of the vs.1.0/vs.1.1 vertex-shader language into the Direct3D 8 token stream.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vs {

struct AssembleResult {
  std::vector<uint32_t> tokens;     // version token ... end token
  std::vector<uint32_t> constants;  // the def constants as declaration tokens (no end token)
  std::string errors;               // one line per error: "name(line): error: text"
};

// Text: instructions one per line, comments after ';' or '//' and in /* */, object-like #define and
// #undef. name prefixes the error lines (a file name; empty for text in memory). True when the text
// assembled without error; tokens are left empty otherwise.
bool Assemble(std::string_view source, std::string_view name, AssembleResult& out);

}  // namespace vs
