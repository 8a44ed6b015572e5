#pragma once
// Small accessors into plug data that all plug-ins share: the payload of a plug's data item, and
// records, rows and chains inside a payload (a row is 16 bytes).
#include <cstdint>

struct HiGPlugBlock;

// Payload of the micro (0x00010101/1) or animation (0x00050101/1) item of the plug, or null.
void* HiPlugMicro_GetData(HiGPlugBlock* plug);
void* HiPlugAnime_GetData(HiGPlugBlock* plug);

// Record i of the chain that starts one row into the payload, each record's fifth word addressing
// the next; a null record or a next word of -1 before record i prints a message and gives null.
void* HiPShape_GetDataHead(void* data, int i);
// The same chain, stepping by the byte size in each record's third word.
void* HiPShape_GetDataHeadBySize(void* data, int i);
// Record i of the chain that starts eight rows in, stepping by the byte size in its second word.
void* HiPShape_GetGeometryBySize(void* data, int i);
// Record i of the chain that starts eight rows in, linked by each record's third word (null ends).
void* HiPShape_GetMaterial(void* data, int i);

// Entry i of a record's pointer array: the record's first word is the count, the 32-bit addresses
// follow it. An index not below the count (or negative) prints "index over" and gives null.
void* HiPShape_GetIndexed(void* record, int i);

// The 112-byte hierarchy node record i, one row into the payload.
void* HiPHrchy_GetNode(void* data, int i);
// Row i + 1 of the payload.
void* HiPData_GetRow(void* data, int i);
// Record i of the run that starts one row in; each record is ((first word & 0x7FFF) + 1) rows long.
void* HiPData_GetVarRecord(void* data, int i);
// The 32-byte record (third word of the payload + 2 * i) one row in.
void* HiPData_GetPairRecord(void* data, int i);

// The 32-byte animation track i.
void* HiPlugAnime_GetTrack(void* data, int i);
// A segment i with keys[i] <= frame <= keys[i + 1] among n ascending keys: segment 0 when it
// qualifies, else a bisection. -1 when no segment qualifies (fewer than two keys, a frame outside
// the keys, or keys out of order), so damaged keys can neither be read past nor loop.
int HiPlugAnime_FindKey(int n, const std::uint16_t* keys, int frame);
