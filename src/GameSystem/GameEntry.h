#pragma once
// The entry of the game thread, the first emulated console thread: the game's own `main`. A Linux
// program's global `main` is the process entry, so the game's keeps its name inside this namespace.
namespace game {
int main();
}
