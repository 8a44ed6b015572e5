/*
 * Defines the identifier of COM's root interface, which the header declares.
 */
#include "win32/com.h"

const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
