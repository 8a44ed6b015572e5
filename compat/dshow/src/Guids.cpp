/*
 * Defines the class, interface and media identifiers from one pattern in which only the macro
 * argument differs, so no number may be used twice. The argument lands in both the first field and
 * the last byte: 10 gives 0x50444D0A and 0x0A.
 */
#include "dshow.h"

// Identifiers of this substitute; they are only compared inside this process.
#define PELMO_DSHOW_GUID(n)                                                              \
  {                                                                                      \
    0x50444D00u + (n), 0x4453, 0x4857, { 0x8F, 0x4D, 0x4F, 0x56, 0x49, 0x45, 0x00, (n) } \
  }
const CLSID CLSID_FilterGraph = PELMO_DSHOW_GUID(1);
const IID IID_IGraphBuilder = PELMO_DSHOW_GUID(2);
const IID IID_IMediaControl = PELMO_DSHOW_GUID(3);
const IID IID_IMediaEvent = PELMO_DSHOW_GUID(4);
const IID IID_IMediaPosition = PELMO_DSHOW_GUID(5);
const IID IID_IBasicAudio = PELMO_DSHOW_GUID(6);
const IID IID_IBaseFilter = PELMO_DSHOW_GUID(7);
const GUID MEDIATYPE_Video = PELMO_DSHOW_GUID(8);
const GUID MEDIASUBTYPE_RGB24 = PELMO_DSHOW_GUID(9);
const GUID MEDIASUBTYPE_RGB32 = PELMO_DSHOW_GUID(10);
const GUID FORMAT_VideoInfo = PELMO_DSHOW_GUID(11);
