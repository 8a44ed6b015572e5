#pragma once
// Angle helpers of the game cameras (radians).

// a brought into -pi..pi: a modulo 2 pi, then one turn added or removed.
float Camera_WrapAngle(float a);
// The turn from a to b: wrap(b) - wrap(a), brought into -pi..pi by one turn.
float Camera_AngleDiff(float a, float b);
