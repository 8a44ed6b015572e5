#pragma once
// The vs.1.1 interpreter as the device's vertex-shader back end: CreateVertexShader builds a
// declaration and a translated program, a draw runs the vertices through it into clip space.
namespace d3d8shader {
class Backend;
}

namespace vs {

// The one back end of the process.
d3d8shader::Backend* VertexShaderBackend();

// Makes it the back end of every device (before the first CreateVertexShader).
void InstallVertexShaderBackend();

}  // namespace vs
