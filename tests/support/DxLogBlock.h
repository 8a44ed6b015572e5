#pragma once
// The DXLOG block of a failed DirectX call as the application log holds it, taken apart: the source
// file and line, the error name and the call text, found among log lines (each with its '\n').
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

struct DxLogBlock {
  std::string file;  // as the "file = " line names it, without the line number
  int line = 0;
  std::string code;  // the "code = " line's text, without the prefix and line end
  std::string func;  // the call text
};

// The first complete DXLOG block in the lines, if any.
inline std::optional<DxLogBlock> FindDxLogBlock(const std::vector<std::string>& lines) {
  const std::string head =
      "//////////////////////////////////// DXLOG ////////////////////////////////////\n";
  const std::string tail =
      "///////////////////////////////////////////////////////////////////////////////\n";
  for (std::size_t i = 0; i + 5 < lines.size(); ++i) {
    if (lines[i] != head || lines[i + 5] != tail) continue;
    const std::string& fileLine = lines[i + 1];
    const std::size_t open = fileLine.rfind('(');
    if (fileLine.rfind("file = ", 0) != 0 || open == std::string::npos || open < 7 ||
        fileLine.compare(fileLine.size() - 2, 2, ")\n") != 0)
      continue;
    DxLogBlock block;
    block.file = fileLine.substr(7, open - 7);
    block.line = std::stoi(fileLine.substr(open + 1));
    if (lines[i + 2].rfind("code = ", 0) == 0) block.code = lines[i + 2].substr(7, lines[i + 2].size() - 8);
    if (lines[i + 3].rfind("func = ", 0) != 0) continue;
    block.func = lines[i + 3].substr(7, lines[i + 3].size() - 8);
    return block;
  }
  return std::nullopt;
}
