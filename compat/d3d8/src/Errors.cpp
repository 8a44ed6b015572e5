// Names and descriptions of the result codes the substitutes return.
#include <d3dx8mesh.h>
#include <dxerr8.h>

#include "d3d8types.h"

namespace {

// One row of the lookup table: a result code with its two texts. Keeping both texts in the same
// row means the name and description functions cannot disagree about which code they matched.
struct ErrorText {
  // Compared as the whole 32-bit value, severity and facility included. The code 2 alone therefore
  // selects nothing: 0x00000002 is DI_POLLEDDEVICE, a success code, while 0x80070002 is a failure
  // with facility 7.
  HRESULT hr;
  // Points to a string literal, as does the description, so the text lasts as long as the program
  // and a caller may keep the pointer but must not free or write to it.
  const char* name;
  const char* description;
};

// Builds a failure code in facility 7, the one for Win32 errors: FAC_WIN32(5) gives 0x80070005.
// Unlike HRESULT_FROM_WIN32, which maps 0 to S_OK, it sets the failure bit for every argument. The
// argument must fit in 16 bits, or it would spill into the facility field. Being a macro, it
// ignores the unnamed namespace and stays defined to the end of the file.
#define FAC_WIN32(code) MAKE_HRESULT(1, 7, code)
// The same construction with facility 0x878, used by the sound rows. The arguments are decimal, so
// DSHR(150) is 0x88780096, which helps when matching a row against a hexadecimal value in a log.
#define DSHR(code) MAKE_HRESULT(1, 0x878, code)

// Success codes have rows too, so a lookup is meaningful for any result and not just for failures.
// Row order matters, because the first row with a given value supplies the text. Facility 4
// numbers are defined per interface and may repeat between interfaces; here the input rows use
// 0x200 to 0x20A and the movie rows start at 0x216, so they do not collide. A new row needs a
// value that is not listed above it. Nothing writes to the table, so lookups need no lock.
const ErrorText kErrors[] = {
    {S_OK, "S_OK", "The call succeeded."},
    {S_FALSE, "S_FALSE", "The call succeeded with nothing to do."},
    {E_FAIL, "E_FAIL", "An undetermined error occurred."},
    {E_OUTOFMEMORY, "E_OUTOFMEMORY", "Not enough memory to complete the call."},
    {E_INVALIDARG, "E_INVALIDARG", "An invalid parameter was passed."},
    {E_NOTIMPL, "E_NOTIMPL", "The function is not implemented."},
    {E_NOINTERFACE, "E_NOINTERFACE", "The object does not support the requested interface."},
    {E_POINTER, "E_POINTER", "An invalid pointer was passed."},
    {FAC_WIN32(5), "E_ACCESSDENIED", "Access is denied."},
    {MAKE_HRESULT(1, 4, 0x110), "CLASS_E_NOAGGREGATION", "The object cannot be aggregated."},
    {MAKE_HRESULT(1, 4, 0x154), "REGDB_E_CLASSNOTREG", "The class is not registered."},
    {D3DERR_WRONGTEXTUREFORMAT, "D3DERR_WRONGTEXTUREFORMAT",
     "The texture format is not supported for this operation."},
    {D3DERR_UNSUPPORTEDCOLOROPERATION, "D3DERR_UNSUPPORTEDCOLOROPERATION",
     "The colour operation is not supported."},
    {D3DERR_UNSUPPORTEDCOLORARG, "D3DERR_UNSUPPORTEDCOLORARG", "The colour argument is not supported."},
    {D3DERR_UNSUPPORTEDALPHAOPERATION, "D3DERR_UNSUPPORTEDALPHAOPERATION",
     "The alpha operation is not supported."},
    {D3DERR_UNSUPPORTEDALPHAARG, "D3DERR_UNSUPPORTEDALPHAARG", "The alpha argument is not supported."},
    {D3DERR_TOOMANYOPERATIONS, "D3DERR_TOOMANYOPERATIONS",
     "More texture operations than the device supports."},
    {D3DERR_CONFLICTINGTEXTUREFILTER, "D3DERR_CONFLICTINGTEXTUREFILTER", "The texture filters conflict."},
    {D3DERR_UNSUPPORTEDFACTORVALUE, "D3DERR_UNSUPPORTEDFACTORVALUE",
     "The texture factor value is not supported."},
    {D3DERR_CONFLICTINGRENDERSTATE, "D3DERR_CONFLICTINGRENDERSTATE", "The render states conflict."},
    {D3DERR_UNSUPPORTEDTEXTUREFILTER, "D3DERR_UNSUPPORTEDTEXTUREFILTER",
     "The texture filter is not supported."},
    {D3DERR_CONFLICTINGTEXTUREPALETTE, "D3DERR_CONFLICTINGTEXTUREPALETTE", "The texture palettes conflict."},
    {D3DERR_DRIVERINTERNALERROR, "D3DERR_DRIVERINTERNALERROR", "An internal error of the renderer."},
    {D3DERR_NOTFOUND, "D3DERR_NOTFOUND", "The requested item was not found."},
    {D3DERR_MOREDATA, "D3DERR_MOREDATA", "More data is available than the buffer holds."},
    {D3DERR_DEVICELOST, "D3DERR_DEVICELOST", "The device is lost and cannot be restored yet."},
    {D3DERR_DEVICENOTRESET, "D3DERR_DEVICENOTRESET", "The device is lost and can be reset now."},
    {D3DERR_NOTAVAILABLE, "D3DERR_NOTAVAILABLE", "The queried technique or format is not available."},
    {D3DERR_OUTOFVIDEOMEMORY, "D3DERR_OUTOFVIDEOMEMORY", "Not enough display memory."},
    {D3DERR_INVALIDDEVICE, "D3DERR_INVALIDDEVICE", "The device type is not valid."},
    {D3DERR_INVALIDCALL, "D3DERR_INVALIDCALL", "The method call is invalid: a parameter may be wrong."},
    {D3DERR_DRIVERINVALIDCALL, "D3DERR_DRIVERINVALIDCALL", "The renderer refused the call."},
    {D3DXERR_CANNOTMODIFYINDEXBUFFER, "D3DXERR_CANNOTMODIFYINDEXBUFFER",
     "The index buffer cannot be modified."},
    {D3DXERR_INVALIDMESH, "D3DXERR_INVALIDMESH", "The mesh is invalid."},
    {D3DXERR_CANNOTATTRSORT, "D3DXERR_CANNOTATTRSORT", "Attribute sort is not supported."},
    {D3DXERR_SKINNINGNOTSUPPORTED, "D3DXERR_SKINNINGNOTSUPPORTED", "Skinning is not supported."},
    {D3DXERR_TOOMANYINFLUENCES, "D3DXERR_TOOMANYINFLUENCES", "Too many influences."},
    {D3DXERR_INVALIDDATA, "D3DXERR_INVALIDDATA", "The data is invalid."},
    {D3DXERR_LOADEDMESHHASNODATA, "D3DXERR_LOADEDMESHHASNODATA", "The mesh has no data."},
    // Sound.
    {DSHR(10), "DSERR_ALLOCATED", "The resources are already in use."},
    {DSHR(30), "DSERR_CONTROLUNAVAIL", "The buffer control is not available."},
    {DSHR(50), "DSERR_INVALIDCALL", "The call is not valid in the object's current state."},
    {DSHR(70), "DSERR_PRIOLEVELNEEDED", "A higher cooperative level is needed."},
    {DSHR(100), "DSERR_BADFORMAT", "The wave format is not supported."},
    {DSHR(120), "DSERR_NODRIVER", "No sound driver is available."},
    {DSHR(130), "DSERR_ALREADYINITIALIZED", "The object is already initialised."},
    {DSHR(150), "DSERR_BUFFERLOST", "The buffer memory was lost and must be restored."},
    {DSHR(160), "DSERR_OTHERAPPHASPRIO", "Another application has a higher priority."},
    {DSHR(170), "DSERR_UNINITIALIZED", "The object is not initialised."},
    {DSHR(180), "DSERR_BUFFERTOOSMALL", "The buffer is too small."},
    // Input.
    {FAC_WIN32(1150), "DIERR_OLDDIRECTINPUTVERSION", "The input interface version is too old."},
    {FAC_WIN32(1153), "DIERR_BETADIRECTINPUTVERSION", "The input interface version is a beta."},
    {FAC_WIN32(119), "DIERR_BADDRIVERVER", "The input driver is not compatible."},
    {FAC_WIN32(2), "DIERR_NOTFOUND", "The requested object does not exist."},
    {FAC_WIN32(21), "DIERR_NOTINITIALIZED", "The object is not initialised."},
    {FAC_WIN32(1247), "DIERR_ALREADYINITIALIZED", "The object is already initialised."},
    {FAC_WIN32(30), "DIERR_INPUTLOST", "Access to the input device was lost; acquire it again."},
    {FAC_WIN32(170), "DIERR_ACQUIRED", "The device is acquired; the operation needs it unacquired."},
    {FAC_WIN32(12), "DIERR_NOTACQUIRED", "The device is not acquired."},
    {MAKE_HRESULT(1, 4, 0x200), "DIERR_INSUFFICIENTPRIVS", "Not enough privileges for the operation."},
    {MAKE_HRESULT(1, 4, 0x201), "DIERR_DEVICEFULL", "The device holds too many effects."},
    {MAKE_HRESULT(1, 4, 0x202), "DIERR_MOREDATA", "Not all data fit into the buffer."},
    {MAKE_HRESULT(1, 4, 0x203), "DIERR_NOTDOWNLOADED", "The effect is not downloaded."},
    {MAKE_HRESULT(1, 4, 0x204), "DIERR_HASEFFECTS", "The device still has effects."},
    {MAKE_HRESULT(1, 4, 0x205), "DIERR_NOTEXCLUSIVEACQUIRED", "The device is not acquired exclusively."},
    {MAKE_HRESULT(1, 4, 0x206), "DIERR_INCOMPLETEEFFECT", "The effect is missing parameters."},
    {MAKE_HRESULT(1, 4, 0x207), "DIERR_NOTBUFFERED", "The device is not buffered."},
    {MAKE_HRESULT(1, 4, 0x208), "DIERR_EFFECTPLAYING", "The effect is playing."},
    {MAKE_HRESULT(1, 4, 0x209), "DIERR_UNPLUGGED", "The device was unplugged."},
    {MAKE_HRESULT(1, 4, 0x20A), "DIERR_REPORTFULL", "The report is full."},
    {MAKE_HRESULT(0, 0, 2), "DI_POLLEDDEVICE", "The device must be polled."},
    {MAKE_HRESULT(0, 0, 3), "DI_DOWNLOADSKIPPED", "The effect was not downloaded."},
    {MAKE_HRESULT(0, 0, 4), "DI_EFFECTRESTARTED", "The effect was restarted."},
    {MAKE_HRESULT(0, 0, 8), "DI_TRUNCATED", "The parameters were truncated."},
    // Movies.
    {MAKE_HRESULT(1, 4, 0x227), "VFW_E_WRONG_STATE", "The operation is not allowed in this state."},
    {MAKE_HRESULT(1, 4, 0x22A), "VFW_E_TYPE_NOT_ACCEPTED", "The media type is not accepted."},
    {MAKE_HRESULT(1, 4, 0x216), "VFW_E_NOT_FOUND", "The object was not found."},
    {MAKE_HRESULT(1, 4, 0x265), "VFW_E_CANNOT_RENDER", "No combination of filters could render the stream."},
    {MAKE_HRESULT(1, 4, 0x256), "VFW_E_UNKNOWN_FILE_TYPE", "The file type is not recognised."},
    {MAKE_HRESULT(1, 4, 0x241), "VFW_E_NOT_CONNECTED", "The pin is not connected."},
    {MAKE_HRESULT(1, 4, 0x22D), "VFW_E_UNSUPPORTED_STREAM", "The stream format is not supported."},
    {MAKE_HRESULT(1, 7, 2), "HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)", "The file was not found."},
};

// Scans the table from the top and returns the first row whose code equals hr. For 0x80070002 that
// is the DIERR_NOTFOUND row, since the input rows come before the movie rows. The returned pointer
// refers into the static table and is not owned by the caller.
const ErrorText* Find(HRESULT hr) {
  // The loop variable has to be a reference: with a copy, the address returned below would point
  // to a local that is gone once the function returns.
  for (const ErrorText& e : kErrors)
    if (e.hr == hr) return &e;
  // Reached only after every row has been compared; both callers test for null before they read a
  // text.
  return nullptr;
}

}  // namespace

// Returns the symbolic name for a code, for example "DSERR_BUFFERLOST" for 0x88780096. The result
// is never null, so it can go straight into a printf-style %s.
const char* DXGetErrorString8A(HRESULT hr) {
  const ErrorText* e = Find(hr);
  // An unlisted code, whether success or failure, gets this fixed text, which does not contain the
  // number; a caller that needs to identify such a code has to print hr itself.
  return e ? e->name : "Unknown";
}

// Does the same lookup as the name function but returns the sentence, so 0x88780096 gives "The
// buffer memory was lost and must be restored."
const char* DXGetErrorDescription8A(HRESULT hr) {
  const ErrorText* e = Find(hr);
  // The fallback differs from the "Unknown" of the name function, so code that checks for an
  // unlisted result must compare with the text of the function it called.
  return e ? e->description : "n/a";
}
