#pragma once
// Axis-aligned box tests of the collision code.
#include "Lib/Collision/CollisionResult.h"
#include "Lib/Collision/VectorHelpers.h"

// minimum <= p <= maximum on every axis.
bool Box_Contains(const CBox& box, const Vector4& p);
// False when both ends lie below the minimum on one axis (x, y, z), or both above the maximum on one
// axis (x, y, z); true otherwise.
bool Box_IntersectsSegment(const CBox& box, const CSegment& segment);
// As Box_IntersectsSegment with both ends grown by the radius.
bool Box_IntersectsSweptSphere(const CBox& box, const CSphere& sphere, const CSegmentPtrs& segment);
// As Box_IntersectsSegment for a segment given by two pointers.
bool Box_IntersectsSegmentPtrs(const CBox& box, const CSegmentPtrs& segment);
// On every axis the distance between the centres is at most the sum of the half sizes.
bool Box_IntersectsBox(const CBox& a, const CBox& b);
// out = the box around the eight corners of box transformed by the matrix (out may be box).
void Box_Transform(CBox& out, const CBox& box, const Matrix4& matrix);
