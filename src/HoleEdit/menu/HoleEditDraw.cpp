// The pages' sprite pool and its draw node.
#include "HoleEdit/menu/HoleEditDraw.h"

#include <memory>
#include <vector>

#include "Lib/Scene/StateNodes.h"
#include "Menu/Main/MenuSprite.h"

namespace {

// A frame of the pages draws a few hundred sprites at most.
constexpr int kPoolLimit = 2048;

// Each sprite sits behind its own unique_ptr, so growing the vector never moves one already handed
// out. Entries from used onward are left over from earlier frames and wait to be taken again.
struct Pool {
  std::vector<std::unique_ptr<CMenuSprite>> sprites;
  int used = 0;
  CDepthStateNode depth2d, depth3d;
  Pool() {
    depth2d.Set(0, 0, 1);
    depth3d.Set(0, 1, 2);
  }
};

Pool& ThePool() {
  static Pool pool;
  return pool;
}

}  // namespace

namespace HoleEditDraw {

void Begin() { ThePool().used = 0; }

CMenuSprite* Next(TexRecord* texture, float width, float height) {
  Pool& pool = ThePool();
  if (pool.used >= kPoolLimit) return nullptr;
  // A new object is made only when the frame needs more than the pool holds; otherwise an old one
  // is taken and Setup gives it this call's texture and size.
  if (pool.used == static_cast<int>(pool.sprites.size()))
    pool.sprites.push_back(std::make_unique<CMenuSprite>());
  CMenuSprite* sprite = pool.sprites[pool.used++].get();
  sprite->Setup(texture, width, height, 0);
  return sprite;
}

CMenuSprite* Last() {
  Pool& pool = ThePool();
  return pool.used > 0 ? pool.sprites[pool.used - 1].get() : nullptr;
}

int Count() { return ThePool().used; }

void SetDepth(bool) {}

void Clear() {
  Pool& pool = ThePool();
  pool.sprites.clear();
  pool.used = 0;
}

}  // namespace HoleEditDraw

void HoleEditDrawNode::Draw() {
  Pool& pool = ThePool();
  pool.depth2d.Draw();
  for (int i = 0; i < pool.used; ++i) pool.sprites[i]->Draw();
  // The 3D depth state is put back for whatever is rendered after this node.
  pool.depth3d.Draw();
}
