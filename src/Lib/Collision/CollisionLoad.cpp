// Reading a collision file whole into one image that the component keeps and uses in place.
#include <cstring>

#include "Lib/Collision/CollisionComponent.h"
#include "Lib/File/File.h"

bool CCollisionComponent::Load(const char* path) {
  CFile file;
  if (!file.Open(path)) return false;
  const std::uint32_t size = file.GetSize();  // whole sectors
  std::uint8_t* image = AllocImage(size);
  const int read = file.ReadSync(image, static_cast<int>(size));
  file.Close();
  if (read < 0 || static_cast<std::uint32_t>(read) > size) {
    FreeImage(image);
    return false;
  }
  // The sector tail past the file's end reads as zeros.
  std::memset(image + read, 0, size - static_cast<std::uint32_t>(read));
  return LoadImage(image, size);
}
