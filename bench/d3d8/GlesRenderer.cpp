// The scenes drawn through EGL (surfaceless) and OpenGL ES 2 into a framebuffer object. The shader
// does what our fixed stage does: colour = min(2 * texel * diffuse, 1), alpha = texel * diffuse,
// vertex fog, alpha test >= 2/255; pixel centres and 1/w are mapped so the same vertices land on
// the same pixels.
#include "GlesRenderer.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace peer {
namespace {

// Draws the peer scenes with OpenGL ES 2 and reads the picture back in the word layout the
// Direct3D side uses. Open sets the driver's environment, then Init builds the context, program,
// texture and framebuffer in that order, since each step needs the one before. Whatever stays the
// same between passes is set once in Init, and Draw changes only the per-pass state. Both rely on
// the context, program, framebuffer and scene texture staying current. Pixels reads that same
// framebuffer, so it returns the result of the last Draw.
const char* kVertexShader = R"(
attribute vec4 aPos;
attribute vec4 aColor;
attribute vec2 aTex;
uniform vec2 uScale;
varying vec4 vColor;
varying vec2 vTex;
void main() {
  float w = 1.0 / aPos.w;
  vec2 ndc = vec2((aPos.x + 0.5) * uScale.x - 1.0, 1.0 - (aPos.y + 0.5) * uScale.y);
  gl_Position = vec4(ndc * w, (aPos.z * 2.0 - 1.0) * w, w);
  vColor = aColor.bgra;
  vTex = aTex;
}
)";

// The clamp comes before blending, as in the fixed stage: a texel of 200 with diffuse 128 gives 2
// * 200 * 128 / 255, about 201, while larger products stop at 255. The alpha test uses the product
// of both alphas, not the texel's alone.
const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D uTexture;
uniform vec3 uFogColor;
uniform float uFog;
uniform float uAlphaRef;
varying vec4 vColor;
varying vec2 vTex;
void main() {
  vec4 t = texture2D(uTexture, vTex);
  vec4 c = vec4(min(2.0 * t.rgb * vColor.rgb, 1.0), t.a * vColor.a);
  if (c.a < uAlphaRef) discard;
  c.rgb = mix(uFogColor, c.rgb, uFog);
  gl_FragColor = c;
}
)";

// Returns the shader even when it fails to compile; the failure shows only as text in *error,
// which is left untouched on success.
GLuint Compile(GLenum type, const char* source, std::string* error) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[512] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    *error = std::string("shader: ") + log;
  }
  return s;
}

}  // namespace

// The handles start at values meaning "not created", so the destructor can run after Init has
// stopped partway.
struct GlesRenderer::Impl {
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLContext context = EGL_NO_CONTEXT;
  GLuint program = 0, texture = 0, colour = 0, depth = 0, fbo = 0;
  GLint aPos = -1, aColor = -1, aTex = -1, uFog = -1, uAlphaRef = -1;
};

// On failure returns null with the reason in *error, and the half-built renderer cleans up after
// itself. *error must be empty on entry, because Init takes any text in it after compiling as a
// shader error.
std::unique_ptr<GlesRenderer> GlesRenderer::Open(int threads, std::string* error) {
  // Only the software rasterizer is compared, whatever hardware the machine has.
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  setenv("GALLIUM_DRIVER", "llvmpipe", 1);
  // The driver reads this when its screen is created, so it has to be set before Init opens the
  // display.
  setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 1);
  std::unique_ptr<GlesRenderer> r(new GlesRenderer);
  r->impl_ = std::make_unique<Impl>();
  if (!r->Init(error)) return nullptr;
  return r;
}

bool GlesRenderer::Init(std::string* error) {
  Impl& m = *impl_;
  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  // The surfaceless platform needs no window system; the default display is the fallback when the
  // extension is missing or gives nothing.
  if (getPlatformDisplay)
    m.display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (m.display == EGL_NO_DISPLAY) m.display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
  if (m.display == EGL_NO_DISPLAY || !eglInitialize(m.display, nullptr, nullptr)) {
    *error = "no EGL display";
    return false;
  }
  const EGLint attrs[] = {EGL_SURFACE_TYPE,
                          EGL_PBUFFER_BIT,
                          EGL_RENDERABLE_TYPE,
                          EGL_OPENGL_ES2_BIT,
                          EGL_RED_SIZE,
                          8,
                          EGL_GREEN_SIZE,
                          8,
                          EGL_BLUE_SIZE,
                          8,
                          EGL_NONE};
  EGLConfig config;
  EGLint count = 0;
  if (!eglChooseConfig(m.display, attrs, &config, 1, &count) || count < 1) {
    *error = "no OpenGL ES 2 configuration";
    return false;
  }
  eglBindAPI(EGL_OPENGL_ES_API);
  const EGLint ctxAttrs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
  m.context = eglCreateContext(m.display, config, EGL_NO_CONTEXT, ctxAttrs);
  if (m.context == EGL_NO_CONTEXT || !eglMakeCurrent(m.display, EGL_NO_SURFACE, EGL_NO_SURFACE, m.context)) {
    *error = "no surfaceless OpenGL ES 2 context";
    return false;
  }
  const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  renderer_ = name ? name : "";
  // The environment variables are only a request, so the driver's name decides whether the
  // comparison goes ahead.
  if (renderer_.find("llvmpipe") == std::string::npos) {
    *error = "the software rasterizer is not the driver: " + renderer_;
    return false;
  }

  GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader, error);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader, error);
  if (!error->empty()) return false;
  m.program = glCreateProgram();
  glAttachShader(m.program, vs);
  glAttachShader(m.program, fs);
  glLinkProgram(m.program);
  GLint linked = 0;
  glGetProgramiv(m.program, GL_LINK_STATUS, &linked);
  if (!linked) {
    *error = "program does not link";
    return false;
  }
  glUseProgram(m.program);
  m.aPos = glGetAttribLocation(m.program, "aPos");
  m.aColor = glGetAttribLocation(m.program, "aColor");
  m.aTex = glGetAttribLocation(m.program, "aTex");
  m.uFog = glGetUniformLocation(m.program, "uFog");
  m.uAlphaRef = glGetUniformLocation(m.program, "uAlphaRef");
  glUniform2f(glGetUniformLocation(m.program, "uScale"), 2.0f / kWidth, 2.0f / kHeight);
  glUniform3f(glGetUniformLocation(m.program, "uFogColor"), 0x40 / 255.0f, 0x60 / 255.0f, 0xA0 / 255.0f);
  glUniform1i(glGetUniformLocation(m.program, "uTexture"), 0);

  // The texture, its A8R8G8B8 words turned into RGBA bytes.
  const auto texels = Texels();
  // Splitting the words by shifts gives the byte order GL_RGBA expects: 0x06030508 becomes 03 05
  // 08 06.
  std::vector<std::uint8_t> rgba(texels.size() * 4);
  for (std::size_t i = 0; i < texels.size(); ++i) {
    const std::uint32_t t = texels[i];
    rgba[4 * i] = static_cast<std::uint8_t>(t >> 16);
    rgba[4 * i + 1] = static_cast<std::uint8_t>(t >> 8);
    rgba[4 * i + 2] = static_cast<std::uint8_t>(t);
    rgba[4 * i + 3] = static_cast<std::uint8_t>(t >> 24);
  }
  glGenTextures(1, &m.texture);
  glBindTexture(GL_TEXTURE_2D, m.texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kTexSize, kTexSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);

  // The off-screen target: RGBA colour and 16-bit depth.
  glGenTextures(1, &m.colour);
  glBindTexture(GL_TEXTURE_2D, m.colour);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kWidth, kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glGenRenderbuffers(1, &m.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, m.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, kWidth, kHeight);
  glGenFramebuffers(1, &m.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, m.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m.colour, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m.depth);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    *error = "framebuffer incomplete";
    return false;
  }
  // The colour target was the last texture bound. Draw sets filters on whatever is bound, and
  // sampling the target while drawing into it would be undefined, so the scene texture goes back
  // here and stays bound.
  glBindTexture(GL_TEXTURE_2D, m.texture);
  glViewport(0, 0, kWidth, kHeight);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  glClearColor(0, 0, 0, 1);
  glClearDepthf(1.0f);
  glEnableVertexAttribArray(static_cast<GLuint>(m.aPos));
  glEnableVertexAttribArray(static_cast<GLuint>(m.aColor));
  glEnableVertexAttribArray(static_cast<GLuint>(m.aTex));
  return true;
}

// The GL objects are deleted while their context is still current; only then is the context
// released and destroyed.
GlesRenderer::~GlesRenderer() {
  if (!impl_) return;
  Impl& m = *impl_;
  if (m.context != EGL_NO_CONTEXT) {
    glDeleteFramebuffers(1, &m.fbo);
    glDeleteRenderbuffers(1, &m.depth);
    glDeleteTextures(1, &m.colour);
    glDeleteTextures(1, &m.texture);
    glDeleteProgram(m.program);
    eglMakeCurrent(m.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(m.display, m.context);
  }
  // Ends the driver's screen, so the next display starts with its own thread count.
  if (m.display != EGL_NO_DISPLAY) eglTerminate(m.display);
  eglReleaseThread();
}

void GlesRenderer::Draw(const Scene& scene) {
  Impl& m = *impl_;
  for (const Pass& p : scene.passes) {
    if (p.clear) {
      // glClear obeys the depth mask, and a pass without depth leaves it off, so without this line
      // the depth buffer would keep its old values.
      glDepthMask(GL_TRUE);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      continue;
    }
    if (p.blend)
      glEnable(GL_BLEND);
    else
      glDisable(GL_BLEND);
    if (p.depth)
      glEnable(GL_DEPTH_TEST);
    else
      glDisable(GL_DEPTH_TEST);
    glDepthMask(p.depth ? GL_TRUE : GL_FALSE);
    // The reference sits slightly under 2/255 so that an alpha of exactly 2 passes despite
    // rounding. Alpha is never negative, so -1 turns the test off.
    glUniform1f(m.uAlphaRef, p.alphaTest ? 2.0f / 255.0f - 1e-4f : -1.0f);
    glUniform1f(m.uFog, 1.0f);
    const GLint filter = p.linear ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // No vertex buffer is bound, so these are plain pointers into the pass's own triangles, read
    // during the draw calls.
    const Vertex* v = p.tris.data();
    glVertexAttribPointer(static_cast<GLuint>(m.aPos), 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), &v->x);
    glVertexAttribPointer(static_cast<GLuint>(m.aColor), 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          &v->diffuse);
    glVertexAttribPointer(static_cast<GLuint>(m.aTex), 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), &v->u);
    const int total = static_cast<int>(p.tris.size() / 3);
    // Zero or less means one draw for the whole pass. With 1,200 triangles and a step of 500 the
    // draws hold 500, 500 and 200. An empty pass gives a step of 0, but the loop then never
    // starts.
    const int step = p.trisPerDraw > 0 ? p.trisPerDraw : total;
    for (int first = 0; first < total; first += step)
      glDrawArrays(GL_TRIANGLES, first * 3, std::min(step, total - first) * 3);
  }
  glFinish();
}

// The top byte of each word stays 0, matching what OurRenderer::Pixels returns, so the two
// pictures can be compared word by word.
std::vector<std::uint32_t> GlesRenderer::Pixels() {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kWidth) * kHeight * 4);
  glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  std::vector<std::uint32_t> out(static_cast<std::size_t>(kWidth) * kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      // OpenGL's rows run bottom-up.
      const std::uint8_t* p = &rgba[(static_cast<std::size_t>(kHeight - 1 - y) * kWidth + x) * 4];
      out[static_cast<std::size_t>(y) * kWidth + x] =
          static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2];
    }
  return out;
}

}  // namespace peer
