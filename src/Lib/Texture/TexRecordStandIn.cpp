/*
 * Plain reads and writes of the upload-list fields; keeping flag and link in step is the caller's
 * job.
 */
#include "Lib/Texture/TexRecordStandIn.h"

std::uint8_t TexRecord_IsQueued(const TexRecord* record) { return record->queued; }
void TexRecord_SetQueued(TexRecord* record, std::uint8_t queued) { record->queued = queued; }
TexRecord* TexRecord_GetNext(const TexRecord* record) { return record->next; }
void TexRecord_SetNext(TexRecord* record, TexRecord* next) { record->next = next; }
