#pragma once
// Our own declarations of the DirectShow base classes a program derives its filters from.
#include "dshow.h"
#include "win32/comobject.h"

typedef const char* LPCTSTR;

// A media type with the accessors the base classes offer.
class CMediaType : public AM_MEDIA_TYPE {
 public:
  CMediaType();
  const GUID* Type() const { return &majortype; }
  const GUID* Subtype() const { return &subtype; }
  const GUID* FormatType() const { return &formattype; }
  BYTE* Format() const { return pbFormat; }
  ULONG FormatLength() const { return cbFormat; }
};

// Base of a video renderer filter. The graph offers it media types (CheckMediaType), sets the chosen
// one (SetMediaType) and, while running, hands it each frame on the graph's streaming thread at the
// frame's presentation time (DoRenderSample). The reference count starts at 0, as for every object
// made with new and then held.
class CBaseVideoRenderer : public win32::ComObject<IBaseFilter> {
 public:
  CBaseVideoRenderer(REFCLSID rclsid, LPCTSTR pName, LPUNKNOWN pUnk, HRESULT* phr);
  ~CBaseVideoRenderer() override;
  CBaseVideoRenderer(const CBaseVideoRenderer&) = delete;
  CBaseVideoRenderer& operator=(const CBaseVideoRenderer&) = delete;

  virtual HRESULT CheckMediaType(const CMediaType* pmt) = 0;
  virtual HRESULT SetMediaType(const CMediaType* pmt);
  virtual HRESULT DoRenderSample(IMediaSample* pMediaSample) = 0;
  // The first sample that arrives while the graph is paused (before it runs).
  virtual void OnReceiveFirstSample(IMediaSample* pMediaSample);

  const CLSID& GetClassID() const { return m_clsid; }

 private:
  CLSID m_clsid;
};
