#pragma once
// What the menus add to the item master data: the description texts of club sets, balls and
// accessories in a wide and a narrow layout, the counts and point values of each kind, the stock
// golfers' default club and ball, the golfer select grid's order, and the equipment points.
#include <cstdint>

constexpr int MenuItemCount_Club = 39;
constexpr int MenuItemCount_Ball = 31;
constexpr int MenuItemCount_Accessory = 29;

// Item ids of each kind: clubs 1-39, balls 40-70, accessories 71-99 (0 is no item).
constexpr int kMenuFirstClub = 1;
constexpr int kMenuFirstBall = 40;
constexpr int kMenuFirstAccessory = 71;
constexpr int kMenuLastItem = 99;

// The description of an item index of its kind (Shift-JIS, every line ended by "\n"); null outside
// the kind. The wide layout has at most 28 full-width characters a line, the Box layout 17.
const char* MenuItemText_Club(int index);
const char* MenuItemText_Ball(int index);
const char* MenuItemText_Accessory(int index);
const char* MenuItemText_ClubBox(int index);
const char* MenuItemText_BallBox(int index);
const char* MenuItemText_AccessoryBox(int index);

// The point value of item index of its kind from the master data; 0 outside the kind.
int MenuItemPoints_Club(int index);
int MenuItemPoints_Ball(int index);
int MenuItemPoints_Accessory(int index);
// The point value of any item id (0 for none).
int MenuItemPoints(int item);

// The stock golfers' (0-12) default club and ball ids; 0 for any other character.
int MenuDefaultClub(int chara);
int MenuDefaultBall(int chara);

// The golfer select grid: position 0-16 (custom golfers first) and 0-12 (stock golfers only).
int CharSelect_OrderToChara(int position);
int CharSelect_OrderToStockChara(int position);

// The equipment points. who 100 is the menus' current player; 4 and above the default club and ball
// of stock golfer who - 4; 0-3 the four slots of that player (from items slot by slot when given,
// an empty slot of the player staying empty). With sumOnly the points used, else the capacity of
// chara minus them.
std::int16_t MenuItem_CalcPoints(int chara, const std::int16_t* items, int who, bool sumOnly);
