// Must not compile: the platform layer does not see the engine (its include root shows only qmk/).
#include "Lib/Memory/Heap.h"
