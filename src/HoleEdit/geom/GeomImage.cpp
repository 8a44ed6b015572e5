// The blocks of a terrain or water model image: header, plugs, textures, shapes, hierarchy.
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "HoleEdit/geom/HoleEditMakeGeom.h"

namespace {

// Text beyond 95 characters is cut off. Labels are built here too, so a longer label pattern could
// make two labels equal.
std::string Format(const char* format, ...) {
  char text[96];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

constexpr std::uint32_t kVersion1 = 0x01000001u, kVersion2 = 0x01000002u;
constexpr std::uint32_t kNone = 0xFFFFFFFFu;
// A geometry record with its one group address, padded to whole rows: the drawing packets refer to
// its texture matrix by quadword, so every geometry (and the shape after them) starts on a row.
constexpr std::uint32_t kGeometryBytes = 112;

// The materials of a block that have a joined strip, ascending.
std::vector<std::int32_t> BlockMaterials(const GeomBlock& block) {
  std::vector<std::int32_t> out;
  for (std::int32_t m = 0; m < MATERIAL_COUNT; ++m) {
    const StripEntry* strip = block.MaterialStrip(m);
    if (strip && !strip->m_Points.empty()) out.push_back(m);
  }
  return out;
}

}  // namespace

// Tim2Data, ShapeData and UvAnimData each write this path as text, and the scroll finds its
// geometry by it, so all of them must take it from here.
std::string HoleEditMakeGeom::TexturePath(std::int32_t material) const {
  return Format(m_bPlay ? "he/Chip/%s.tm2" : "Chip/%s.tm2", MaterialName(material));
}

void HoleEditMakeGeom::WriteHeadTop() {
  AddLabel("HeadTop");
  PutWords({1, 0, 0});
  AddFixup("HeadEnd", "HeadTop", 16);
  static const char* const kEntries[5][2] = {{"Frame", "FramePlug"},
                                             {"Micro", "MicroPlug"},
                                             {"Shape", "ShapePlug"},
                                             {"Hrchy", "HrchyPlug"},
                                             {"Tim2", "Tim2Plug"}};
  // A 12-byte name and one address word fill one row per entry. The plugs are labelled by later
  // writers, so a fixup may name a label that does not exist yet.
  for (const auto& entry : kEntries) {
    PutName12(entry[0]);
    AddFixup(entry[1], "HeadTop", 1);
  }
  AddLabel("HeadEnd");
}

// Writes a plug: a header, then one row per reference, made of type, version, address and a zero
// word. A non-zero plugRefs says that the references are other plugs and must equal their number
// by hand; with 0 the list is counted as data blocks. FramePlug thus starts its count bytes with
// 4, 0 and ShapePlug with 0, 3. Addresses are measured from HeadTop, not from the plug, so an
// image needs that label.
void HoleEditMakeGeom::WritePlug(const char* name, std::uint32_t type, std::uint8_t plugRefs,
                                 std::initializer_list<std::pair<std::uint64_t, const char*>> refs) {
  const std::string end = std::string(name) + "End";
  AddLabel(name);
  PutWords({type, kVersion1, 0});
  AddFixup(end, name, 16);
  PutBytes4(plugRefs, static_cast<std::uint8_t>(plugRefs ? 0 : refs.size()), 0, 0);
  PutWords({0, 0, 0});
  for (const auto& [words, target] : refs) {
    PutWords({static_cast<std::uint32_t>(words), static_cast<std::uint32_t>(words >> 32)});
    AddFixup(target, "HeadTop", 1);
    PutWord(0);
  }
  AddLabel(end);
}

namespace {
// The type takes the low 32 bits and the version the high 32, and WritePlug writes the low word
// first. Ref(0x00020101u, kVersion2) comes out as 0x00020101, then 0x01000002.
constexpr std::uint64_t Ref(std::uint32_t type, std::uint32_t version) {
  return type | std::uint64_t{version} << 32;
}
}  // namespace

void HoleEditMakeGeom::WriteFramePlug() {
  WritePlug("FramePlug", 0x00100101u, 4,
            {{Ref(0x00010101u, kVersion1), "MicroPlug"},
             {Ref(0x00090101u, kVersion1), "Tim2Plug"},
             {Ref(0x00030101u, kVersion1), "ShapePlug"},
             {Ref(0x00040101u, kVersion1), "HrchyPlug"}});
}

void HoleEditMakeGeom::WriteMicroPlug() {
  WritePlug("MicroPlug", 0x00010101u, 0, {{Ref(0x00010101u, kVersion1), "MicroData"}});
}

void HoleEditMakeGeom::WriteTim2Plug() {
  WritePlug("Tim2Plug", 0x00090101u, 0,
            {{Ref(0x00090101u, kVersion1), "Tim2Data"}, {Ref(0x00020101u, kVersion2), "Tex2dEnv"}});
}

void HoleEditMakeGeom::WriteShapePlug() {
  WritePlug("ShapePlug", 0x00030101u, 0,
            {{Ref(0x00030101u, kVersion1), "ShapeData"},
             {Ref(0x00030101u, kVersion2), "Basematrix"},
             {Ref(0x00020101u, kVersion2), "Tex2dEnv"}});
}

// Basematrix is also named by ShapePlug: one block serves both plugs, as Tex2dEnv serves the shape
// and texture plugs.
void HoleEditMakeGeom::WriteHrchyPlug() {
  WritePlug("HrchyPlug", 0x00040101u, 0,
            {{Ref(0x00040101u, kVersion1), "HrchyData"},
             {Ref(0x00030101u, kVersion2), "Basematrix"},
             {Ref(0x00040101u, kVersion2), "PivotData"}});
}

// The type and version must match the Ref that names this block in its plug. Each caller has to
// add the matching End label after its last byte, because the length is taken from the distance
// between the two labels.
void HoleEditMakeGeom::WriteDataHeader(const char* label, std::uint32_t type, std::uint32_t version) {
  AddLabel(label);
  PutWords({type, version, 0});
  AddFixup(std::string(label) + "End", label, 16);
}

// Writes fixed-size records first and the strings of varying length after them, joined by labels.
// Records carry a running index while labels carry the material number: with materials 2 and 5 in
// use, the records are 0 and 1 and the labels end in _2 and _5.
void HoleEditMakeGeom::WriteTim2Data() {
  WriteDataHeader("Tim2Data", 0x00090101u, kVersion1);
  std::vector<std::int32_t> used;
  for (std::int32_t m = 0; m < MATERIAL_COUNT; ++m)
    if (m_bUsed[m]) used.push_back(m);
  PutWords({0, 0, 0, static_cast<std::uint32_t>(used.size())});
  for (std::size_t i = 0; i < used.size(); ++i) {
    const std::int32_t m = used[i];
    PutWord(static_cast<std::uint32_t>(i));
    PutBytes4(2, 0, 0xFF, 0xFF);
    PutWords({0, 0, static_cast<std::uint32_t>(TexturePath(m).size())});
    AddFixup(Format("Tim2DataTim2Name_%d", m), "Tim2Data", 1);
    AddFixup(Format("Tim2DataPa2Name_%d", m), "Tim2Data", 1);
    PutWords({0, 0, kNone, kNone, kNone});
  }
  for (const std::int32_t m : used) {
    AddLabel(Format("Tim2DataTim2Name_%d", m));
    PutString16(TexturePath(m));
    AddLabel(Format("Tim2DataPa2Name_%d", m));
    PutString16("");
  }
  AddLabel("Tim2DataEnd");
}

// Writes one 96-byte record per used material. The number comes from the same m_bUsed flags as the
// Tim2Data records, so the two blocks stay equal in count; the records are identical, so their
// order does not matter.
void HoleEditMakeGeom::WriteTex2dEnv() {
  WriteDataHeader("Tex2dEnv", 0x00020101u, kVersion2);
  std::uint32_t used = 0;
  for (const std::uint8_t u : m_bUsed) used += u ? 1 : 0;
  for (std::uint32_t k = 0; k < used; ++k) {
    PutWords({0x00008005u, 0x10000000u, 0x0000000Eu, 0});
    PutWords({0x0000013Cu, 0, 0x00000014u, 0});
    PutWords({0, 4, 6, 0});
    PutWords({0, 0, 8, 0});
    PutWords({0, 0, 0x34, 0});
    PutWords({0, 0, 0x36, 0});
  }
  AddLabel("Tex2dEnvEnd");
}

// Writes the block in three passes: shape heads with their geometry records, then the vertex
// groups, then the names. Labels built from block index i and material position j tie the passes
// together, so each pass must walk the blocks and materials in the same order.
void HoleEditMakeGeom::WriteShapeData() {
  WriteDataHeader("ShapeData", 0x00030101u, kVersion1);
  const std::int32_t count = static_cast<std::int32_t>(m_Blocks.size());
  PutWords({0, 7, 0, static_cast<std::uint32_t>(count)});
  std::vector<std::vector<std::int32_t>> materials(count);
  // The lists are made once and reused, so that position j means the same material in each pass.
  for (std::int32_t i = 0; i < count; ++i) materials[i] = BlockMaterials(m_Blocks[i]);
  // The shapes and their geometries, each geometry naming its one vertex group.
  for (std::int32_t i = 0; i < count; ++i) {
    const auto used = static_cast<std::uint32_t>(materials[i].size());
    AddLabel(Format("ShapeDataHead_%d", i));
    AddFixup(Format("ShapeDataThisName_%d", i), "ShapeData", 1);
    // The shape head is 32 words, or 128 bytes, and each geometry record adds 112. A block with
    // three materials therefore gives 128 + 336 = 464, and this number must change with any field
    // added to either record.
    PutWords({used, 128 + kGeometryBytes * used, 0});
    // The tag is 128 for terrain and 200 for water, as set by the build method. The bytes that
    // depend on m_bLit go with the vertex groups below, which carry no normals when lit.
    PutBytes4(m_ucShapeTag, 1, 1, m_bLit ? 8 : 9);
    PutBytes4(0, 0, m_bLit ? 13 : 15, 4);
    PutBytes4(m_bLit ? 0 : 4, 4, 4, 0);
    PutBytes4(0, 0, 0, 0);  // the engine's own depth test
    for (int k = 0; k < 24; ++k) PutWord(0);
    for (std::uint32_t j = 0; j < used; ++j) {
      // One address word, seven words, a 16-float identity matrix, the group address and three
      // filler words make the 28 words of kGeometryBytes.
      AddFixup(Format("MatDataTexName_%d_%d", i, j), "ShapeData", 1);
      PutWords({kGeometryBytes, 0, 0, 1, 0, 0, 0});
      PutFloats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
      AddFixup(Format("MatDataGeometry_%d_%d", i, j), "ShapeData", 1);
      PutWords({0, 0, 0});
    }
  }
  // The vertex groups: one joined strip each.
  for (std::int32_t i = 0; i < count; ++i) {
    const GeomBlock& block = m_Blocks[i];
    for (std::size_t j = 0; j < materials[i].size(); ++j) {
      // The pointer cannot be null here, since BlockMaterials kept only materials with a strip
      // that has points.
      const StripEntry& strip = *block.MaterialStrip(materials[i][j]);
      // The alignment must come before the label, or the geometry record would point at the
      // padding.
      Align(16);
      AddLabel(Format("MatDataGeometry_%d_%d", i, static_cast<int>(j)));
      const std::uint32_t n = static_cast<std::uint32_t>(strip.m_Points.size());
      AddFixup(Format("GeomDataThisName_%d_%d", i, static_cast<int>(j)), "ShapeData", 1);
      // The first number is the byte size of one array of n rows. After this header row the arrays
      // follow whole, one after another: positions, normals if unlit, texture coordinates,
      // colours. Ten points take 41 rows unlit and 31 lit.
      PutWords({16 * n, 0x1814u, n});
      for (std::uint32_t k = 0; k < n; ++k) {
        const StripPoint& point = strip.m_Points[k];
        const Vector4& p = block.m_Vertices[point.m_nVertex].m_vPos;
        // The sign of w alternates along the strip, starting at -1 for the first point, so adding
        // or dropping a point flips the sign of all that follow.
        float w = k % 2 == 0 ? -1.0f : 1.0f;
        if (point.m_bNoDraw) {
          // The no-draw mark is bit 15 of the float's bit pattern, set through memcpy because a
          // numeric conversion would lose it. The sign survives: -1.0 goes from 0xBF800000 to
          // 0xBF808000.
          std::uint32_t bits;
          std::memcpy(&bits, &w, 4);
          bits |= 0x8000u;
          std::memcpy(&w, &bits, 4);
        }
        PutFloats({p.x, p.y, p.z, w});
      }
      if (!m_bLit) {
        for (const StripPoint& point : strip.m_Points) {
          const Vector4& normal = block.m_Vertices[point.m_nVertex].m_vNormal;
          PutFloats({normal.x, normal.y, normal.z, 1.0f});
        }
      }
      for (const StripPoint& point : strip.m_Points) PutFloats({point.m_fU, point.m_fV, 1.0f, 0.0f});
      for (const StripPoint& point : strip.m_Points) {
        const TerrainVertex& v = block.m_Vertices[point.m_nVertex];
        float r = v.m_ucR, g = v.m_ucGreen, b = v.m_ucB;
        if (m_bLit) {
          // A lit group has no normals, so the light goes into the colours instead, by a factor
          // kept in the normal's w. A channel of 128 with factor 0.75 is written as 96; alpha is
          // not scaled.
          const float factor = v.m_vNormal.w;
          r = static_cast<float>(static_cast<std::int32_t>(r * factor) & 0xFF);
          g = static_cast<float>(static_cast<std::int32_t>(g * factor) & 0xFF);
          b = static_cast<float>(static_cast<std::int32_t>(b * factor) & 0xFF);
        }
        PutFloats({r, g, b, static_cast<float>(v.m_ucAlpha)});
      }
    }
  }
  for (std::int32_t i = 0; i < count; ++i) {
    AddLabel(Format("ShapeDataThisName_%d", i));
    // The same "shape_" name is written again in Basematrix and HrchyData, so a change to the
    // prefix has to be made in all of them.
    PutString16("shape_" + m_Blocks[i].m_Name);
    for (std::size_t j = 0; j < materials[i].size(); ++j) {
      AddLabel(Format("MatDataTexName_%d_%d", i, static_cast<int>(j)));
      PutString16(TexturePath(materials[i][j]));
      AddLabel(Format("GeomDataThisName_%d_%d", i, static_cast<int>(j)));
      PutString16(Format("shape_%d_geom_%d", i, static_cast<int>(j)));
    }
  }
  // The names end at varying lengths; aligning before the end label keeps the block length in
  // whole rows.
  Align(16);
  AddLabel("ShapeDataEnd");
}

void HoleEditMakeGeom::WriteMicroData() {
  WriteDataHeader("MicroData", 0x00010101u, kVersion1);
  for (int row = 0; row < 52; ++row) {
    // Each of these rows is the last in a group of four, such as 19 in rows 16 to 19. All other
    // values of the 52 rows are zero.
    const bool one = row == 19 || row == 23 || row == 31 || row == 35 || row == 43 || row == 47;
    PutFloats({0, 0, 0, one ? 1.0f : 0.0f});
  }
  AddLabel("MicroDataEnd");
}

// Writes one 160-byte record per block, chained by address, and then the names. Both matrices of a
// record are identity, so block vertices need no further transform from here.
void HoleEditMakeGeom::WriteBasematrix() {
  WriteDataHeader("Basematrix", 0x00030101u, kVersion2);
  const std::int32_t count = static_cast<std::int32_t>(m_Blocks.size());
  PutWords({0, 0});
  // The state byte stays 0: the engine marks the records relocated itself.
  PutBytes4(0, 0, 0xFF, 0xFF);
  PutWord(static_cast<std::uint32_t>(count));
  for (std::int32_t i = 0; i < count; ++i) {
    AddLabel(Format("BasematrixExNextData_%d", i));
    for (int twice = 0; twice < 2; ++twice) PutFloats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    AddFixup(Format("BasematrixExName_%d", i), "Basematrix", 1);
    PutWord(0);
    // The last record gets 0 in place of an address, which ends the chain. A single block has only
    // that 0, and with no blocks nothing is written.
    if (i + 1 < count) {
      AddFixup(Format("BasematrixExNextData_%d", i + 1), "Basematrix", 1);
    } else {
      PutWord(0);
    }
    // The state byte follows the next-record word: the shape plug draws a record only while its bit 0
    // is set (0 would leave the block undrawn), and the hierarchy plug culls it against the view.
    PutBytes4(1, 0xFF, 0xFF, 0xFF);
    PutWords({kNone, kNone, kNone, kNone});
  }
  for (std::int32_t i = 0; i < count; ++i) {
    AddLabel(Format("BasematrixExName_%d", i));
    PutString16("shape_" + m_Blocks[i].m_Name);
  }
  AddLabel("BasematrixEnd");
}

// Writes 112-byte records of addresses first, then the names, boxes and spheres they point to.
// Each fixup in the first loop needs its label in the second, under the same index.
void HoleEditMakeGeom::WriteHrchyData() {
  WriteDataHeader("HrchyData", 0x00040101u, kVersion1);
  const std::int32_t count = static_cast<std::int32_t>(m_Blocks.size());
  PutWords({5, 0, 0x2020u, static_cast<std::uint32_t>(count)});
  for (std::int32_t i = 0; i < count; ++i) {
    PutFloats({0, 0, 0, 1, 0, 0, 0, 1, 1, 1, 1, 1});
    AddFixup(Format("HrchyDataExNameTop_%d", i), "HrchyData", 1);
    AddFixup(Format("HrchyDataExRefShapeTop_%d", i), "HrchyData", 1);
    AddFixup(Format("HrchyDataExRefParentTop_%d", i), "HrchyData", 1);
    PutWords({0, 0, 0, 0, 0});
    AddFixup(Format("HdExBBox_%d", i), "HrchyData", 1);
    AddFixup(Format("HdExBBox_w_%d", i), "HrchyData", 1);
    AddFixup(Format("HdExBSphere_%d", i), "HrchyData", 1);
    AddFixup(Format("HdExBSphere_w_%d", i), "HrchyData", 1);
    AddFixup(Format("HrchyDataExLinkTop_%d", i), "HrchyData", 1);
    PutWords({kNone, kNone, kNone});
  }
  for (std::int32_t i = 0; i < count; ++i) {
    const GeomBlock& block = m_Blocks[i];
    const Vector4& a = block.m_vMin;
    const Vector4& b = block.m_vMax;
    AddLabel(Format("HrchyDataExNameTop_%d", i));
    PutString16("shape_" + block.m_Name);
    AddLabel(Format("HrchyDataExRefShapeTop_%d", i));
    PutString16("shape_" + block.m_Name);
    AddLabel(Format("HrchyDataExRefParentTop_%d", i));
    PutString16("");
    // Both box labels get their own copy of the same corners, minimum first.
    for (const char* box : {"HdExBBox_%d", "HdExBBox_w_%d"}) {
      AddLabel(Format(box, i));
      PutFloats({a.x, a.y, a.z, 1.0f, b.x, b.y, b.z, 1.0f});
    }
    // The sphere is centred in the box and reaches its corners: a box from (0, 0, 0) to (6, 4, 12)
    // has half sizes 3, 2 and 6, so the centre is (3, 2, 6) and the radius is 7.
    const float hx = (b.x - a.x) / 2, hy = (b.y - a.y) / 2, hz = (b.z - a.z) / 2;
    const float radius = std::sqrt(hx * hx + hy * hy + hz * hz);
    // The hierarchy plug reads a sphere as one row, centre and radius: the radius stands in its w.
    for (const char* sphere : {"HdExBSphere_%d", "HdExBSphere_w_%d"}) {
      AddLabel(Format(sphere, i));
      PutFloats({(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2, radius, radius, 0, 0, 0});
    }
    AddLabel(Format("HrchyDataExLinkTop_%d", i));
    PutString16("");
  }
  AddLabel("HrchyDataEnd");
}

// Writes one row per block in block order, each with the pivot at the origin.
void HoleEditMakeGeom::WritePivotData() {
  WriteDataHeader("PivotData", 0x00040101u, kVersion2);
  PutWords({0, 0, 0, static_cast<std::uint32_t>(m_Blocks.size())});
  for (std::size_t i = 0; i < m_Blocks.size(); ++i) PutFloats({0, 0, 0, 1});
  AddLabel("PivotDataEnd");
}

// The scroll is an image of its own, so it defines HeadTop again for WritePlug to measure from.
void HoleEditMakeGeom::WriteUvAnimeHead() {
  AddLabel("HeadTop");
  PutWords({1, 0, 0});
  AddFixup("HeadEnd", "HeadTop", 16);
  PutName12("UvAnime");
  AddFixup("UvAnimePlug", "HeadTop", 1);
  AddLabel("HeadEnd");
}

void HoleEditMakeGeom::WriteUvAnimePlug() {
  WritePlug("UvAnimePlug", 0x00130101u, 0, {{Ref(0x00130101u, kVersion1), "UvAnimData"}});
}

// Describes one animation with two keys. The counts of 2, the key times and the value rows have to
// change together if a key is added.
void HoleEditMakeGeom::WriteUvAnimData() {
  WriteDataHeader("UvAnimData", 0x00130101u, kVersion1);
  PutWords({kNone, 2, 0, 1});
  AddFixup("UvAnimName0", "UvAnimData", 1);
  PutWords({2, 2, 0x200u});
  AddFixup("UvAnimKey0", "UvAnimData", 1);
  AddFixup("UvAnimKeyVal0", "UvAnimData", 1);
  AddFixup("UvAnimMatName0", "UvAnimData", 1);
  PutWord(0);
  AddLabel("UvAnimName0");
  PutString16("animation0");
  AddLabel("UvAnimMatName0");
  // The scroll finds the water geometry by its texture.
  PutString16(TexturePath(MATERIAL_WATER));
  AddLabel("UvAnimKey0");
  // From key time 0 to 300 the second value component runs from 0 to 1, while the others stay
  // constant.
  PutWords({0, 300});
  AddLabel("UvAnimKeyVal0");
  PutFloats({0, 0, 0, 1, 0, 1, 0, 1});
  // The last key ends inside a row: the block is padded to whole rows so that its size covers it.
  while (m_uSize % 16 != 0) PutByte(0);
  AddLabel("UvAnimDataEnd");
}
