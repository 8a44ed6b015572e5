#pragma once
// Vector-unit array elements into VSVERTEX fields: colours (floats, alpha 0..128 = opaque) as
// Direct3D diffuse words, normals and texture coordinates.
#include <d3d8.h>

#include <cstdint>

#include "qmk/qmkVertex/VsVertex.h"

// Truncation toward zero, saturated at the 32-bit range (NaN gives 0), so damaged data cannot reach
// an undefined conversion.
std::int32_t TruncateToInt32(float f);

// Console alpha 0..128 to 0..255: MulDiv(a, 255, 128) below 128, else 255.
std::uint32_t VuScaleAlpha(std::int32_t a);

// r, g, b truncated with their low 8 bits kept; alpha scaled.
D3DCOLOR VuColorToDiffuse(const VuVector& color);
// Grey 0x808080 with the scaled alpha.
D3DCOLOR VuAlphaToDiffuse(std::int32_t alpha);

// Normal, diffuse and texture coordinate of v from the elements given; a field without its element
// keeps what v held (the draws leave such fields of m_VB as the previous draw wrote them).
void VuFillFields(VSVERTEX& v, const VuVector* normal, const VuVector* color, const VuVector* texCoord);
// Grey with the alpha of {u, v, -, alpha} and its u, v; without the element opaque grey and u, v
// kept. The normal is never written.
void VuFillAlphaFields(VSVERTEX& v, const VuVector* uvAlpha);

// The same, for vertex i of whole arrays (any may be null).
struct VuFill {
  const VuVector* pNormal;
  const VuVector* pTexCoord;
  const VuVector* pColor;
  void operator()(VSVERTEX& v, int i) const {
    VuFillFields(v, pNormal ? pNormal + i : nullptr, pColor ? pColor + i : nullptr,
                 pTexCoord ? pTexCoord + i : nullptr);
  }
};
struct VuAlphaFill {
  const VuVector* pUvAlpha;
  void operator()(VSVERTEX& v, int i) const { VuFillAlphaFields(v, pUvAlpha ? pUvAlpha + i : nullptr); }
};

// A model's vertex: the fields without an element are zero first, because the shaders read them and
// a model must not carry whatever the last draw left in the scratch area.
template <typename Fill>
struct VuZeroedFill {
  Fill fill;
  void operator()(VSVERTEX& v, int i) const {
    v.nx = v.ny = v.nz = 0.0f;
    v.diffuse = 0;
    v.u = v.v = 0.0f;
    fill(v, i);
  }
};
