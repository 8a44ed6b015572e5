#pragma once
// The reference count and interface query that the objects of the substitutes share. An object
// answers IUnknown and its own interface ids (none for objects only handed out by their creator)
// with its first interface, and the id of each further interface base (IidOf, declared beside the
// interface) with that base; it deletes itself at its last Release.
#include <atomic>
#include <cstddef>

#include "win32/com.h"

namespace win32 {

template <class Interface, class... More>
class ComObject : public Interface, public More... {
 public:
  HRESULT QueryInterface(REFIID riid, void** out) override {
    if (!out) return E_POINTER;
    *out = Find(riid);
    if (!*out) return E_NOINTERFACE;
    AddRef();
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
  static constexpr std::size_t kMaxOwnIids = 4;

  // Objects of the DirectShow base classes start at 0 references, the others at 1.
  explicit ComObject(const IID* ownIid = nullptr, ULONG initialRefs = 1)
      : ownIids_{ownIid}, refs_(initialRefs) {}
  // An interface known by several ids (a texture is also a resource and a base texture).
  template <std::size_t N>
  explicit ComObject(const IID* const (&ownIids)[N], ULONG initialRefs = 1) : refs_(initialRefs) {
    static_assert(N <= kMaxOwnIids);
    for (std::size_t i = 0; i < N; ++i) ownIids_[i] = ownIids[i];
  }
  virtual ~ComObject() = default;

 private:
  void* Find(REFIID riid) {
    if (riid == IID_IUnknown) return static_cast<Interface*>(this);
    for (const IID* own : ownIids_)
      if (own && riid == *own) return static_cast<Interface*>(this);
    void* found = nullptr;
    ((found =
          found ? found : (riid == IidOf(static_cast<More*>(nullptr)) ? static_cast<More*>(this) : nullptr)),
     ...);
    return found;
  }

  const IID* ownIids_[kMaxOwnIids] = {};
  std::atomic<ULONG> refs_;
};

}  // namespace win32
