#pragma once
// The course description of one hole or story stage, parsed from its ".hep" text.
#include "Lib/Utillty/LinkList.h"
#include "qmk/console/VuMath.h"

#include <cstdint>

class CTextFile;
class CLineScanner;

struct HepColor {
  uint8_t r = 255, g = 255, b = 255, a = 255;
};

struct HepStringEntry : CLinkNode {
  ~HepStringEntry() override { delete[] m_pValue; }
  char* m_pValue = nullptr;  // owned
};

struct HepGplEntry : CLinkNode {
  uint16_t m_nId = 65535;
  uint16_t m_nSubId = 65535;
  uint32_t m_nNumber = 0;
  char m_szText[64] = {};
  char m_szName[128] = {};
};

struct HepTplEntry : CLinkNode {
  uint16_t m_nId = 65535;
  uint16_t m_nSubId = 65535;
  uint32_t m_nNumber = 0;
  char m_szName[128] = {};
};

struct HepActEntry : CLinkNode {
  uint16_t m_nId = 65535;
  uint32_t m_nNumber = 0;
  char m_szName[128] = {};
};

struct HepObject : CLinkNode {
  // Objects whose lines never name a resource or a rotation: resource kind 0, no rotation.
  uint32_t m_nResKind = 0;  // 0 .GPL, 1 .TPL, 2 .ACT
  uint16_t m_nResId = 65535;
  uint32_t m_nRotKind = 0;  // 0 Euler angles in degrees, 1 quaternion
  Vector4 m_vPos{0.0f, 0.0f, 0.0f, 1.0f};
  Vector4 m_vQuat{0.0f, 0.0f, 0.0f, 1.0f};
  Vector4 m_vRot{0.0f, 0.0f, 0.0f, 1.0f};
  Vector4 m_vScale{0.0f, 0.0f, 0.0f, 1.0f};
};

struct HepPolygon : CLinkNode {
  ~HepPolygon() override { m_Points.DeleteAll(); }
  CLinkList m_Points;  // HepOBPoint or HepCCPoint
};

struct HepOBPoint : CLinkNode {
  Vector4 m_vPos{0.0f, 0.0f, 0.0f, 1.0f};
  int32_t m_nPile = 0;
};

struct HepCCPoint : CLinkNode {
  Vector4 m_vPos{0.0f, 0.0f, 0.0f, 1.0f};
};

struct HepLight {
  Vector4 m_vPos{0.0f, 0.0f, 0.0f, 1.0f};
  Vector4 m_vTarget{0.0f, 0.0f, 0.0f, 1.0f};
  Vector4 m_vDir{0.57735026f, 0.57735026f, 0.57735026f, 1.0f};  // normalised (1, 1, 1)
  HepColor m_Color;
};

enum HepFogFunc : uint32_t { HEP_FOG_NONE = 0, HEP_FOG_LINEAR = 1, HEP_FOG_EXP = 2, HEP_FOG_EXP2 = 3 };

struct HepFog {
  uint32_t m_nFunc = HEP_FOG_NONE;
  HepColor m_Color;
  float m_fStart = 0.1f;
  float m_fEnd = 1024.0f;
  float m_fFar = 100000.0f;
  float m_fDensity = 0.2f;
};

struct HepAmbient {
  float m_fPer = 100.0f;
  HepColor m_Color;
};

// Ambient targets: Ground, Ambient_Light, Tree, Sky, Shadow, Directional.
struct HepWeatherEnv {
  HepFog m_Fog[2];  // 0 Course, 1 Sky
  HepAmbient m_Ambient[6];
};

// Parser state of the Environment section, kept for the whole file.
struct HepEnvState {
  int32_t m_nWeather = 4;  // 0-3, 4 = none
  int32_t m_nBlock = 2;    // 0 fog, 1 ambient, 2 = none
  int32_t m_nTarget = 6;   // 0-5, 6 = none
  int32_t m_nFogSlot = 0;  // 0 Course, 1 Sky
};

enum HepResourceItem { HEP_RES_COURSE = 0, HEP_RES_SKY = 1, HEP_RES_OBSTACLE = 2 };
enum HepResourceKind { HEP_RES_GPL = 0, HEP_RES_TPL = 1, HEP_RES_ACT = 2 };
enum HepWeather { HEP_FINE = 0, HEP_CLOUDY = 1, HEP_RAIN = 2, HEP_DRIZZLE = 3 };

class CHep {
 public:
  static constexpr uint32_t kLineSize = 512;  // lines hold at most 511 bytes

  CHep();
  ~CHep();
  CHep(const CHep&) = delete;
  CHep& operator=(const CHep&) = delete;

  // False only when the file cannot be opened (the CHep is then cleared).
  bool Load(const char* path);
  // Parses text already in the reader (opened or handed a buffer); the reader's name is the path
  // that the reports name.
  void Parse(CTextFile& file);
  void Clear();
  void Release();

  static int32_t ParseInt(const char* text);
  static bool IsFreeSlot(const Vector4& v);

  char m_szFormat[5];  // 4 characters and a terminator
  char m_szVersion[6];
  CLinkList m_VolumeList;      // HepStringEntry
  CLinkList m_Resource[3][3];  // [Course, Sky, Obstacle][HepGplEntry, HepTplEntry, HepActEntry]
  HepLight m_Light;
  HepWeatherEnv m_Weather[4];  // Fine, Cloudy, Rain, Drizzle
  Vector4 m_vTee[2];
  Vector4 m_vShotPoint[4][8];
  CLinkList m_OBList;      // HepPolygon of HepOBPoint
  CLinkList m_CCList;      // HepPolygon of HepCCPoint
  CLinkList m_ObjectList;  // HepObject
  int32_t m_nShotPointCount;

 private:
  struct Context;

  bool SplitKeyValue(Context& ctx, CLineScanner& scanner);
  bool NextValue(CLineScanner& scanner, char* out, uint32_t outSize);
  bool ReadVector(Context& ctx, CLineScanner& scanner, Vector4& out, bool refuseFourth);
  bool ReadInt(Context& ctx, CLineScanner& scanner, int32_t& out);
  bool ReadFloat(Context& ctx, CLineScanner& scanner, float& out);
  bool ReadColor(Context& ctx, CLineScanner& scanner, HepColor& out);
  void CopyField(Context& ctx, char* field, uint32_t fieldSize, const char* value);

  void ParseVolumeKey(Context& ctx, const char* key, CLineScanner& scanner);
  void ParseResourceKey(Context& ctx, const char* key, CLineScanner& scanner);
  void ParseEnvironmentKey(Context& ctx, const char* key, CLineScanner& scanner);
  void ParseDesignKey(Context& ctx, const char* key, CLineScanner& scanner);
  void ClosePolygon(Context& ctx, int32_t section, int32_t list);
};
