#pragma once
// STAND-INS until the application shell's diagnostics and key table are on main: the DirectX failure
// record of input calls and the application log line. Replace with DXCHECK and AppLog then.
#include <windows.h>

#include <string>
#include <vector>

// Stores the result; on failure logs a DXLOG-style line. True when the call succeeded.
bool InputDxCheck(HRESULT hr, const char* file, int line, const char* func);
#define INPUT_DXCHECK(call) InputDxCheck((call), __FILE__, __LINE__, #call)
void InputAppLog(const char* text);

namespace qmk::standin {
// Every input log line and failed call text of this run, for tests.
std::vector<std::string>& InputLogLines();
}  // namespace qmk::standin
