#pragma once
// Reads a whole file (through CFile, default back end) into a new heap block aligned for in-place
// use; null when the file does not open. The caller frees the block.
void* LoadFile(const char* path);
