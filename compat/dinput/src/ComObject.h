#pragma once
// Reference counting and the interface query shared by the substitute's objects: each answers
// IUnknown and its own interface id (none for objects only handed out by their creator).
#include "dinput.h"

namespace dinput::detail {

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

 protected:
  explicit ComObject(const IID* ownIid = nullptr) : ownIid_(ownIid) {}
  virtual ~ComObject() = default;

 private:
  const IID* ownIid_;
  ULONG refs_ = 1;
};

}  // namespace dinput::detail
