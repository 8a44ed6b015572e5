#pragma once
// Base matrices (item 0x00030101/2): one 160-byte record per hierarchy node, found by name, into
// which the hierarchy plug-in writes the node's world and normal matrices each frame and which the
// shape plug-in draws with. Shared by the shape and hierarchy plug-ins, which relocate it once.
#include <cstdint>

#include "Lib/HiG/HiBaseMatrixData.h"

// Relocates the base matrices once: every name and next link checked against the data block and
// made an address, and the head's byte 8 set to 2. Data that fail a check stay unrelocated (one log
// line; records not 160 bytes apart print "サイズ不一致"). Returns whether the data are relocated.
bool HiShape_RelocateBaseMatrices(void* payload);

// Record i of relocated base matrices (no check: i below the count).
HiPBaseMatrixRecord* HiPBaseMatrix_GetRecord(void* payload, std::uint32_t i);
