#pragma once
// Reads a whole file (through CFile, default back end) into a new heap block aligned for in-place
// use; null when the file does not open (nothing is then allocated). The caller frees the block
// with MemFree or operator delete.
void* LoadFile(const char* path);
