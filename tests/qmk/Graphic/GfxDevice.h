/*
 * Opens a Direct3D object and a 64 x 32 device for each test and releases them afterwards,
 * together with the textures made through the fixture. Log lines and message beeps are collected
 * on the side, and each take call hands over what has arrived since the one before. Tests make a
 * texture, let the code under test fill it, and read a level back as plain bytes or 32-bit words.
 */
#pragma once
// A windowed software device with a lockable back buffer for the graphics-layer tests.
#include <d3d8.h>
#include <d3d8seam.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "LogTail.h"
#include "ScratchHome.h"
#include "qmk/qmkBase/qmkDebug.h"

class GfxDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    d3d8seam::ResetAdapter();
    AppLogRestartForTest();
    g_hrDxFatal = S_OK;
    // The hook holds this fixture's address, so TearDown has to clear it before the object goes
    // away.
    win32::SetMessageBeepHookForTest([this](UINT type) { beeps.push_back(type); });
    d3d = Direct3DCreate8(D3D_SDK_VERSION);
    ASSERT_NE(d3d, nullptr);
    device = MakeDevice(64, 32, D3DFMT_X8R8G8B8);
    ASSERT_NE(device, nullptr);
  }
  // A further windowed device with a lockable back buffer of the given size and format.
  IDirect3DDevice8* MakeDevice(UINT width, UINT height, D3DFORMAT format) {
    D3DPRESENT_PARAMETERS pp{};
    pp.BackBufferWidth = width;
    pp.BackBufferHeight = height;
    pp.BackBufferFormat = format;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp.Windowed = TRUE;
    pp.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
    // Stays null if creation fails. The caller owns the result; TearDown releases only the one
    // stored in device.
    IDirect3DDevice8* made = nullptr;
    EXPECT_EQ(d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, reinterpret_cast<HWND>(0x1234), 0x44, &pp,
                                &made),
              D3D_OK);
    return made;
  }
  void TearDown() override {
    win32::SetMessageBeepHookForTest(nullptr);
    // Released in the reverse of the order of creation: textures, then the device, then the
    // Direct3D object.
    for (auto* t : textures) t->Release();
    if (device) device->Release();
    if (d3d) d3d->Release();
  }
  IDirect3DTexture8* Texture(UINT w, UINT h, D3DFORMAT f, UINT levels = 1) {
    IDirect3DTexture8* t = nullptr;
    EXPECT_EQ(device->CreateTexture(w, h, levels, 0, f, D3DPOOL_MANAGED, &t), D3D_OK);
    // The list keeps the reference, so a test must not release the texture itself.
    if (t) textures.push_back(t);
    return t;
  }
  // Level `level` as rows of bytes, `bpp` bytes per texel.
  static std::vector<std::uint8_t> Read(IDirect3DTexture8* t, UINT level, int bpp) {
    D3DSURFACE_DESC d;
    t->GetLevelDesc(level, &d);
    D3DLOCKED_RECT lr;
    std::vector<std::uint8_t> out;
    if (t->LockRect(level, &lr, nullptr, D3DLOCK_READONLY) != D3D_OK) return out;
    for (UINT y = 0; y < d.Height; ++y) {
      // Pitch may be larger than Width * bpp, so rows are copied one by one and the padding is
      // left out. A failed lock gives an empty vector.
      auto* row = static_cast<std::uint8_t*>(lr.pBits) + y * lr.Pitch;
      out.insert(out.end(), row, row + d.Width * bpp);
    }
    t->UnlockRect(level);
    return out;
  }
  // Joins four bytes with the lowest first: 01 02 03 04 gives 0x04030201. The index counts words,
  // and the top byte is widened before its shift so that values from 0x80 up do not overflow an
  // int.
  static std::uint32_t Word(const std::vector<std::uint8_t>& v, std::size_t i) {
    return v[i * 4] | (v[i * 4 + 1] << 8) | (v[i * 4 + 2] << 16) |
           (static_cast<std::uint32_t>(v[i * 4 + 3]) << 24);
  }

  // Application log lines since the last call.
  std::vector<std::string> TakeLog() { return log.Take(); }
  std::vector<UINT> TakeBeeps() { return std::exchange(beeps, {}); }

  ScratchHome home;
  // Must be declared after home, because members are initialised in that order and the path comes
  // from it.
  LogTail log{home.LogPath()};
  std::vector<UINT> beeps;
  IDirect3D8* d3d = nullptr;
  IDirect3DDevice8* device = nullptr;
  std::vector<IDirect3DTexture8*> textures;
};
