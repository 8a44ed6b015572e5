/*
 * Supplies the defaults a renderer filter inherits: SetMediaType agrees to the type offered, and
 * the first paused sample is ignored.
 */
#include "streams.h"

CMediaType::CMediaType() : AM_MEDIA_TYPE{} {}

CBaseVideoRenderer::CBaseVideoRenderer(REFCLSID rclsid, LPCTSTR, LPUNKNOWN, HRESULT* phr)
    : ComObject(&IID_IBaseFilter, 0), m_clsid(rclsid) {
  if (phr) *phr = S_OK;
}

CBaseVideoRenderer::~CBaseVideoRenderer() = default;

HRESULT CBaseVideoRenderer::SetMediaType(const CMediaType*) { return S_OK; }

void CBaseVideoRenderer::OnReceiveFirstSample(IMediaSample*) {}
