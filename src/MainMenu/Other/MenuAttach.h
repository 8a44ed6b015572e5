#pragma once
// The club-house screens hang their items under the menu's 2D layer 3 while they show and take them
// off when they leave: these do it for any mix of items, arrays of items and glyph strings.
#include <cstddef>

#include "MainMenu/Main/MainMenu.h"
#include "MainMenu/Other/MenuGlyphString.h"

// The menu's layer 3, null while there is no menu.
inline CSceneNode* MenuItemLayer() {
  CMainMenu* menu = CMainMenu::GetInstance();
  return menu ? menu->GetLayer(3) : nullptr;
}

template <class Item>
void MenuAttachTo(CSceneNode* layer, Item& item) {
  item.Detach();
  item.SetParent(layer);
}
inline void MenuAttachTo(CSceneNode* layer, MenuGlyphSprites& glyphs) { glyphs.Attach(layer); }
template <class Item, std::size_t N>
void MenuAttachTo(CSceneNode* layer, Item (&items)[N]) {
  for (Item& item : items) MenuAttachTo(layer, item);
}

// Moves every item under layer 3; false, with nothing moved, while there is no layer.
template <class... Groups>
bool MenuAttach(Groups&... groups) {
  CSceneNode* layer = MenuItemLayer();
  if (!layer) return false;
  (MenuAttachTo(layer, groups), ...);
  return true;
}

template <class Item>
void MenuDetachFrom(Item& item) {
  item.Detach();
}
template <class Item, std::size_t N>
void MenuDetachFrom(Item (&items)[N]) {
  for (Item& item : items) MenuDetachFrom(item);
}

template <class... Groups>
void MenuDetach(Groups&... groups) {
  (MenuDetachFrom(groups), ...);
}
