#pragma once
// The reference count and interface query that the objects of the substitutes share: an object
// answers IUnknown and its own interface id (none for objects only handed out by their creator),
// and deletes itself at its last Release. Objects with more interfaces override QueryInterface.
#include <atomic>

#include "win32/com.h"

namespace win32 {

template <class Interface>
class ComObject : public Interface {
 public:
  HRESULT QueryInterface(REFIID riid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!(riid == IID_IUnknown) && (!ownIid_ || !(riid == *ownIid_))) return E_NOINTERFACE;
    AddRef();
    *out = static_cast<Interface*>(this);
    return S_OK;
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }
  ULONG RefCount() const { return refs_; }

 protected:
  // Objects of the DirectShow base classes start at 0 references, the others at 1.
  explicit ComObject(const IID* ownIid = nullptr, ULONG initialRefs = 1)
      : ownIid_(ownIid), refs_(initialRefs) {}
  virtual ~ComObject() = default;

 private:
  const IID* ownIid_;
  std::atomic<ULONG> refs_;
};

}  // namespace win32
