#pragma once
// See-through objects: course objects whose box holds a camera's eye are drawn at a quarter alpha,
// so that trees and buildings around the camera do not fill the view.
#include "qmk/console/VuMath.h"

class ICameraRound;

// 0.25 when the box (two corners) contains the point, else 1.0.
float Camera_OccluderAlpha(const Vector4& min, const Vector4& max, const Vector4& point);
// Every object of the round's course by the point; nothing without a round.
void Camera_FadeOccluders(const Vector4& point, ICameraRound* round);
// Every object back to full alpha.
void Camera_ResetOccluders(ICameraRound* round);
