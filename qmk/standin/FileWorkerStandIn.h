#pragma once
// STAND-IN for the file worker (qmk/FileWorker.h), which is being built elsewhere: start, stop and
// the frame loop's pacing signal, with no thread. Replace the include with "qmk/FileWorker.h" and
// delete this header and its source.
int FileWorkerStart();
void FileWorkerStop();
// The frame loop's half of the handshake: lets a busy worker move its next piece.
void FileWorkerFramePass();
