// STAND-IN: see DxErrorTextStandIn.h.
#include "qmk/standin/DxErrorTextStandIn.h"

namespace {
struct ErrorText {
  HRESULT hr;
  const char* name;
  const char* description;
};
const ErrorText kTexts[] = {
    {S_OK, "S_OK", "The call succeeded."},
    {E_FAIL, "E_FAIL", "An undetermined error occurred."},
    {E_OUTOFMEMORY, "E_OUTOFMEMORY", "Not enough memory to complete the call."},
    {E_INVALIDARG, "E_INVALIDARG", "An invalid parameter was passed."},
    {E_NOTIMPL, "E_NOTIMPL", "The function is not implemented."},
};
// Compares the exact HRESULT with each row in turn and returns null for a code that is not listed,
// which both callers must handle.
const ErrorText* Find(HRESULT hr) {
  for (const ErrorText& t : kTexts)
    if (t.hr == hr) return &t;
  return nullptr;
}
}  // namespace

// An unlisted code yields a fixed text, so the result is never null and can go straight into a log
// line.
const char* DXGetErrorString8A(HRESULT hr) {
  const ErrorText* t = Find(hr);
  return t ? t->name : "Unknown";
}

const char* DXGetErrorDescription8A(HRESULT hr) {
  const ErrorText* t = Find(hr);
  return t ? t->description : "n/a";
}
