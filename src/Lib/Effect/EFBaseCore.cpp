// Showing and hiding an effect by its place in the scene.
#include "Lib/Effect/EFBaseCore.h"

void CEFBaseCore::SetVisible(bool visible) {
  m_bVisible = visible ? 1 : 0;
  if (visible) {
    if (GetParent() == nullptr) SetParent(m_pParentNode);
  } else {
    Detach();
  }
}
