/*
 * Connects the vertex shader parser and executor to the d3d8shader backend interface. Creating a
 * shader parses its declaration and function tokens into one heap object, which the caller holds
 * as an opaque pointer until it is destroyed. Running a shader feeds the streams through an
 * executor in batches and copies the register arrays into one output record per vertex. Reasons
 * for failure go to the debugger output, and callers see only an error code or false.
 */
#include "vs/VsBackend.h"

#include <d3d8shader.h>
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "vs/VsDeclaration.h"
#include "vs/VsExecutor.h"
#include "vs/VsProgram.h"

namespace vs {

namespace {

struct ShaderObject {
  Declaration declaration;
  Program program;
};

// The interface has no room for a message, so this is the only place where the reason for a failed
// creation appears.
void Refuse(const char* what, const std::string& why) {
  OutputDebugStringA(("CreateVertexShader: " + std::string(what) + ": " + why + "\n").c_str());
}

class Backend final : public d3d8shader::Backend {
 public:
  void* Create(const DWORD* declaration, const DWORD* function, HRESULT* result) override {
    *result = D3DERR_INVALIDCALL;
    // The tokens carry no length: both are read up to their end tokens, as the runtime does.
    auto shader = std::make_unique<ShaderObject>();
    std::string error;
    if (!function) {
      Refuse("function", "fixed-function declarations are not supported");
      return nullptr;
    }
    if (!ParseDeclaration(declaration, SIZE_MAX, shader->declaration, &error)) {
      Refuse("declaration", error);
      return nullptr;
    }
    if (!TranslateShader(function, SIZE_MAX, shader->program, &error)) {
      Refuse("function", error);
      return nullptr;
    }
    // Constants of the declaration come first, so that the function's own def values win.
    std::vector<ConstantDef> defs;
    // ParseDeclaration yields one entry per register, so a block of several constants becomes
    // several defs here.
    for (const DeclConstant& c : shader->declaration.constants) {
      ConstantDef d{};
      d.reg = c.reg;
      std::copy(c.value, c.value + 4, d.value);
      defs.push_back(d);
    }
    // The executor applies defs in order and later ones overwrite earlier ones. If both the
    // declaration and the function set c5, the function's value is copied last and stays.
    shader->program.defs.insert(shader->program.defs.begin(), defs.begin(), defs.end());
    *result = D3D_OK;
    // Ownership passes to the caller, who gives the pointer back through Destroy.
    return shader.release();
  }

  void Destroy(void* program) override { delete static_cast<ShaderObject*>(program); }

  bool Run(void* program, const float (*constants)[4], const d3d8shader::Stream* streams, UINT streamCount,
           UINT first, UINT count, d3d8shader::ProcessedVertex* out) override {
    const auto* shader = static_cast<const ShaderObject*>(program);
    if (!shader || !out) return false;
    StreamSource sources[kMaxStreams];
    // Streams past kMaxStreams are ignored, which keeps the copy inside the array.
    for (UINT i = 0; i < streamCount && i < static_cast<UINT>(kMaxStreams); ++i)
      sources[i] = StreamSource{streams[i].data, streams[i].size, streams[i].stride};
    // Draws come from one thread at a time per device; each thread keeps its own registers.
    thread_local Executor executor;
    std::string error;
    if (!executor.Start(shader->program, shader->declaration, constants, sources, first, count, &error)) {
      OutputDebugStringA(("vertex shader: " + error + "\n").c_str());
      return false;
    }
    const float* pos[4];
    const float* diffuse[4];
    const float* specular[4];
    // Next() runs a batch and returns its size, and 0 ends the loop. Since o advances by n, out
    // must have room for count records. The register pointers are fetched after Next so that they
    // show the batch just run.
    for (d3d8shader::ProcessedVertex* o = out; const int n = executor.Next(); o += n) {
      for (int c = 0; c < 4; ++c) {
        pos[c] = executor.Output(kOutPos, c);
        diffuse[c] = executor.Output(kOutD0, c);
        specular[c] = executor.Output(kOutD1, c);
      }
      // Of the texture outputs only x and y of the first set are passed on, and of fog only its
      // first component.
      const float* u = executor.Output(kOutT0, 0);
      const float* v = executor.Output(kOutT0, 1);
      const float* fog = executor.Output(kOutFog, 0);
      for (int i = 0; i < n; ++i) {
        for (int c = 0; c < 4; ++c) {
          o[i].pos[c] = pos[c][i];
          o[i].diffuse[c] = diffuse[c][i];
          o[i].specular[c] = specular[c][i];
        }
        o[i].tex[0] = u[i];
        o[i].tex[1] = v[i];
        o[i].fog = fog[i];
      }
    }
    return true;
  }
};

}  // namespace

d3d8shader::Backend* VertexShaderBackend() {
  // A function-local static is built on first use and lives until the program ends, so the pointer
  // handed to SetBackend stays valid.
  static Backend backend;
  return &backend;
}

void InstallVertexShaderBackend() { d3d8shader::SetBackend(VertexShaderBackend()); }

}  // namespace vs
