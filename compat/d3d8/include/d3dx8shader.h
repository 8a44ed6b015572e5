#pragma once
// The D3DX 8 shader assembler: vs.1.x text into the token stream that CreateVertexShader takes.
#include <d3dx8mesh.h>  // the D3DX result codes
#include <windows.h>

// A block of memory handed out by D3DX (code, constants or error text); freed by its last Release.
struct ID3DXBuffer : public IUnknown {
  virtual LPVOID GetBufferPointer() = 0;
  virtual DWORD GetBufferSize() = 0;

 protected:
  ~ID3DXBuffer() = default;
};
typedef ID3DXBuffer* LPD3DXBUFFER;

#define D3DXASM_DEBUG 1
#define D3DXASM_SKIPVALIDATION 2

// Assembles a vs.1.0/vs.1.1 text. On success *ppCompiledShader holds the tokens and *ppConstants
// (when asked for) the def constants as declaration tokens, or null when there are none. On a bad
// text the result is D3DXERR_INVALIDDATA and *ppCompilationErrors (when asked for) holds one line
// per error, "file(line): error: text", zero-terminated. Flags are accepted and ignored.
HRESULT D3DXAssembleShaderFromFileA(LPCSTR pSrcFile, DWORD Flags, LPD3DXBUFFER* ppConstants,
                                    LPD3DXBUFFER* ppCompiledShader, LPD3DXBUFFER* ppCompilationErrors);
HRESULT D3DXAssembleShader(LPCVOID pSrcData, UINT SrcDataLen, DWORD Flags, LPD3DXBUFFER* ppConstants,
                           LPD3DXBUFFER* ppCompiledShader, LPD3DXBUFFER* ppCompilationErrors);
#define D3DXAssembleShaderFromFile D3DXAssembleShaderFromFileA
