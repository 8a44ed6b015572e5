#include <new>

#include "FilterGraph.h"

// Nothing to set up: the graph needs no apartment.
HRESULT CoInitialize(LPVOID) { return S_OK; }
void CoUninitialize() {}

HRESULT CoCreateInstance(REFCLSID rclsid, LPUNKNOWN pUnkOuter, DWORD, REFIID riid, LPVOID* ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (!(rclsid == CLSID_FilterGraph)) return REGDB_E_CLASSNOTREG;
  if (pUnkOuter) return CLASS_E_NOAGGREGATION;
  auto* graph = new (std::nothrow) dshow::FilterGraph();
  if (!graph) return E_OUTOFMEMORY;
  HRESULT hr = graph->QueryInterface(riid, ppv);
  graph->Release();
  return hr;
}
