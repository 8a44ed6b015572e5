#pragma once
// Hooks the console's drawing calls up to the classes that draw: DMA channels 1 and 2 to the GS
// walkers and the frame pacing (and the walkers' own pacing hooks), the store-image call to the
// graphics class's texture manager.
// The shell calls it once the graphics class has started; tests that send DMA call it in set-up.
void InstallDrawingPath();
