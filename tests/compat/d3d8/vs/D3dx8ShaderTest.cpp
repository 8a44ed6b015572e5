// D3DX assembly entry points: buffers handed out, error text, files and their look-up.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "d3dx8shader.h"
#include "fixtures/VshFile.h"

namespace {

// Assembles short vs.1.1 shaders through the D3DX calls, from memory and from files, and checks
// the result codes, the buffers handed back and the exact error text. The fixture makes a scratch
// folder before a test body runs and deletes it afterwards; the file tests write their .vsh files
// there. Buffers come back holding one reference, which the test releases once it has compared
// their contents. Error buffers go through a helper that turns them into strings.
class D3dx8ShaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep test programs running at the same time, and tests of
    // one program, out of each other's files.
    folder = std::filesystem::temp_directory_path() /
             ("vs_d3dx_" + std::to_string(::getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::filesystem::path folder;
};

// Reads up to the first zero byte, so the buffer must be terminated; a null buffer gives an empty
// string.
std::string Text(LPD3DXBUFFER b) {
  return b ? std::string(static_cast<const char*>(b->GetBufferPointer())) : std::string();
}

TEST_F(D3dx8ShaderTest, AssemblesFromMemory) {
  const char source[] = "vs.1.1\nm4x4 oPos, v0, c4\n";
  LPD3DXBUFFER code = nullptr, errors = nullptr, constants = nullptr;
  // The length passed leaves out the literal's closing zero, so the assembler has to stop by
  // count.
  ASSERT_EQ(D3DXAssembleShader(source, sizeof source - 1, 0, &constants, &code, &errors), S_OK);
  ASSERT_NE(code, nullptr);
  EXPECT_EQ(errors, nullptr);
  EXPECT_EQ(constants, nullptr);  // no def
  // Six tokens: version, opcode, three parameters and the end token.
  ASSERT_EQ(code->GetBufferSize(), 6 * sizeof(DWORD));
  const DWORD* t = static_cast<const DWORD*>(code->GetBufferPointer());
  EXPECT_EQ(t[0], 0xFFFE0101u);
  EXPECT_EQ(t[1], 20u);
  EXPECT_EQ(t[5], 0x0000FFFFu);
  // The count goes 1, 2, 1, then 2 through QueryInterface and back to 1. The refused query must
  // leave it alone, so the last Release reaches 0.
  EXPECT_EQ(code->AddRef(), 2u);
  EXPECT_EQ(code->Release(), 1u);
  void* unknown = nullptr;
  ASSERT_EQ(code->QueryInterface(IID_IUnknown, &unknown), S_OK);
  EXPECT_EQ(unknown, static_cast<IUnknown*>(code));
  EXPECT_EQ(code->Release(), 1u);
  const IID other{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
  // A refused query must also null the output, which still holds the pointer from the query
  // before.
  EXPECT_EQ(code->QueryInterface(other, &unknown), E_NOINTERFACE);
  EXPECT_EQ(unknown, nullptr);
  EXPECT_EQ(code->Release(), 0u);
}

TEST_F(D3dx8ShaderTest, DefConstantsComeBackAsDeclaration) {
  const char source[] = "vs.1.1\ndef c2, 1, 1, 1, 1\nmov oPos, c2\n";
  LPD3DXBUFFER code = nullptr, constants = nullptr;
  ASSERT_EQ(D3DXAssembleShader(source, sizeof source - 1, 0, &constants, &code, nullptr), S_OK);
  ASSERT_NE(constants, nullptr);
  // One header token and the four floats of c2.
  ASSERT_EQ(constants->GetBufferSize(), 5 * sizeof(DWORD));
  EXPECT_EQ(static_cast<const DWORD*>(constants->GetBufferPointer())[0], 0x82000002u);
  constants->Release();
  code->Release();
}

TEST_F(D3dx8ShaderTest, BadTextGivesErrorBufferAndNoCode) {
  const char source[] = "vs.1.1\nmov r0, v0\nmov r0, q9\n";
  // Starts as a bogus non-null pointer, so finding null afterwards proves that the failing call
  // wrote it.
  LPD3DXBUFFER code = reinterpret_cast<LPD3DXBUFFER>(1), errors = nullptr;
  EXPECT_EQ(D3DXAssembleShader(source, sizeof source - 1, 0, nullptr, &code, &errors), D3DXERR_INVALIDDATA);
  EXPECT_EQ(code, nullptr);
  ASSERT_NE(errors, nullptr);
  EXPECT_EQ(Text(errors), "line 3: error: unknown register 'q9'\n");
  // The buffer's size counts the closing zero as well as the text.
  EXPECT_EQ(errors->GetBufferSize(), Text(errors).size() + 1);
  errors->Release();
  // Without an error buffer the result alone tells.
  EXPECT_EQ(D3DXAssembleShader(source, sizeof source - 1, 0, nullptr, &code, nullptr), D3DXERR_INVALIDDATA);
  EXPECT_EQ(D3DXAssembleShader(nullptr, 4, 0, nullptr, &code, nullptr), E_INVALIDARG);
}

TEST_F(D3dx8ShaderTest, AssemblesFromFileNamingItInErrors) {
  const auto good = fixtures::WriteVshFile(folder, "vsh/base.vsh", fixtures::VshText({"m4x4 oPos, v0, c4"}));
  LPD3DXBUFFER code = nullptr, errors = nullptr;
  ASSERT_EQ(D3DXAssembleShaderFromFile(good.c_str(), 0, nullptr, &code, &errors), S_OK);
  ASSERT_NE(code, nullptr);
  EXPECT_EQ(code->GetBufferSize(), 6 * sizeof(DWORD));
  code->Release();

  const auto bad =
      fixtures::WriteVshFile(folder, "vsh/bad.vsh", fixtures::VshText({"mov oPos, v0", "dp3 r0, r1"}));
  EXPECT_EQ(D3DXAssembleShaderFromFileA(bad.c_str(), 0, nullptr, &code, &errors), D3DXERR_INVALIDDATA);
  ASSERT_NE(errors, nullptr);
  EXPECT_EQ(Text(errors), bad.string() + "(3): error: dp3 takes 3 operands, 2 given\n");
  errors->Release();
}

TEST_F(D3dx8ShaderTest, FileNameIsMatchedWithoutRegardToCase) {
  fixtures::WriteVshFile(folder, "VSH/Base_Diffuse.VSH", fixtures::VshText({"mov oPos, v0"}));
  // Asks with other letter case and a backslash, which is an ordinary file name character on POSIX
  // systems, so the look-up has to translate the separator as well as ignore case.
  const std::string asked = (folder / "vsh\\base_diffuse.vsh").string();
  LPD3DXBUFFER code = nullptr;
  ASSERT_EQ(D3DXAssembleShaderFromFileA(asked.c_str(), 0, nullptr, &code, nullptr), S_OK);
  code->Release();
}

TEST_F(D3dx8ShaderTest, MissingFileFails) {
  const std::string missing = (folder / "vsh/none.vsh").string();
  LPD3DXBUFFER code = nullptr, errors = nullptr;
  EXPECT_EQ(D3DXAssembleShaderFromFileA(missing.c_str(), 0, nullptr, &code, &errors), E_FAIL);
  EXPECT_EQ(code, nullptr);
  // A file that cannot be opened still yields an error buffer, with the path but no line number.
  ASSERT_NE(errors, nullptr);
  EXPECT_EQ(Text(errors), missing + ": error: cannot open file\n");
  errors->Release();
  EXPECT_EQ(D3DXAssembleShaderFromFileA(nullptr, 0, nullptr, &code, nullptr), E_INVALIDARG);
}

}  // namespace
