// The texture record's constructor and the accessors the GS memory manager and the drawing nodes use.
#include "Lib/Texture/TexRecord.h"

// Overwrites the whole record and frees nothing, so the image and GS blocks it still points to
// must have been released before the call.
void TexRecord_Init(TexRecord* record) {
  *record = TexRecord{};
  record->gsState = TEX_STATE_UNPLACED;
  TexRegPacket& regs = record->regs;
  // The 5 must match the number of pairs filled in below: GsPacket_FindReg takes its loop count
  // from this tag.
  regs.tag.lo = MakeGifTagLo(5, true, false, 0, GIF_PACKED, 1);
  regs.tag.regs = GIF_REG_AD;
  regs.tex1 = {kTexRecordTex1Initial, GS_TEX1_1};
  regs.tex0 = {kTexRecordTex0Initial, GS_TEX0_1};
  regs.clamp = {0, GS_CLAMP_1};
  regs.miptbp1 = {0, GS_MIPTBP1_1};
  regs.miptbp2 = {0, GS_MIPTBP2_1};
  // Points into this same record, so a record copied by value would still refer to the regs of its
  // source. TexRecord_FreeVram also takes a non-null tex0 as the sign that a descriptor has to be
  // released.
  record->tex0 = &regs.tex0.data;
}

void TexRecord_SetImage(TexRecord* record, void* data, int width, int height) {
  record->picture.data = data;
  record->picture.width = static_cast<std::uint16_t>(width);
  record->picture.height = static_cast<std::uint16_t>(height);
}

void TexRecord_SetClut(TexRecord* record, void* clut) { record->clut = clut; }
std::uint8_t TexRecord_IsQueued(const TexRecord* record) { return record->queued; }
void TexRecord_SetQueued(TexRecord* record, std::uint8_t queued) { record->queued = queued; }
TexRecord* TexRecord_GetNext(const TexRecord* record) { return record->next; }
void TexRecord_SetNext(TexRecord* record, TexRecord* next) { record->next = next; }
std::uint32_t TexRecord_GetState(const TexRecord* record) { return record->gsState; }

std::uint32_t TexRecord_SetState(TexRecord* record, std::uint32_t state) {
  record->gsState = state;
  return state;
}

TexRegPacket* TexRecord_GetRegPacket(TexRecord* record) { return &record->regs; }
TexUpload* TexRecord_GetImageUpload(TexRecord* record) { return &record->imageUpload; }
TexUpload* TexRecord_GetClutUpload(TexRecord* record) { return &record->clutUpload; }

GsTexDesc TexRecord_GetTexDesc(TexRecord* record) {
  return GsTexDesc{record->picture.data, static_cast<std::int16_t>(record->picture.width),
                   static_cast<std::int16_t>(record->picture.height), record->clut, record->tex0};
}

GsAdQuad* GsPacket_FindReg(GsAdPacket packet, int reg) {
  if (!packet.tag || !packet.pairs) return nullptr;
  // Only the low 15 bits are the loop count. Bit 15 is the end-of-packet flag, so a low half of
  // 0x8005 still means five pairs.
  std::uint32_t loops = static_cast<std::uint32_t>(packet.tag->lo) & 0x7FFF;
  for (std::uint32_t i = 0; i < loops; ++i) {
    // The register address is the byte after the value.
    if ((packet.pairs[i].reg & 0xFF) == static_cast<std::uint64_t>(reg & 0xFF)) return &packet.pairs[i];
  }
  return nullptr;
}

// The pairs are walked as an array from tex1 on, which works only while the five registers follow
// each other in TexRegPacket without gaps.
GsAdPacket TexRecord_GetGsPacket(TexRecord* record) {
  return GsAdPacket{&record->regs.tag, &record->regs.tex1};
}
