#pragma once
// The vertex-array plug-ins: geometry that the program builds in memory (the vertex-array nodes)
// turned into vector-unit packets. The plain member rebuilds the packet every frame, copying the
// vertices; the static member builds it once with references to the arrays and each frame sends only
// the matrices; the micro selector chooses and uploads the vector-unit program.
#include <cstdint>

struct HiGPlugBlock;

// Type words of the vertex-array data, the matrix records and the micro selector's data.
constexpr std::uint32_t HIVA_TYPE_WORD0 = 0x00150101u;
constexpr std::uint32_t HIVA_ARRAYS_WORD1 = 0x01000001u;
constexpr std::uint32_t HIVA_MATRICES_WORD1 = 0x01000002u;
constexpr std::uint32_t HIVA_MICRO_WORD0 = 0x00010101u;
constexpr std::uint32_t HIVA_MICRO_WORD1 = 0x01000002u;

// Bytes of one matrix record after the payload header: two reserved words, flag (bit 0 skip), id
// (-1 not drawn), world matrix, normal matrix.
constexpr std::uint32_t HIVA_MATRIX_RECORD_BYTES = 144;
// Micro ids the selector knows.
constexpr std::int32_t HIVA_MICRO_IDS = 18;

// Registry row (0x00150101, 0x01000001): rebuilt every frame.
int HiPlugVertexArray(HiGPlugBlock* plug, int code);
// Not in the registry: the vertex-array node calls it for static data; packet built once.
int HiPlugVertexArrayS(HiGPlugBlock* plug, int code);
// Registry row (0x00010101, 0x01000002): the micro program of vertex-array drawing.
int HiPlugVertexArrayMicro(HiGPlugBlock* plug, int code);

// --- Accessors -------------------------------------------------------------------------------------

// Payload of the plug's vertex-array data / matrix records, or null.
std::uint8_t* HiVA_GetArrays(HiGPlugBlock* plug);
std::uint8_t* HiVA_GetMatrices(HiGPlugBlock* plug);
// Item i after a 16-byte header (set i of the data payload, or array i of a group), each item being
// its 16-byte header and word 1 bytes; null when the header's count (word 3) does not reach i.
std::uint8_t* HiVA_GetArray(std::uint8_t* block, std::uint32_t i);
// Group j of a set.
std::uint8_t* HiVA_GetGroup(std::uint8_t* set, std::uint32_t j);
std::uint8_t* HiVA_GetMatrixRecord(std::uint8_t* data, std::uint32_t i);
// Element i of an array's positions, normals, texture coordinates and colours (16 bytes each).
float* HiVA_GetPosition(std::uint8_t* array, std::uint32_t i);
float* HiVA_GetNormal(std::uint8_t* array, std::uint32_t i);
float* HiVA_GetST(std::uint8_t* array, std::uint32_t i);
float* HiVA_GetColour(std::uint8_t* array, std::uint32_t i);
