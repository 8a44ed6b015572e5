/*
 * Parses the token list of a vertex declaration into elements, constants and per-stream sizes. It
 * walks the tokens in order, keeping a current stream and a running byte offset for each stream,
 * so the place of an element follows from the tokens before it. Parsing stops at an end token or
 * at the first error.
 */
#include "vs/VsDeclaration.h"

#include <cstring>

#include "vs/VsTokens.h"

namespace vs {

// Size in bytes of one element in the vertex data. Zero means an unknown type, and
// ParseDeclaration uses that to reject it.
uint32_t DeclDataTypeSize(uint32_t type) {
  switch (type) {
    case kTypeFloat1:
      return 4;
    case kTypeFloat2:
      return 8;
    case kTypeFloat3:
      return 12;
    case kTypeFloat4:
      return 16;
    case kTypeColor:
      return 4;
    case kTypeUByte4:
      return 4;
    case kTypeShort2:
      return 4;
    case kTypeShort4:
      return 8;
    default:
      return 0;
  }
}

namespace {
// Returns false so that callers can report and leave in a single statement. The error pointer may
// be null.
bool Fail(std::string* error, const std::string& text) {
  if (error) *error = text;
  return false;
}
}  // namespace

// Reads at most maxTokens tokens. A caller that doesn't know the length passes SIZE_MAX and
// depends on the end token. After a failure, out may still hold what was parsed up to that point.
bool ParseDeclaration(const uint32_t* tokens, size_t maxTokens, Declaration& out, std::string* error) {
  out = Declaration{};
  if (!tokens) return Fail(error, "no declaration");
  // -1 means no stream has been selected yet; stream data is refused in that state, because it
  // would index streamBytes with a negative number.
  int stream = -1;
  size_t i = 0;
  while (i < maxTokens) {
    const uint32_t token = tokens[i++];
    if (token == kDeclEndToken) return true;
    const uint32_t type = (token & kDeclTokenTypeMask) >> kDeclTokenTypeShift;
    switch (type) {
      case kDeclNop:
        break;
      case kDeclStream:
        if (token & kDeclStreamTessBit) return Fail(error, "tessellator streams are not supported");
        if (token & ~(kDeclTokenTypeMask | kDeclStreamNumberMask)) return Fail(error, "bad stream token");
        stream = static_cast<int>(token & kDeclStreamNumberMask);
        break;
      case kDeclStreamData: {
        if (stream < 0) return Fail(error, "stream data before a stream token");
        // A reference to the offset of the current stream. Selecting another stream and coming
        // back continues where the earlier elements ended.
        uint32_t& bytes = out.streamBytes[stream];
        if (token & kDeclLoadSkipBit) {
          // The skip count is in units of four bytes, so a count of 3 moves the next element 12
          // bytes further without declaring anything.
          bytes += 4 * ((token & kDeclSkipCountMask) >> kDeclSkipCountShift);
          break;
        }
        const uint32_t reg = token & kDeclRegisterMask;
        const uint32_t dataType = (token & kDeclDataTypeMask) >> kDeclDataTypeShift;
        const uint32_t size = DeclDataTypeSize(dataType);
        if (size == 0) return Fail(error, "unknown data type " + std::to_string(dataType));
        if (reg >= static_cast<uint32_t>(kInputRegisters))
          return Fail(error, "input register v" + std::to_string(reg) + " out of range");
        if (out.registerMask & (1u << reg))
          return Fail(error, "input register v" + std::to_string(reg) + " declared twice");
        // The offset is stored in 16 bits, so a larger one would be cut off silently.
        if (bytes > 0xFFFF) return Fail(error, "vertex too large");
        out.elements.push_back(DeclElement{static_cast<uint8_t>(stream), static_cast<uint8_t>(reg),
                                           static_cast<uint8_t>(dataType), static_cast<uint16_t>(bytes)});
        out.registerMask |= 1u << reg;
        out.streamMask |= 1u << stream;
        // After a float3 at offset 0 the next element starts at 12, and a colour placed there
        // moves the offset on to 16.
        bytes += size;
        break;
      }
      case kDeclTessellator:
        return Fail(error, "tessellator tokens are not supported");
      case kDeclConstMem: {
        const uint32_t address = token & kDeclConstAddressMask;
        const uint32_t count = (token & kDeclConstCountMask) >> kDeclConstCountShift;
        // The sum is one past the last register, so being equal to the limit is still in range.
        if (address + count > static_cast<uint32_t>(kConstRegisters))
          return Fail(error, "constant registers out of range");
        // Comparing with the tokens left, not adding to i, keeps the test from overflowing when
        // maxTokens is SIZE_MAX.
        if (maxTokens - i < size_t{count} * 4) return Fail(error, "constant data cut short");
        for (uint32_t k = 0; k < count; ++k) {
          DeclConstant c{};
          c.reg = static_cast<uint8_t>(address + k);
          std::memcpy(c.value, tokens + i, sizeof c.value);
          i += 4;
          out.constants.push_back(c);
        }
        break;
      }
      case kDeclExtension: {
        const uint32_t count = (token & kDeclExtCountMask) >> kDeclExtCountShift;
        if (maxTokens - i < count) return Fail(error, "extension data cut short");
        // The data is stepped over unread, so words in it that look like declaration tokens have
        // no effect.
        i += count;
        break;
      }
      // Accepts any other token of the end type, in addition to the exact end token tested above.
      case kDeclEnd:
        return true;
      default:
        return Fail(error, "unknown declaration token");
    }
  }
  // Reached only when maxTokens ran out before an end token.
  return Fail(error, "declaration has no end token");
}

}  // namespace vs
