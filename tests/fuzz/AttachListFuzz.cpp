// Fuzz target: collision attachment lists (.lst) read by CCollisionAttach::Create over a component
// with moving parts, with three model pairs in the folder the list names files in; the models are
// posed, a moving part is queried, and after the release the component is queried again.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "Lib/Collision/CollisionAttach.h"
#include "Lib/Collision/CollisionComponent.h"
#include "Lib/File/File.h"
#include "Lib/File/FileDevice.h"
#include "Lib/HiP/HiPRegister.h"
#include "Lib/HiP/HiPlugCache.h"
#include "Lib/Memory/MainHeap.h"
#include "Lib/Utillty/HiError.h"
#include "fixtures/AttachModel.h"
#include "fixtures/CollisionFile.h"

namespace {

void Quiet(const char*) {}

// The file stem and the node name are separate arguments, so a list finds the pair by file name
// while the node inside carries the part's spelling, as with blade and Blade.
void WriteModel(const std::string& name, const std::string& node, float dx, float dz) {
  const fixtures::AttachModelImages images = fixtures::MakeAttachModel(node, {0, 0, 0}, {dx, 0, dz}, 10);
  fuzz::WriteScratchFile("attach/" + name + ".gom", images.model.data(), images.model.size());
  fuzz::WriteScratchFile("attach/" + name + ".anm", images.anime.data(), images.anime.size());
}

// Parts "Blade" and "Door" (moving) and "Deck" (static): squares 2..4 in x and z at y = 5.
CCollisionComponent* MakeComponent() {
  fixtures::ColFile file;
  file.attrs = {fixtures::ColAttr{}};
  for (const char* name : {"Blade", "Deck", "Door"}) {
    fixtures::ColPart part;
    part.name = name;
    part.vertices = {{2, 5, 2}, {2, 5, 4}, {4, 5, 2}, {4, 5, 4}};
    // The two triangles share the edge from (2, 4) to (4, 2) in x and z, whose midpoint is (3, 3),
    // where Drop aims.
    part.indices = {0, 1, 2, 2, 1, 3};
    part.moving = std::string(name) != "Deck";
    // The box is far wider than the square: shifted by 10 in x, the square spans 12..14, still
    // inside 40.
    part.localBox = fixtures::ColBox{{-40, -1, -40}, {40, 20, 40}};
    file.parts.push_back(part);
  }
  static const std::vector<std::uint8_t> bytes = fixtures::BuildCollisionFile(file);
  std::uint8_t* image = CCollisionComponent::AllocImage(bytes.size());
  std::copy(bytes.begin(), bytes.end(), image);
  auto* component = new CCollisionComponent;
  // The image is built from fixed values, so a refusal here means a broken fixture, not a bad
  // input.
  if (!component->LoadImage(image, bytes.size())) std::abort();
  return component;
}

// Sweeps a sphere of radius 0.5 straight down from y = 10 to y = 1, across the squares' resting
// height of 5.
void Drop(CCollisionComponent& component) {
  COctreeNode* leaves[kLeafCapacity];
  CCollisionPart* candidates[kCandidateCapacity];
  CCollisionResult result;
  result.Init();
  // The result only points at these stack arrays, so it must not outlive this call.
  result.m_leaves = leaves;
  result.m_candidates = candidates;
  CollisionHits_Clear(result);
  Vector4 s{3, 10, 3, 1}, e{3, 1, 3, 1}, centre = s;
  float radius = 0.5f;
  component.TestSegment(CSphere{&centre, &radius}, CSegmentPtrs{&s, &e}, result);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Built on the first input and shared by all later ones, so Release has to leave the component
  // usable.
  static CCollisionComponent* const component = [] {
    if (!GetMainHeap()) InitMemory();
    HiSetErrorCallback(Quiet);
    HiP_RegisterPlugins();
    // The later "attach" paths are relative, so the working folder must be set before the
    // directory is made.
    if (chdir(fuzz::ScratchFolder().c_str()) != 0) std::abort();
    g_FileDevice.SetDefaultFlags(FILE_HOST);
    g_FileDevice.m_bHostMode = 1;
    g_FileDevice.Reset();
    std::filesystem::create_directories("attach");
    WriteModel("blade", "Blade", 10, 0);
    WriteModel("door", "Door", 0, 10);
    // No part of the component is named Flag, so a list can also name a readable model without a
    // counterpart.
    WriteModel("flag", "Flag", 0, 0);
    return MakeComponent();
  }();
  HiSetErrorCallback(Quiet);
  // Plugs cached by the previous input are dropped first, so each run starts alike.
  HiPlugCache_ClearAll();
  CCollisionAttach attach;
  attach.Create(component, "attach/", reinterpret_cast<const char*>(data), static_cast<std::uint32_t>(size));
  // Frame 7 comes twice to cover an update in which the frame does not advance.
  for (int frame : {3, 7, 7}) {
    attach.Update(frame);
    Drop(*component);
  }
  attach.Release();
  // The attachment is released but the component lives on, so this query would reach anything left
  // dangling in it.
  Drop(*component);
  HiPlugCache_ClearAll();
  return 0;
}
