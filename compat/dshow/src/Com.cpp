/*
 * Creates filter graphs, the one class offered here, and hands out the requested interface.
 */
#include <new>

#include "FilterGraph.h"

HRESULT CoCreateInstance(REFCLSID rclsid, LPUNKNOWN pUnkOuter, DWORD, REFIID riid, LPVOID* ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (!(rclsid == CLSID_FilterGraph)) return REGDB_E_CLASSNOTREG;
  if (pUnkOuter) return CLASS_E_NOAGGREGATION;
  auto* graph = new (std::nothrow) dshow::FilterGraph();
  if (!graph) return E_OUTOFMEMORY;
  HRESULT hr = graph->QueryInterface(riid, ppv);
  // Drops the local hold; a successful query has given the caller its own.
  graph->Release();
  return hr;
}
