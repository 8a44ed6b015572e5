#pragma once
// Node queries of the hierarchy plug-in that the other plug-ins use.
struct HiGPlugBlock;

// The node record of the hierarchy plug whose name equals `name`, or null.
void* HiPlugHrchy_FindNode(HiGPlugBlock* plug, const char* name);
