#pragma once
// Vertex-shader declarations: the DWORD tokens given to CreateVertexShader that bind stream data to
// the input registers v0-v15 and may preload constant registers.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vs {

constexpr int kDeclTokenTypeShift = 29;
constexpr uint32_t kDeclTokenTypeMask = 0xE0000000;
enum DeclTokenType : uint32_t {
  kDeclNop = 0,
  kDeclStream = 1,
  kDeclStreamData = 2,
  kDeclTessellator = 3,
  kDeclConstMem = 4,
  kDeclExtension = 5,
  kDeclEnd = 7,
};
constexpr uint32_t kDeclEndToken = 0xFFFFFFFF;
constexpr uint32_t kDeclLoadSkipBit = 0x10000000;  // stream data: skip instead of a register
constexpr uint32_t kDeclStreamTessBit = 0x10000000;
constexpr int kDeclDataTypeShift = 16;
constexpr uint32_t kDeclDataTypeMask = 0x000F0000;
constexpr uint32_t kDeclRegisterMask = 0x0000001F;
constexpr int kDeclSkipCountShift = 16;
constexpr uint32_t kDeclSkipCountMask = 0x000F0000;
constexpr uint32_t kDeclStreamNumberMask = 0x0000000F;
constexpr int kDeclConstCountShift = 25;
constexpr uint32_t kDeclConstCountMask = 0x1E000000;
constexpr uint32_t kDeclConstAddressMask = 0x0000007F;
constexpr int kDeclExtCountShift = 16;
constexpr uint32_t kDeclExtCountMask = 0x00FF0000;

// Data types of stream elements.
enum DeclDataType : uint8_t {
  kTypeFloat1 = 0,
  kTypeFloat2 = 1,
  kTypeFloat3 = 2,
  kTypeFloat4 = 3,
  kTypeColor = 4,  // 0xAARRGGBB expanded to (r, g, b, a) in 0..1
  kTypeUByte4 = 5,
  kTypeShort2 = 6,
  kTypeShort4 = 7,
};
uint32_t DeclDataTypeSize(uint32_t type);  // 0 for an unknown type

// Input register numbers of the fixed-function names.
enum DeclRegister : uint8_t {
  kDeclPosition = 0,
  kDeclBlendWeight = 1,
  kDeclBlendIndices = 2,
  kDeclNormal = 3,
  kDeclPointSize = 4,
  kDeclDiffuse = 5,
  kDeclSpecular = 6,
  kDeclTexCoord0 = 7,
};

constexpr uint32_t DeclStreamToken(uint32_t stream) {
  return (uint32_t{kDeclStream} << kDeclTokenTypeShift) | stream;
}
constexpr uint32_t DeclRegToken(uint32_t reg, uint32_t type) {
  return (uint32_t{kDeclStreamData} << kDeclTokenTypeShift) | (type << kDeclDataTypeShift) | reg;
}
constexpr uint32_t DeclSkipToken(uint32_t dwords) {
  return (uint32_t{kDeclStreamData} << kDeclTokenTypeShift) | kDeclLoadSkipBit |
         (dwords << kDeclSkipCountShift);
}
// Followed by count x 4 float words.
constexpr uint32_t DeclConstToken(uint32_t address, uint32_t count) {
  return (uint32_t{kDeclConstMem} << kDeclTokenTypeShift) | (count << kDeclConstCountShift) | address;
}

constexpr int kMaxStreams = 16;

struct DeclElement {
  uint8_t stream;
  uint8_t reg;      // v0-v15
  uint8_t type;     // DeclDataType
  uint16_t offset;  // bytes from the vertex start in its stream
};

struct DeclConstant {
  uint8_t reg;
  float value[4];
};

struct Declaration {
  std::vector<DeclElement> elements;
  std::vector<DeclConstant> constants;     // loaded into the constant registers when the shader is set
  uint32_t streamBytes[kMaxStreams] = {};  // bytes of a vertex the declaration covers, per stream
  uint32_t streamMask = 0;                 // streams with at least one element
  uint32_t registerMask = 0;               // input registers the declaration feeds
};

// Decodes tokens up to the end token; maxTokens bounds the read. False with a reason for a damaged or
// unsupported declaration (tessellator tokens, a register bound twice, a stream or register number
// out of range, data before the first stream token, a missing end token).
bool ParseDeclaration(const uint32_t* tokens, size_t maxTokens, Declaration& out, std::string* error);

}  // namespace vs
