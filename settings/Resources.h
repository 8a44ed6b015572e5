#pragma once
// The dialog resources and strings of the settings tool.
#include <afxwin.h>

// Registers every dialog resource of the tool with the dialog classes.
void RegisterToolResources();
// A string resource (code page 932); empty when there is none.
const char* LoadToolString(unsigned id);
