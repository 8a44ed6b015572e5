/*
 * Stands in for real input hardware with a backend whose devices, mouse and keys are set by calls.
 * ScriptedInput installs one Scripted object as the current backend and its methods write into
 * that object, while the Backend methods read the same fields back. Forces, cooperative levels and
 * the device count go the other way: the backend methods record them and ScriptedInput reports
 * them. No lock guards this shared state.
 */
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>

#include "Backend.h"
#include "dinputseam.h"

namespace dinput {
namespace {

struct ScriptedDevice {
  detail::DeviceDesc desc;
  detail::RawJoystick state;
  bool attached = true;
  std::vector<LONG> forces;
};

// An unplugged device keeps its entry with attached false, so its forces and GUIDs can still be
// asked for, while listing, opening, reading and forces treat it as absent.
class Scripted final : public detail::Backend {
 public:
  std::vector<detail::DeviceDesc> Controllers() override {
    std::vector<detail::DeviceDesc> out;
    for (auto& [key, d] : devices)
      if (d.attached) out.push_back(d.desc);
    return out;
  }
  bool Attached(std::uint32_t key) override {
    auto it = devices.find(key);
    return it != devices.end() && it->second.attached;
  }
  bool Open(std::uint32_t key) override { return Attached(key); }
  void Close(std::uint32_t) override {}
  bool ReadJoystick(std::uint32_t key, detail::RawJoystick& out) override {
    if (!Attached(key)) return false;
    // The hook runs before the copy, so what it sets is part of this very reading. It runs after
    // the attachment check, so a device it unplugs still answers this once.
    if (onRead) onRead();
    out = devices[key].state;
    return true;
  }
  void ReadMouse(detail::RawMouse& out) override {
    out = mouse;
    // Movement is relative and handed out once; the buttons persist. Two MoveMouse(3, 0) calls
    // before a read give dx 6, and the next read gives 0.
    mouse.dx = mouse.dy = mouse.dz = 0;
  }
  void ReadKeyboard(BYTE out[256]) override { std::memcpy(out, keys, 256); }
  void CaptureMouse(bool captured) override { mouseCaptured = captured; }
  bool SetForce(std::uint32_t key, LONG magnitude, DWORD) override {
    if (!Attached(key)) return false;
    // Keeps the strengths in order of arrival, zeros included, so a stop shows up as a final 0.
    // The duration is not recorded.
    devices[key].forces.push_back(magnitude);
    return true;
  }

  HRESULT Failure(const char* call) override {
    auto it = failures.find(call);
    return it == failures.end() ? S_OK : it->second;
  }
  void CooperativeLevelSet(const GUID& instance, DWORD flags) override { levels[Key(instance)] = flags; }
  void DeviceCountChanged(int delta) override { liveDevices += delta; }

  // Uses the raw bytes of the GUID as a map key. The explicit length keeps zero bytes from ending
  // the string early.
  static std::string Key(const GUID& g) { return std::string(reinterpret_cast<const char*>(&g), sizeof g); }

  // Throws std::out_of_range for a number Plug never returned; an unplugged device is still found.
  ScriptedDevice& Get(int device) {
    auto it = devices.find(static_cast<std::uint32_t>(device));
    if (it == devices.end()) throw std::out_of_range("no such scripted device");
    return it->second;
  }

  std::map<std::uint32_t, ScriptedDevice> devices;
  std::uint32_t nextKey = 1;
  detail::RawMouse mouse;
  bool mouseCaptured = false;
  BYTE keys[256] = {};
  std::map<std::string, HRESULT> failures;
  std::map<std::string, DWORD> levels;
  int liveDevices = 0;
  std::function<void()> onRead;
};

Scripted* g_script = nullptr;

}  // namespace

ScriptedInput::ScriptedInput() {
  if (g_script) throw std::logic_error("one scripted input at a time");
  g_script = new Scripted();
  detail::SetScriptedBackend(g_script);
}

ScriptedInput::~ScriptedInput() {
  // The backend is taken out before it is deleted, so CurrentBackend cannot return a freed object.
  detail::SetScriptedBackend(nullptr);
  delete g_script;
  g_script = nullptr;
}

int ScriptedInput::Plug(const ScriptedController& controller) {
  ScriptedDevice d;
  // Keys start at 1 and are not reused after Unplug, so a device plugged in later gets its own
  // instance GUID: key 2 gives 0x5C000002 as the first word.
  const std::uint32_t key = g_script->nextKey++;
  d.desc.key = key;
  d.desc.instance = GUID{0x5C000000u + key, 0x5C, 0x5C, {'S', 'C', 'R', 'I', 'P', 'T', 0, 0}};
  d.desc.product = detail::MakeProductGuid(controller.vendor, controller.product);
  d.desc.name = controller.name;
  // Counts are clamped to the same limits as the SDL backend's: 12 axes become 8, and -1 becomes
  // 0.
  d.desc.axes = controller.axes < 0 ? 0 : controller.axes > 8 ? 8 : controller.axes;
  d.desc.buttons = controller.buttons < 0 ? 0 : controller.buttons > 32 ? 32 : controller.buttons;
  d.desc.povs = controller.povs < 0 ? 0 : controller.povs > 4 ? 4 : controller.povs;
  d.desc.forceFeedback = controller.forceFeedback;
  d.desc.typeSpecificDynamic = controller.typeSpecificDynamic;
  g_script->devices[key] = d;
  return static_cast<int>(key);
}

void ScriptedInput::Unplug(int device) { g_script->Get(device).attached = false; }
void ScriptedInput::SetAxis(int device, int axis, LONG raw) {
  // The mask wraps the index into 0..7, so axis 9 writes axis 1. Buttons, hats, mouse buttons and
  // keys are masked likewise.
  g_script->Get(device).state.axes[axis & 7] = raw;
}
void ScriptedInput::SetButton(int device, int button, bool down) {
  g_script->Get(device).state.buttons[button & 31] = down;
}
void ScriptedInput::SetPov(int device, int pov, DWORD value) {
  g_script->Get(device).state.povs[pov & 3] = value;
}
void ScriptedInput::OnControllerRead(std::function<void()> hook) { g_script->onRead = std::move(hook); }
std::vector<LONG> ScriptedInput::Forces(int device) const { return g_script->Get(device).forces; }
void ScriptedInput::MoveMouse(LONG dx, LONG dy) {
  g_script->mouse.dx += dx;
  g_script->mouse.dy += dy;
}
void ScriptedInput::SetMouseButton(int button, bool down) { g_script->mouse.buttons[button & 3] = down; }
void ScriptedInput::SetKey(int code, bool down) { g_script->keys[code & 255] = down ? 0x80 : 0; }
GUID ScriptedInput::InstanceGuid(int device) const { return g_script->Get(device).desc.instance; }
GUID ScriptedInput::ProductGuid(int device) const { return g_script->Get(device).desc.product; }

void ScriptedInput::FailCall(const char* call, HRESULT hr) {
  // S_OK lifts the failure set for this call name; any other value stays until it is replaced or
  // lifted.
  if (hr == S_OK)
    g_script->failures.erase(call);
  else
    g_script->failures[call] = hr;
}

DWORD ScriptedInput::CooperativeLevel(const GUID& instance) const {
  auto it = g_script->levels.find(Scripted::Key(instance));
  // An instance whose level was never set answers 0.
  return it == g_script->levels.end() ? 0 : it->second;
}

bool ScriptedInput::MouseCaptured() const { return g_script->mouseCaptured; }

int ScriptedInput::LiveDevices() const { return g_script->liveDevices; }

}  // namespace dinput
