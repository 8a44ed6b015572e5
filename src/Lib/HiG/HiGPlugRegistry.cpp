// The plug registry: type words of each plug-in kind and its function. A row whose plug-in is not
// built yet has no function, so its plugs parse and stay unbound.
#include "Lib/HiG/HiGPlugRegistry.h"

#include "Lib/HiP/HiPlugAnime.h"
#include "Lib/HiP/HiPlugCamera.h"
#include "Lib/HiP/HiPlugHrchy.h"
#include "Lib/HiP/HiPlugMicro.h"
#include "Lib/HiP/HiPlugMorph.h"
#include "Lib/HiP/HiPlugShape.h"
#include "Lib/HiP/HiPlugShowAnime.h"
#include "Lib/HiP/HiPlugSkin.h"
#include "Lib/HiP/HiPlugTim2.h"
#include "Lib/HiP/HiPlugUvAnime.h"
#include "Lib/HiP/HiPlugVertexArray.h"

const HiGPlugTableEntry g_HiGPlugTable[kHiGPlugTableRows] = {
    {0x00010101, 0x01000001, sceHiPlugMicro},          // micro
    {0x00090101, 0x01000001, HiPlugTim2},              // Tim2
    {0x00030101, 0x01000001, HiPlugShape},             // shape
    {0x00040101, 0x01000001, HiPlugHrchy},             // hierarchy
    {0x00050101, 0x01000001, HiPlugAnime},             // animation
    {0x000D0101, 0x01000001, HiPlugSkin},              // skin
    {0x00070101, 0x01000001, HiPlugCamera},            // camera
    {0x00120101, 0x01000001, HiPlugMorph},             // morph
    {0x00130101, 0x01000001, HiPlugUvAnime},           // UV animation
    {0x00140101, 0x01000001, HiPlugShowAnime},         // show animation
    {0x00150101, 0x01000001, HiPlugVertexArray},       // vertex array
    {0x00010101, 0x01000002, HiPlugVertexArrayMicro},  // vertex-array micro
};
