#pragma once
// Texture residency: a texture record placed in the emulated GS memory, its block numbers written
// into its TEX0 register, its two transfer descriptors filled and its picture handed to the platform
// texture manager. Runs at a texture's first draw and again after every bulk free of GS memory.
#include <cstdint>

struct TexRecord;
struct HiDmaPacket;
struct Tim2PictureHeader;

// The image type of a TIM2 picture as a pixel storage mode; -1 for a type outside 1-5.
int TexRecord_PsmOfImageType(int imageType);
// The CLUT type byte as the CLUT's pixel storage mode.
int TexRecord_PsmOfClutType(int clutType);

// Places image and CLUT with unlocked blocks, hands the texture to the texture manager; state 8.
// A null record is ignored.
void TexRecord_Place(TexRecord* record);
// HIG_OK, HIG_NO_MEMORY (GS memory exhausted) or HIG_INVALID_DATA (no image data).
int TexRecord_PlaceImage(const Tim2PictureHeader* picture, TexRecord* record, int lock);
// HIG_OK or HIG_INVALID_DATA (CLUT of an image type without one).
int TexRecord_PlaceClut(const Tim2PictureHeader* picture, TexRecord* record, int lock);
// The per-draw step by residency state; called inside an open per-frame packet.
void TexRecord_MakeResident(TexRecord* record, HiDmaPacket* packet);
