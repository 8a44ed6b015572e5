#pragma once
// The packet rows the shadow object sends: GS registers, vector-unit uploads, and the calls of the
// shadow programs' packets, written into the current half of the per-frame packet buffer.
#include <cstdint>

#include "qmk/console/VuMath.h"

constexpr int kShadowSize = 128;

// TEST_1 with the cache kept right.
void ShadowRows_SetTest(std::uint64_t value);
// Rows unpacked to a vector-unit address.
void ShadowRows_Upload(std::uint32_t vuAddress, const void* rows, int count);
// The layout descriptor (stride, kind, layout, float) at address 0x23.
void ShadowRows_UploadDescriptor(std::uint32_t stride, std::uint32_t kind, std::uint32_t layout, float value);
// TEX0_1 of a texture record's register pair: width size/64, size field log2(size) on both axes, colour
// with alpha, modulate, palette loaded.
std::uint64_t ShadowRows_Tex0(std::uint64_t pair, int size);
// Whether the current half has room for `rows` more rows.
bool ShadowRows_Room(int rows);
// The row that calls a program packet (a ret tag loading the program).
void ShadowRows_CallProgram(const std::uint32_t* program);
// The six rows that load a matrix to address 0 and call a receiver packet.
void ShadowRows_CallWithMatrix(const std::uint32_t* packet, const Matrix4& matrix);
// The six rows that load a matrix to address 0 and send a record's packet data by reference.
void ShadowRows_RefWithMatrix(std::uint32_t address, std::uint32_t quadwords, const Matrix4& matrix);
// A sprite of colour 0 over a target of `size` texels, origin (0, -8) in target coordinates.
void ShadowRows_ClearTarget(int size);
// Points FRAME_1, SCISSOR_1 and XYOFFSET_1 at a texture-manager target; restores the drawing
// environment's.
struct ShadowSavedTarget {
  std::uint64_t xyoffset, scissor;
};
void ShadowRows_SelectTarget(std::uint64_t pair, std::uint32_t address, int size, ShadowSavedTarget* saved);
void ShadowRows_RestoreTarget(const ShadowSavedTarget& saved);

void Shadow_SetCamera(const Matrix4& m);
void Shadow_DrawFinished();
