#pragma once
// STAND-IN for the texture table's creation, the one call of the texture table that the game system
// makes. The texture table's own sources replace this library (pelmo_draw_standin) as a whole.

void Texture_CreateTable(int count);
