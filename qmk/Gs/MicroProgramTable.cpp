/*
 * Holds the lookups from program id to program number and from number to the drawing setup that
 * replaces the program. The number indexes both the layout table and kPrograms, so their rows must
 * stay in step. Vu1Program checks the range for kPrograms; the layout table is a bare array whose
 * users must keep below 20.
 */
#include "qmk/Gs/MicroProgramTable.h"

// Indexed by id, not number: id 15 sends 0, while id 16 sends 16.
const MicroProgramEntry g_MicroProgramTable[MICRO_PROGRAM_IDS] = {
    {0, 0, "micro_base"},
    {0, 1, "micro_base"},
    {2, 0, "micro_vertexarray"},
    {0, 1, "micro_base"},
    {0, 1, "micro_base"},
    {0, 1, "micro_base"},
    {0, 1, "micro_base"},
    {0, 1, "micro_base"},
    {0, 1, "micro_base"},
    {9, 1, "micro_vu1SHADOW_VOLUME_BSCISSOR"},
    {10, 1, "micro_vu1FOG_UV_LIGHT_BSCISSOR2"},
    {11, 1, "micro_vu1FOG_UV_LIGHT_COLOR_BSCISSOR2"},
    {12, 1, "micro_vu1FOG_UV_COLOR_BSCISSOR2"},
    {13, 1, "micro_vu1FOG_UV_LIGHT_COLOR_BSCISSOR_NCULL"},
    {14, 1, "micro_vu1FOG_UV_DIR_SPECULAR_COLOR_BSCISSOR"},
    {0, 1, "micro_base"},
    {16, 1, "micro_vu1FOG_COLOR_BSCISSOR2"},
    {17, 1, "micro_vu1FOG_LIGHT_BSCISSOR2"},
};

const Vu1LayoutDescriptor g_Vu1LayoutTable[VU1_PROGRAM_NUMBERS] = {
    {4, 0, 2, 64.0f}, {4, 0, 2, 64.0f}, {4, 0, 2, 64.0f}, {3, 0, 1, 64.0f}, {4, 0, 2, 64.0f},
    {4, 0, 2, 64.0f}, {3, 0, 1, 64.0f}, {3, 0, 2, 64.0f}, {3, 0, 2, 64.0f}, {3, 0, 2, 64.0f},
    {3, 0, 2, 64.0f}, {4, 0, 2, 64.0f}, {3, 0, 1, 64.0f}, {4, 0, 2, 64.0f}, {4, 0, 2, 64.0f},
    {4, 0, 2, 64.0f}, {3, 0, 1, 64.0f}, {3, 0, 1, 64.0f}, {2, 0, 1, 64.0f}, {2, 0, 1, 64.0f},
};

namespace {

using S = Vu1ConstantSet;
using D = Vu1DescriptorSource;

// Numbers 1, 3-8 and 15 are never sent (the plug-in sends 0 for every "micro_base").
constexpr Vu1ProgramEntry kUnsent{S::Light, false, D::Unchanged, -1, -1, -1};

// The row position is the program number. Number 11 takes shader 6, or 7 with a screen offset, and
// the shadow rows 9, 18 and 19 take their descriptor from the block instead of the table.
const Vu1ProgramEntry kPrograms[VU1_PROGRAM_NUMBERS] = {
    {S::None, false, D::Table, 5, -1, 1},
    kUnsent,
    {S::Transform, false, D::Table, 15, -1, 0},
    kUnsent,
    kUnsent,
    kUnsent,
    kUnsent,
    kUnsent,
    kUnsent,
    {S::ShadowVolume, false, D::Block0x23, 14, -1, 0},
    {S::Light, false, D::Table, 12, 13, 0},
    {S::Light, false, D::Table, 6, 7, 0},
    {S::Colour, false, D::Table, 3, 4, 0},
    {S::Light, false, D::Table, 6, 7, 1},
    {S::Light, true, D::Table, 8, -1, 0},
    kUnsent,
    {S::Colour, false, D::Table, 1, 2, 0},
    {S::Light, false, D::Table, 11, -1, 0},
    {S::StaticShadow, false, D::Block0x23, 10, -1, 0},
    {S::DynamicShadow, false, D::Block0x23, 9, -1, 0},
};

}  // namespace

const Vu1ProgramEntry& Vu1Program(std::uint32_t number) {
  // The number is unsigned, so one comparison covers the range; 20 gives kUnsent, which leaves
  // descriptor, shader and cull unchanged.
  return number < VU1_PROGRAM_NUMBERS ? kPrograms[number] : kUnsent;
}
