// The demo folder's vertex shaders, put together from the steps they share: the clip-space
// position (with the screen offset or the shadows' depth bias), the fog, the texture coordinate
// (plain or through the texture matrix) and the colour (the vertex colour, lit or not, a grey of
// full intensity, or the shadow colour).
#include "VertexShaders.h"

#include <vector>

namespace demo {

namespace {

// Offset and DepthBias both alter the clip position before it reaches oPos; Plain passes the
// transformed position on unchanged.
enum Position { Plain, Offset, DepthBias };
enum Uv { NoUv, UvCopy, UvMatrix };
enum Colour { Grey, Vertex, VertexLit, GreyLit, VertexLitSpecular, ShadowColour, ShadowVolumeColour };

struct Recipe {
  const char* path;
  // Goes only into the comment line that heads the shader text.
  const char* role;
  Position position;
  bool fog;
  Uv uv;
  Colour colour;
};

// Colours reach the texture stage doubled, so 0.5 is full intensity (128 on the console's scale),
// and the shadows' strength is given on that scale.
const char kDefs[] =
    "def c90, 0.5, 0.5, 0.5, 1.0           ; full intensity\n"
    "def c91, 0.0078125, 0.0, 0.0, 0.0     ; 1 / 128: the console's alpha scale\n";

// Leaves the summed light in r3, which the lit colour cases read next. Setting r2.w to 1 lets each
// dp4 add the ambient term held in the w of c2-c4: with cosines (1, 0, 0), red is c2.x + c2.w.
const char kLights[] =
    "; light: ambient plus each light's colour by the cosine towards it (never below 0)\n"
    "dp3 r2.x, v3, c9\n"
    "dp3 r2.y, v3, c10\n"
    "dp3 r2.z, v3, c11\n"
    "max r2.xyz, r2, c0\n"
    "mov r2.w, c0.w\n"
    "dp4 r3.x, r2, c2\n"
    "dp4 r3.y, r2, c3\n"
    "dp4 r3.z, r2, c4\n";

// The light set's alpha (its ambient row's) scales a lit vertex's: a light set at a lower alpha draws
// its models see-through.
const char kLitAlpha[] = "mul oD0.w, v5.w, c12.w                ; by the light set's alpha\n";
// Reads the normal and leaves the highlight in r6, without touching the r3 of kLights. The max
// must come before the squarings, since an even power would turn a negative cosine into a
// highlight. Three squarings give the 8th power, so 0.9 falls to about 0.43. A zero r5.w keeps the
// ambient colour out, and c90 halves the result for the doubling texture stage.
const char kSpecular[] =
    "; highlight: the eye direction mirrored about the normal, towards each light, to the 8th power\n"
    "dp3 r4.w, v3, c16\n"
    "add r4.w, r4.w, r4.w\n"
    "mad r4.xyz, v3, r4.w, -c16\n"
    "mul r5.xyz, c17, r4.x\n"
    "mad r5.xyz, c18, r4.y, r5\n"
    "mad r5.xyz, c19, r4.z, r5\n"
    "max r5.xyz, r5, c0\n"
    "mul r5.xyz, r5, r5\n"
    "mul r5.xyz, r5, r5\n"
    "mul r5.xyz, r5, r5\n"
    "mov r5.w, c0.x\n"
    "dp4 r6.x, r5, c2\n"
    "dp4 r6.y, r5, c3\n"
    "dp4 r6.z, r5, c4\n"
    "mul r6.xyz, r6, c90\n";

// Appends the steps in a fixed order: the version line has to precede the def lines, and r0 must
// keep its w until the fog step has read it.
std::string Build(const Recipe& r) {
  std::string t = "; ";
  t += r.path;
  t += ": ";
  t += r.role;
  t += "\nvs.1.1\n";
  t += kDefs;
  t += "m4x4 r0, v0, c5                       ; clip-space position\n";
  // Scaling by w cancels the later perspective divide, so the shift is the same at every depth:
  // with w 10 and an offset of 0.1, x grows by 1, which is 0.1 after the divide.
  if (r.position == Offset) t += "mad r0.xy, c13, r0.w, r0              ; moved by the screen offset\n";
  if (r.position == DepthBias)
    t += "mad r0.z, c13.z, r0.w, r0.z           ; pulled towards the eye, in front of its ground\n";
  t += "mov oPos, r0\n";
  if (r.fog) {
    // With near 1 and far 101, a vertex at w 51 gives (101 - 51) / 100 = 0.5.
    t += "add r1.x, c1.y, -r0.w                 ; fog: 1 at the near plane, 0 at the far plane\n";
    t += "mul oFog.x, r1.x, c1.z\n";
  }
  if (r.uv == UvCopy) t += "mov oT0.xy, v7\n";
  if (r.uv == UvMatrix) {
    t += "dp4 oT0.x, v7, c14                    ; texture coordinate through the texture matrix\n";
    t += "dp4 oT0.y, v7, c15\n";
  }
  switch (r.colour) {
    case Grey:
      t += "mov oD0, c90\n";
      break;
    case Vertex:
      t += "mov oD0, v5\n";
      break;
    case VertexLit:
      t += kLights;
      t += "mul oD0.xyz, v5, r3\n";
      t += kLitAlpha;
      break;
    case GreyLit:
      t += kLights;
      // The vertex colour and its alpha take no part here; light of 1.0 becomes 0.5, which is full
      // intensity.
      t += "mul oD0.xyz, r3, c90\nmov oD0.w, c12.w                     ; full, by the light set's alpha\n";
      break;
    case VertexLitSpecular:
      t += kLights;
      t += kSpecular;
      // The highlight is added after the vertex colour has been multiplied in, so a dark vertex
      // still shows it.
      t += "mad oD0.xyz, v5, r3, r6\n";
      t += kLitAlpha;
      break;
    case ShadowColour:
      t += "mov oD0.xyz, c12                      ; the shadow colour\n";
      // Two multiplications, because a vs.1.1 instruction can read only one constant register. r1
      // is free again once the fog is written. A vertex alpha of 1 with strength 64 gives 64 / 128
      // = 0.5.
      t += "mul r1.w, v5.w, c12.w                 ; its strength on the console's alpha scale\n";
      t += "mul oD0.w, r1.w, c91.x\n";
      break;
    case ShadowVolumeColour:
      t += "mov oD0, c12\n";
      break;
  }
  return t;
}

// The order is that of the vertex manager's table, so a row must not move. Keep the number of rows
// equal to kVertexShaderCount: a missing row would compile but leave a null path for Build.
const Recipe kRecipes[kVertexShaderCount] = {
    {"vsh/base.vsh", "fogged and textured, full intensity", Plain, true, UvCopy, Grey},
    {"vsh/base_diffuse.vsh", "fogged, vertex colours", Plain, true, UvCopy, Vertex},
    {"vsh/base_diffuse_offset.vsh", "fogged, vertex colours, screen offset", Offset, true, UvCopy, Vertex},
    {"vsh/base_diffuse_anim.vsh", "fogged, vertex colours, texture matrix", Plain, true, UvMatrix, Vertex},
    {"vsh/base_diffuse_anim_offset.vsh", "fogged, vertex colours, texture matrix, screen offset", Offset,
     true, UvMatrix, Vertex},
    {"vsh/base_diffuse_light.vsh", "fogged, lit vertex colours", Plain, true, UvCopy, VertexLit},
    {"vsh/base_diffuse_light_anim.vsh", "fogged, lit vertex colours, texture matrix", Plain, true, UvMatrix,
     VertexLit},
    {"vsh/base_diffuse_light_anim_offset.vsh", "fogged, lit vertex colours, texture matrix, screen offset",
     Offset, true, UvMatrix, VertexLit},
    {"vsh/base_diffuse_light_anim_specular.vsh", "fogged, lit vertex colours with highlights, texture matrix",
     Plain, true, UvMatrix, VertexLitSpecular},
    {"vsh/base_diffuse_shadow_dynamic.vsh", "fogged shadow of a moving object (projected coordinates)",
     DepthBias, true, UvCopy, ShadowColour},
    {"vsh/base_diffuse_shadow_static.vsh", "fogged shadow on the course (shadow texture)", DepthBias, true,
     UvCopy, ShadowColour},
    {"vsh/base_light.vsh", "fogged and lit, full intensity", Plain, true, UvCopy, GreyLit},
    {"vsh/base_light_anim.vsh", "fogged and lit, texture matrix", Plain, true, UvMatrix, GreyLit},
    {"vsh/base_light_anim_offset.vsh", "fogged and lit, texture matrix, screen offset", Offset, true,
     UvMatrix, GreyLit},
    {"vsh/base_shadow.vsh", "shadow caster into the shadow's frame, flat colour", Plain, false, NoUv,
     ShadowVolumeColour},
    {"vsh/diffuse.vsh", "vertex arrays: vertex colours, no fog", Plain, false, UvCopy, Vertex},
    {"vsh/diffuse_offset.vsh", "vertex arrays: vertex colours, no fog, screen offset", Offset, false, UvCopy,
     Vertex},
};

}  // namespace

// Built on the first call and never changed afterwards, so the pointer stays valid between calls.
// The array has no end marker; callers count with kVertexShaderCount.
const VertexShaderFile* VertexShaderFiles() {
  static const std::vector<VertexShaderFile> files = [] {
    std::vector<VertexShaderFile> out;
    for (const Recipe& r : kRecipes) out.push_back({r.path, Build(r)});
    return out;
  }();
  return files.data();
}

}  // namespace demo
