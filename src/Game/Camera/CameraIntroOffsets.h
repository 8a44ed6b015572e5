#pragma once
// Where the fly-over of each stock hole centres: the move of the midpoint between tee and cup, in
// whole metres, by course id (0-7) and hole (0-17).

// false (and no move) for a course or hole outside the table.
bool CameraIntroOffset(int course, int hole, float* dx, float* dz);
