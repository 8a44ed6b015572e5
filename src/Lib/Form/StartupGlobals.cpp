// The engine-wide objects that live from before WinMain to after it. Defined in one file so that
// they are constructed in this order and destroyed in the reverse one.
#include "Lib/Form/TaskList.h"
#include "Lib/HiG/HiG.h"
#include "Lib/Memory/GsMemoryMgr.h"
#include "Lib/Utillty/PadManager.h"

CHiG g_HiG;
CPadManager g_PadManager;
CPriorityList g_TaskList;
CGsMemoryMgr g_GsMemoryMgr;
