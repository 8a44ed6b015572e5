/*
 * Reads a course description line by line into linked lists and fixed tables. Parse keeps the
 * current section, item and list in a Context: .Section, .Item and .List lines change it, and
 * other lines go to the parser of the current section, which stores them by that state, so the
 * order of lines carries meaning. A polygon gathers its points in the Context until ClosePolygon
 * hands it over. Faults in the text are reported and reading goes on; Load fails only when the
 * file does not open.
 */
#include "CourseEdit/hep/hep.h"

#include "CourseEdit/hep/LineScanner.h"
#include "CourseEdit/hep/TextFile.h"
#include "Lib/Memory/GameNew.h"
#include "Lib/Utillty/HiError.h"

#include <cfloat>
#include <cstdlib>
#include <cstring>

namespace {

// Find turns a name into its position in these tables, and the code switches on and indexes by
// that position. The enums below and the arrays indexed by it must keep the same order.
constexpr const char* kSections[] = {"Volume", "Resource", "Environment", "Design", "EOF"};
constexpr const char* kItems[] = {"Hep",  "Course",     "Sky",        "Obstacle",   "Directional Light",
                                  "Tee",  "ShotPoint0", "ShotPoint1", "ShotPoint2", "ShotPoint3",
                                  "Fine", "Cloudy",     "Rain",       "Drizzle"};
constexpr const char* kLists[] = {"Object", "OB", "CC"};
constexpr const char* kResourceKeys[] = {".GPL", ".TPL", ".ACT"};
constexpr const char* kWeatherSelectors[] = {".Fine", ".Cloudy", ".Rain", ".Drizzle"};
constexpr const char* kBlockSelectors[] = {".Fog", ".Ambient"};
constexpr const char* kBlockNames[] = {"Fog", "Ambient"};
// A position here indexes m_Ambient; 6, one past the last, stands for no target chosen.
constexpr const char* kAmbientTargets[] = {"Ground", "Ambient_Light", "Tree", "Sky", "Shadow", "Directional"};
constexpr const char* kAmbientKeys[] = {".PER", ".COLOR"};
constexpr const char* kLightKeys[] = {".DIR", ".COLOR", ".POS", ".TARGET"};
constexpr const char* kFogKeys[] = {".KIND", ".FUNC", ".COLOR", ".Z_START", ".Z_END", ".FAR_PLANE"};
constexpr const char* kDesignKeys[] = {".POS", ".GPL", ".TPL", ".ACT", ".ROT", ".SCL"};
constexpr const char* kDesignListKeys[] = {".Object", ".OB", ".CC"};
constexpr const char* kFogKinds[] = {"Course", "Sky"};
constexpr const char* kFogFuncs[] = {"NONE", "LINEAR", "EXP", "EXP2"};
constexpr const char* kExpectedVersion = "2.10";

enum { SEC_VOLUME = 0, SEC_RESOURCE, SEC_ENVIRONMENT, SEC_DESIGN, SEC_EOF };
enum {
  ITEM_COURSE = 1,
  ITEM_OBSTACLE = 3,
  ITEM_LIGHT = 4,
  ITEM_TEE = 5,
  ITEM_SHOTPOINT0 = 6,
  ITEM_SHOTPOINT3 = 9,
  ITEM_FINE = 10,
  ITEM_DRIZZLE = 13
};
enum { LIST_OBJECT = 0, LIST_OB, LIST_CC };
enum { BLOCK_FOG = 0, BLOCK_AMBIENT = 1 };

// Exact, case-sensitive match; -1 when the text is not in the table.
template <size_t N>
int Find(const char* const (&names)[N], const char* text) {
  for (size_t i = 0; i < N; ++i)
    if (std::strcmp(names[i], text) == 0) return static_cast<int>(i);
  return -1;
}

bool IsAllowedByte(unsigned char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) return true;
  // strchr also finds the terminator of its string, so a zero byte has to be refused separately.
  return std::strchr(" .[]=,/-_", c) != nullptr && c != '\0';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// The state of one parse. -1 means that nothing is chosen yet. An accepted .Item line resets the
// list and an accepted .List line resets the item, so at most one of the two is in force.
struct CHep::Context {
  CTextFile* file;
  const char* path;
  int32_t section = -1;
  int32_t item = -1;
  int32_t list = -1;
  // Owned here while its points are read; ClosePolygon passes it to a list or deletes it.
  HepPolygon* pending = nullptr;
  HepEnvState env;

  int Line() const { return static_cast<int>(file->GetLineNumber()); }
};

// FLT_MAX in x marks a tee or shot point slot as free; the Design parser fills the first free slot
// it finds.
CHep::CHep() : m_szFormat("HEP"), m_szVersion("1.0"), m_nShotPointCount(0) {
  for (Vector4& v : m_vTee) v = Vector4{FLT_MAX, 0.0f, 0.0f, 1.0f};
  for (auto& route : m_vShotPoint)
    for (Vector4& v : route) v = Vector4{FLT_MAX, 0.0f, 0.0f, 1.0f};
}

CHep::~CHep() { Release(); }

bool CHep::IsFreeSlot(const Vector4& v) { return v.x == FLT_MAX; }

void CHep::Clear() {
  m_VolumeList.DeleteAll();
  for (auto& item : m_Resource)
    for (CLinkList& list : item) list.DeleteAll();
  m_OBList.DeleteAll();
  m_CCList.DeleteAll();
  m_ObjectList.DeleteAll();
  // Writing x is enough to free a slot, since IsFreeSlot looks at nothing else.
  for (Vector4& v : m_vTee) v.x = FLT_MAX;
  for (auto& route : m_vShotPoint)
    for (Vector4& v : route) v.x = FLT_MAX;
  const HepLight defaults;
  m_Light.m_vPos = defaults.m_vPos;
  m_Light.m_vDir = defaults.m_vDir;
  m_Light.m_Color = defaults.m_Color;
}

void CHep::Release() {
  Clear();
  m_VolumeList.Init();
  for (auto& item : m_Resource)
    for (CLinkList& list : item) list.Init();
  m_OBList.Init();
  m_CCList.Init();
  m_ObjectList.Init();
}

// The old contents are cleared before the file is opened, so a failed Load leaves the lists empty.
// True means that the file was opened and read, even if errors in its text were reported.
bool CHep::Load(const char* path) {
  m_nShotPointCount = 0;
  Clear();
  CTextFile file;
  if (!file.Open(path)) return false;
  Parse(file);
  return true;
}

// Characters that are not digits are skipped rather than ending the number: "12a3" gives 123 and
// "0x1F" gives 1 * 16 + 15 = 31. A '-' anywhere in a decimal text negates it, and a text without
// digits gives 0.
int32_t CHep::ParseInt(const char* text) {
  uint32_t value = 0;  // wraps instead of overflowing on absurd texts
  if (std::strlen(text) >= 2 && text[0] == '0' && text[1] == 'x') {
    for (const char* p = text + 2; *p; ++p) {
      if (*p >= '0' && *p <= '9')
        value = value * 16 + static_cast<uint32_t>(*p - '0');
      else if (*p >= 'a' && *p <= 'f')
        value = value * 16 + static_cast<uint32_t>(*p - 'a' + 10);
      else if (*p >= 'A' && *p <= 'F')
        value = value * 16 + static_cast<uint32_t>(*p - 'A' + 10);
    }
    return static_cast<int32_t>(value);
  }
  bool negative = false;
  for (const char* p = text; *p; ++p) {
    if (IsDigit(*p))
      value = value * 10 + static_cast<uint32_t>(*p - '0');
    else if (*p == '-')
      negative = true;
  }
  return static_cast<int32_t>(negative ? 0u - value : value);
}

// ---- values ---------------------------------------------------------------------------------

bool CHep::SplitKeyValue(Context& ctx, CLineScanner& scanner) {
  char token[kLineSize];
  // Mode 16 stops at a space or '[', so the '=' has to stand apart from the value: "= 5" passes,
  // while "=5" is read as one token and reported.
  scanner.ReadToken(token, sizeof token, 16);
  if (std::strcmp(token, "=") == 0) return true;
  HiErrorPrintf("%s(%d): error C4001: There is no '='\n", ctx.path, ctx.Line());
  return false;
}

// Values are cut by one separator each: a comma, a space or a tab.
bool CHep::NextValue(CLineScanner& scanner, char* out, uint32_t outSize) {
  // Blanks in front of a value are skipped, but each comma counts: "1, 2" gives "1" and "2", while
  // "1,,2" gives "1", an empty value and "2". An empty value still returns true and reads as 0 as
  // a number.
  if (scanner.SkipBlanks()) return false;
  scanner.ReadToken(out, outSize, 18);
  // ReadToken leaves the separator in place; without this step the next call would stop on the
  // same comma at once.
  scanner.Advance(1);
  return true;
}

// Fills a local array first, so out is unchanged when the line is refused, and its w is never
// written. With refuseFourth false, anything after the third value stays in the scanner for the
// caller to read.
bool CHep::ReadVector(Context& ctx, CLineScanner& scanner, Vector4& out, bool refuseFourth) {
  char token[kLineSize];
  float v[3];
  for (float& f : v) {
    if (!NextValue(scanner, token, sizeof token)) {
      HiErrorPrintf("%s(%d): error C3001: A parameter is lacking.\n", ctx.path, ctx.Line());
      return false;
    }
    // strtod gives 0 for a text that does not start with a number, so a wrong word is not reported
    // here.
    f = static_cast<float>(std::strtod(token, nullptr));
  }
  if (refuseFourth && NextValue(scanner, token, sizeof token)) {
    HiErrorPrintf("%s(%d): error C3002: There are too many parameters.\n", ctx.path, ctx.Line());
    return false;
  }
  out.x = v[0];
  out.y = v[1];
  out.z = v[2];
  return true;
}

// The two failures differ: a missing value sets out to 0, while a surplus one leaves out as it
// was.
bool CHep::ReadInt(Context& ctx, CLineScanner& scanner, int32_t& out) {
  char token[kLineSize];
  if (!NextValue(scanner, token, sizeof token)) {
    HiErrorPrintf("%s(%d): error C3001: A parameter is lacking.\n", ctx.path, ctx.Line());
    out = 0;
    return false;
  }
  char extra[kLineSize];
  if (NextValue(scanner, extra, sizeof extra)) {
    HiErrorPrintf("%s(%d): error C3002: There are too many parameters.\n", ctx.path, ctx.Line());
    return false;
  }
  out = ParseInt(token);
  return true;
}

bool CHep::ReadFloat(Context& ctx, CLineScanner& scanner, float& out) {
  char token[kLineSize];
  if (!NextValue(scanner, token, sizeof token)) {
    HiErrorPrintf("%s(%d): error C3001: A parameter is lacking.\n", ctx.path, ctx.Line());
    // As in ReadInt, a missing value overwrites the old one with 0 and a surplus one does not.
    out = 0.0f;
    return false;
  }
  char extra[kLineSize];
  if (NextValue(scanner, extra, sizeof extra)) {
    HiErrorPrintf("%s(%d): error C3002: There are too many parameters.\n", ctx.path, ctx.Line());
    return false;
  }
  out = static_cast<float>(std::strtod(token, nullptr));
  return true;
}

// Expects exactly three values and writes out only after all checks. Each is an integer cut to its
// low 8 bits, so 255 stays 255 and 256 becomes 0. The file gives no alpha; it is set to 255.
bool CHep::ReadColor(Context& ctx, CLineScanner& scanner, HepColor& out) {
  char token[kLineSize];
  int32_t rgb[3];
  for (int32_t& c : rgb) {
    if (!NextValue(scanner, token, sizeof token)) {
      HiErrorPrintf("%s(%d): error C3001: A parameter is lacking.\n", ctx.path, ctx.Line());
      return false;
    }
    c = ParseInt(token);
  }
  if (NextValue(scanner, token, sizeof token)) {
    HiErrorPrintf("%s(%d): error C3002: There are too many parameters.\n", ctx.path, ctx.Line());
    return false;
  }
  out.r = static_cast<uint8_t>(rgb[0]);
  out.g = static_cast<uint8_t>(rgb[1]);
  out.b = static_cast<uint8_t>(rgb[2]);
  out.a = 255;
  return true;
}

// Names and texts live in fixed fields: a longer value is cut to the field, and said so.
void CHep::CopyField(Context& ctx, char* field, uint32_t fieldSize, const char* value) {
  // fieldSize counts the terminator and must be at least 1: a 20-character value in a 16-byte
  // field keeps its first 15 characters.
  const size_t len = std::strlen(value);
  if (len >= fieldSize) {
    HiErrorPrintf("%s(%d): error: A value longer than %u characters is cut.\n", ctx.path, ctx.Line(),
                  fieldSize - 1);
  }
  const size_t n = len < fieldSize ? len : fieldSize - 1;
  std::memcpy(field, value, n);
  field[n] = '\0';
}

// ---- sections --------------------------------------------------------------------------------

void CHep::ParseVolumeKey(Context& ctx, const char* key, CLineScanner& scanner) {
  if (!SplitKeyValue(ctx, scanner)) return;
  char value[kLineSize];
  if (!NextValue(scanner, value, sizeof value)) {
    HiErrorPrintf("%s(%d): error C3001: A parameter is lacking.\n", ctx.path, ctx.Line());
    return;
  }
  if (std::strcmp(key, ".FORMAT") == 0) {
    // At most four bytes are kept, so the field needs room for five with the terminator.
    const size_t n = strnlen(value, 4);
    std::memcpy(m_szFormat, value, n);
    m_szFormat[n] = '\0';
    return;
  }
  if (std::strcmp(key, ".VERSION") == 0) {
    // Drops whatever follows a version of the form digit, point, two digits: "2.10a" becomes
    // "2.10" and passes the comparison below.
    if (std::strlen(value) > 4 && IsDigit(value[0]) && value[1] == '.' && IsDigit(value[2]) &&
        IsDigit(value[3]))
      value[4] = '\0';
    // A different version is only reported; it is still stored and the rest of the file is read as
    // usual.
    if (std::strcmp(value, kExpectedVersion) != 0)
      HiErrorPrintf("Hepファイルのversion情報が違います[%s] .VERSION=[%s]", ctx.path, value);
    const size_t n = strnlen(value, 4);
    std::memcpy(m_szVersion, value, n);
    m_szVersion[n] = '\0';
    return;
  }
  // Any other key lands here: its first value is kept in file order, but the key itself is not
  // stored.
  auto* entry = GAME_NEW HepStringEntry;
  const size_t len = std::strlen(value);
  entry->m_pValue = GAME_NEW char[len + 1];
  std::memcpy(entry->m_pValue, value, len + 1);
  m_VolumeList.InsertAfter(m_VolumeList.tail, entry);
}

void CHep::ParseResourceKey(Context& ctx, const char* key, CLineScanner& scanner) {
  // Only Course, Sky and Obstacle hold resources; keys under another item, or under none, are
  // dropped without a message.
  if (ctx.item < ITEM_COURSE || ctx.item > ITEM_OBSTACLE) return;
  const int kind = Find(kResourceKeys, key);
  if (kind < 0) {
    HiErrorPrintf(
        "%s(%d): error C2002: There is a key which is not defined as an environmental "
        "section.\n",
        ctx.path, ctx.Line());
    return;
  }
  if (!SplitKeyValue(ctx, scanner)) return;
  char values[5][kLineSize];
  // The id and the name are required and the other three values optional. Values past the fifth
  // are not looked at.
  int count = 0;
  while (count < 5 && NextValue(scanner, values[count], kLineSize)) ++count;
  if (count < 2) {
    HiErrorPrintf("%s(%d): error C3001: A parameter is lacking.\n", ctx.path, ctx.Line());
    return;
  }
  // First index: the item, Course being 0; second index: the kind of resource, in the order of
  // kResourceKeys.
  CLinkList& list = m_Resource[ctx.item - ITEM_COURSE][kind];
  // Ids are stored in 16 bits, so a larger number keeps only its low half.
  const auto id = static_cast<uint16_t>(ParseInt(values[0]));
  if (kind == HEP_RES_GPL) {
    auto* entry = GAME_NEW HepGplEntry;
    entry->m_nId = id;
    CopyField(ctx, entry->m_szName, sizeof entry->m_szName, values[1]);
    if (count > 2) entry->m_nNumber = static_cast<uint32_t>(ParseInt(values[2]));
    // An 'x' in fourth place leaves m_nSubId as the entry was constructed. The TPL branch has no
    // such case: there "x" parses to 0.
    if (count > 3 && values[3][0] != 'x') entry->m_nSubId = static_cast<uint16_t>(ParseInt(values[3]));
    if (count > 4) CopyField(ctx, entry->m_szText, sizeof entry->m_szText, values[4]);
    list.InsertAfter(list.tail, entry);
  } else if (kind == HEP_RES_TPL) {
    auto* entry = GAME_NEW HepTplEntry;
    entry->m_nId = id;
    CopyField(ctx, entry->m_szName, sizeof entry->m_szName, values[1]);
    if (count > 2) entry->m_nNumber = static_cast<uint32_t>(ParseInt(values[2]));
    if (count > 3) entry->m_nSubId = static_cast<uint16_t>(ParseInt(values[3]));
    list.InsertAfter(list.tail, entry);
  } else {
    auto* entry = GAME_NEW HepActEntry;
    entry->m_nId = id;
    CopyField(ctx, entry->m_szName, sizeof entry->m_szName, values[1]);
    if (count > 2) entry->m_nNumber = static_cast<uint32_t>(ParseInt(values[2]));
    list.InsertAfter(list.tail, entry);
  }
}

void CHep::ParseEnvironmentKey(Context& ctx, const char* key, CLineScanner& scanner) {
  // Selections last from line to line. ".Fine[Fog]" picks the weather and the block, after which
  // ".COLOR" goes to that fog; after ".Fine[Ambient]" a line ".Ambient[Tree]" must pick the target
  // before ".PER" or ".COLOR" is stored.
  HepEnvState& env = ctx.env;
  if (ctx.item == ITEM_LIGHT) {
    switch (Find(kLightKeys, key)) {
      case 0:
        if (SplitKeyValue(ctx, scanner)) ReadVector(ctx, scanner, m_Light.m_vDir, true);
        return;
      case 1:
        if (SplitKeyValue(ctx, scanner)) ReadColor(ctx, scanner, m_Light.m_Color);
        return;
      case 2:
        if (SplitKeyValue(ctx, scanner)) ReadVector(ctx, scanner, m_Light.m_vPos, true);
        return;
      case 3:
        if (SplitKeyValue(ctx, scanner)) ReadVector(ctx, scanner, m_Light.m_vTarget, true);
        return;
      default:
        break;
    }
  }
  // The value keys are tried before the selectors. A key that does not belong to the current block
  // falls through, and that is how a selector line gets past an open block.
  if (ctx.item >= ITEM_FINE && ctx.item <= ITEM_DRIZZLE && env.m_nWeather < 4) {
    HepWeatherEnv& weather = m_Weather[env.m_nWeather];
    if (env.m_nBlock == BLOCK_FOG) {
      HepFog& fog = weather.m_Fog[env.m_nFogSlot];
      const int k = Find(kFogKeys, key);
      if (k >= 0) {
        if (!SplitKeyValue(ctx, scanner)) return;
        char word[kLineSize];
        switch (k) {
          case 0:
            if (NextValue(scanner, word, sizeof word)) {
              const int slot = Find(kFogKinds, word);
              // Switches the slot for the lines that follow: Course is 0, Sky is 1. It stays in
              // force until the next known .KIND, even when another weather is picked. An unknown
              // word changes nothing.
              if (slot >= 0) env.m_nFogSlot = slot;
            }
            break;
          case 1:
            if (NextValue(scanner, word, sizeof word)) {
              const int func = Find(kFogFuncs, word);
              if (func >= 0) fog.m_nFunc = static_cast<uint32_t>(func);
            }
            break;
          case 2:
            ReadColor(ctx, scanner, fog.m_Color);
            break;
          case 3:
            ReadFloat(ctx, scanner, fog.m_fStart);
            break;
          case 4:
            ReadFloat(ctx, scanner, fog.m_fEnd);
            break;
          default:
            ReadFloat(ctx, scanner, fog.m_fFar);
            break;
        }
        return;
      }
    } else if (env.m_nBlock == BLOCK_AMBIENT && env.m_nTarget < 6) {
      HepAmbient& ambient = weather.m_Ambient[env.m_nTarget];
      const int k = Find(kAmbientKeys, key);
      if (k >= 0) {
        if (!SplitKeyValue(ctx, scanner)) return;
        if (k == 0)
          ReadFloat(ctx, scanner, ambient.m_fPer);
        else
          ReadColor(ctx, scanner, ambient.m_Color);
        return;
      }
    }
  }
  char name[kLineSize];
  const int weather = Find(kWeatherSelectors, key);
  if (weather >= 0) {
    env.m_nWeather = weather;
    scanner.ReadBracketName(name, sizeof name);
    const int block = Find(kBlockNames, name);
    if (block >= 0) {
      env.m_nBlock = block;
      // A newly opened block has no target, so ambient keys cannot reach the target of the
      // previous block.
      env.m_nTarget = 6;
    }
    return;
  }
  if (Find(kBlockSelectors, key) >= 0) {
    scanner.ReadBracketName(name, sizeof name);
    const int target = Find(kAmbientTargets, name);
    if (target >= 0) env.m_nTarget = target;
  }
}

void CHep::ParseDesignKey(Context& ctx, const char* key, CLineScanner& scanner) {
  // The list openers .Object, .OB and .CC are not among these keys and give -1, which takes them
  // past the object and point branches to the switch at the end.
  const int k = Find(kDesignKeys, key);
  if (ctx.item >= ITEM_TEE && ctx.item <= ITEM_SHOTPOINT3) {
    if (k != 0 || !SplitKeyValue(ctx, scanner)) return;
    Vector4 pos{0.0f, 0.0f, 0.0f, 1.0f};
    if (!ReadVector(ctx, scanner, pos, true)) return;
    // Two slots for tees, eight for each shot point row; ShotPoint2 is item 8 and so uses row 8 -
    // 6 = 2.
    Vector4* slots = ctx.item == ITEM_TEE ? m_vTee : m_vShotPoint[ctx.item - ITEM_SHOTPOINT0];
    const int count = ctx.item == ITEM_TEE ? 2 : 8;
    // Positions fill the slots in file order. When no slot is free, the position is dropped
    // without a message.
    for (int i = 0; i < count; ++i) {
      if (IsFreeSlot(slots[i])) {
        slots[i] = pos;
        break;
      }
    }
    return;
  }
  if (ctx.list == LIST_OBJECT && k >= 0) {
    // Keys before the first ".Object" have no object to go to.
    auto* object = static_cast<HepObject*>(m_ObjectList.tail);
    if (!object || !SplitKeyValue(ctx, scanner)) return;
    switch (k) {
      case 0:
        ReadVector(ctx, scanner, object->m_vPos, true);
        break;
      case 5:
        ReadVector(ctx, scanner, object->m_vScale, true);
        break;
      case 1:
      case 2:
      case 3: {
        // .GPL, .TPL and .ACT are keys 1 to 3 here, and subtracting 1 gives the same numbering as
        // kResourceKeys.
        object->m_nResKind = static_cast<uint32_t>(k - 1);
        // Starts from the current id because ReadInt leaves its argument alone when there are too
        // many values; the old id then survives the write back.
        int32_t id = object->m_nResId;
        ReadInt(ctx, scanner, id);
        object->m_nResId = static_cast<uint16_t>(id);
        break;
      }
      default: {
        Vector4 rot{0.0f, 0.0f, 0.0f, 1.0f};
        // The fourth value is left unread on purpose, as it decides the kind of rotation: three
        // values go to m_vRot with kind 0, four go to m_vQuat with kind 1.
        if (!ReadVector(ctx, scanner, rot, false)) break;
        char token[kLineSize];
        if (NextValue(scanner, token, sizeof token)) {
          object->m_vQuat = rot;
          object->m_vQuat.w = static_cast<float>(std::strtod(token, nullptr));
          object->m_nRotKind = 1;
          HiErrorPrintf("回転にクオータニオンを指定しています[%s]", ctx.path);
        } else {
          object->m_vRot = rot;
          object->m_nRotKind = 0;
        }
        break;
      }
    }
    return;
  }
  if ((ctx.list == LIST_OB || ctx.list == LIST_CC) && k == 0) {
    // A point before the first ".OB" or ".CC" has no polygon to go to.
    if (!ctx.pending || !SplitKeyValue(ctx, scanner)) return;
    Vector4 pos{0.0f, 0.0f, 0.0f, 1.0f};
    if (!ReadVector(ctx, scanner, pos, false)) return;
    char token[kLineSize];
    // For an OB point the fourth value is its pile number: "1,2,3,5" stores 5 and "1,2,3" stores
    // 0. A CC point accepts a fourth value but does not keep it.
    const bool fourth = NextValue(scanner, token, sizeof token);
    if (ctx.list == LIST_OB) {
      auto* point = GAME_NEW HepOBPoint;
      point->m_vPos = pos;
      point->m_nPile = fourth ? ParseInt(token) : 0;
      ctx.pending->m_Points.InsertAfter(ctx.pending->m_Points.tail, point);
    } else {
      auto* point = GAME_NEW HepCCPoint;
      point->m_vPos = pos;
      ctx.pending->m_Points.InsertAfter(ctx.pending->m_Points.tail, point);
    }
    return;
  }
  switch (Find(kDesignListKeys, key)) {
    case LIST_OBJECT:
      // An open polygon is closed first, while the section and list it was gathered under are
      // still current.
      ClosePolygon(ctx, ctx.section, ctx.list);
      m_ObjectList.InsertAfter(m_ObjectList.tail, GAME_NEW HepObject);
      return;
    case LIST_OB:
    case LIST_CC:
      ClosePolygon(ctx, ctx.section, ctx.list);
      // The key only opens a polygon; which list it joins is decided by the .List in force when it
      // is closed, not by whether .OB or .CC opened it.
      ctx.pending = GAME_NEW HepPolygon;
      return;
    default:
      break;
  }
  // Unknown keys and Design keys out of their place alike.
  HiErrorPrintf("%s(%d): error C2003: There is a key which is not in a design section.\n", ctx.path,
                ctx.Line());
}

// Ends the ownership of the pending polygon: it joins the OB or CC list, or is deleted when it was
// gathered under anything else. The section and list must be those it was gathered under, so
// callers run this before changing them. Does nothing when no polygon is open.
void CHep::ClosePolygon(Context& ctx, int32_t section, int32_t list) {
  if (!ctx.pending) return;
  if (section == SEC_DESIGN && list == LIST_OB)
    m_OBList.InsertAfter(m_OBList.tail, ctx.pending);
  else if (section == SEC_DESIGN && list == LIST_CC)
    m_CCList.InsertAfter(m_CCList.tail, ctx.pending);
  else
    delete ctx.pending;
  ctx.pending = nullptr;
}

// ---- the file --------------------------------------------------------------------------------

void CHep::Parse(CTextFile& file) {
  m_nShotPointCount = 0;
  Clear();
  file.StripComments();
  Context ctx;
  ctx.file = &file;
  ctx.path = file.GetFileName();
  const char* slash = std::strrchr(ctx.path, '/');
  const char* shortName = slash ? slash : ctx.path;

  char line[kLineSize];
  char token[kLineSize];
  char name[kLineSize];
  while (file.ReadLine(line, sizeof line)) {
    // A cut line is skipped whole, since its last value might be incomplete.
    if (file.IsLineCut()) {
      HiErrorPrintf("%s(%d): error: A line longer than %u bytes is ignored.\n", ctx.path, ctx.Line(),
                    kLineSize - 1);
      continue;
    }
    if (line[0] == '\0') continue;
    // Reports once for each byte that is not allowed, but the line is still parsed.
    for (const char* p = line; *p; ++p) {
      if (!IsAllowedByte(static_cast<unsigned char>(*p)))
        HiErrorPrintf("Hepファイルが破損してます[%s] \"%s\"", shortName, line);
    }
    CLineScanner scanner(line);
    // Mode 16 stops at '[', so ".Item[Tee]" and ".Item [Tee]" both give ".Item" and leave the name
    // to ReadBracketName.
    scanner.ReadToken(token, sizeof token, 16);
    if (token[0] == '\0') continue;

    if (std::strcmp(token, ".Section") == 0) {
      scanner.ReadBracketName(name, sizeof name);
      const int section = Find(kSections, name);
      if (section >= 0) {
        // Has to come before the new section is set, or a finished OB polygon would be judged by
        // the new section and deleted.
        ClosePolygon(ctx, ctx.section, ctx.list);
        ctx.section = section;
      }
    } else if (std::strcmp(token, ".Item") == 0) {
      scanner.ReadBracketName(name, sizeof name);
      const int item = Find(kItems, name);
      if (item >= 0) {
        ClosePolygon(ctx, ctx.section, ctx.list);
        ctx.item = item;
        ctx.list = -1;
      } else if (std::strcmp(name, "ShotPoint") == 0) {
        // A bare "ShotPoint" is numbered by its order in the file: the first becomes item 6
        // (ShotPoint0), the second item 7. Names that carry their own number match kItems above
        // and do not raise the count.
        ClosePolygon(ctx, ctx.section, ctx.list);
        ctx.list = -1;
        ctx.item = ITEM_SHOTPOINT0 + m_nShotPointCount;
        ++m_nShotPointCount;
      } else if (ctx.section >= 0) {
        HiErrorPrintf("%s(%d): error C5001: An item is in the place which is not in a %s section.\n",
                      ctx.path, ctx.Line(), kSections[ctx.section]);
      } else {
        HiErrorPrintf("%s(%d): error C5001: An item is in the place which is not in a section.\n", ctx.path,
                      ctx.Line());
      }
    } else if (std::strcmp(token, ".List") == 0) {
      scanner.ReadBracketName(name, sizeof name);
      const int list = Find(kLists, name);
      if (list >= 0) {
        ClosePolygon(ctx, ctx.section, ctx.list);
        ctx.list = list;
        ctx.item = -1;
      } else if (ctx.section >= 0) {
        HiErrorPrintf("%s(%d): error C5002: A list is in the place which is not in a %s section.\n", ctx.path,
                      ctx.Line(), kSections[ctx.section]);
      } else {
        HiErrorPrintf("%s(%d): error C5002: A list is in the place which is not in a section.\n", ctx.path,
                      ctx.Line());
      }
    } else {
      // A key before the first section belongs to no section and is dropped.
      switch (ctx.section) {
        case SEC_VOLUME:
          ParseVolumeKey(ctx, token, scanner);
          break;
        case SEC_RESOURCE:
          ParseResourceKey(ctx, token, scanner);
          break;
        case SEC_ENVIRONMENT:
          ParseEnvironmentKey(ctx, token, scanner);
          break;
        case SEC_DESIGN:
          ParseDesignKey(ctx, token, scanner);
          break;
        default:
          break;
      }
    }
    // Nothing after the EOF section line is read.
    if (ctx.section == SEC_EOF) break;
  }
  // The last polygon has no later line to close it when the text ends without an EOF section;
  // otherwise nothing is pending here.
  ClosePolygon(ctx, ctx.section, ctx.list);
}
