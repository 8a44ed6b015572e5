// Modules: the substitutes linked into the program register their library names and exports.
#include <strings.h>

#include <map>
#include <memory>
#include <mutex>

#include "win32/errors.h"
#include "win32/process.h"

namespace {

struct Module {
  std::string name;
  std::vector<std::pair<std::string, FARPROC>> exports;
};

// Orders names without regard to case, so lookups in different spellings find the same module.
struct CaseLess {
  bool operator()(const std::string& a, const std::string& b) const {
    return strcasecmp(a.c_str(), b.c_str()) < 0;
  }
};

struct Registry {
  std::mutex lock;
  std::map<std::string, std::shared_ptr<Module>, CaseLess> modules;
  // Loaded modules stay alive until freed, even when their name is unregistered meanwhile.
  std::map<HMODULE, std::shared_ptr<Module>> loaded;
};

Registry& Modules() {
  static auto* r = new Registry;
  return *r;
}

}  // namespace

namespace win32 {

void RegisterModule(const char* name, std::vector<std::pair<std::string, FARPROC>> exports) {
  std::lock_guard<std::mutex> lock(Modules().lock);
  // Registering a name again replaces its record; handles already loaded keep the old one and its
  // exports.
  Modules().modules[name] = std::make_shared<Module>(Module{name, std::move(exports)});
}

void UnregisterModule(const char* name) {
  std::lock_guard<std::mutex> lock(Modules().lock);
  Modules().modules.erase(name);
}

}  // namespace win32

HMODULE LoadLibraryA(LPCSTR name) {
  if (!name) return nullptr;
  std::lock_guard<std::mutex> lock(Modules().lock);
  auto it = Modules().modules.find(name);
  if (it == Modules().modules.end()) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  // The handle is the record's address. Loading a module twice gives the same handle and a single
  // entry in loaded, so one FreeLibrary removes it.
  HMODULE handle = reinterpret_cast<HMODULE>(it->second.get());
  Modules().loaded[handle] = it->second;
  return handle;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR name) {
  std::lock_guard<std::mutex> lock(Modules().lock);
  // Only handles in loaded are accepted, and the pointer is not followed before it is found there,
  // so a stale handle fails with an error.
  auto it = Modules().loaded.find(module);
  if (it == Modules().loaded.end() || !name) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // Unlike module names, export names must match in case.
  for (const auto& [exportName, proc] : it->second->exports)
    if (exportName == name) return proc;
  SetLastError(ERROR_PROC_NOT_FOUND);
  return nullptr;
}

BOOL FreeLibrary(HMODULE module) {
  std::lock_guard<std::mutex> lock(Modules().lock);
  // Drops this reference; the record itself goes once it is no longer registered either.
  return Modules().loaded.erase(module) ? TRUE : FALSE;
}
