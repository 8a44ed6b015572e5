#pragma once
// Common controls (the slider) are declared with the dialog classes.
#include "afxwin.h"
