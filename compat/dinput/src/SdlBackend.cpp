// Game controllers, rumble and the mouse from SDL2.
#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "Backend.h"

namespace dinput::detail {
namespace {

// Joysticks are addressed by SDL instance id. Open stores the handle in opened_, and Attached,
// ReadJoystick and SetForce look it up there, so a key that has not been opened counts as absent
// for them.
class Sdl final : public Backend {
 public:
  std::vector<DeviceDesc> Controllers() override {
    std::vector<DeviceDesc> out;
    if (!Ready()) return out;
    SDL_JoystickUpdate();
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      // Each joystick is opened just long enough to describe it. SDL counts opens, so the close
      // below leaves a handle held through Open usable.
      SDL_Joystick* joy = SDL_JoystickOpen(i);
      if (!joy) continue;
      DeviceDesc d;
      // The instance id stays with a joystick while it is connected, whereas the index i can shift
      // when another is plugged or pulled.
      d.key = static_cast<std::uint32_t>(SDL_JoystickInstanceID(joy));
      SDL_JoystickGUID sg = SDL_JoystickGetGUID(joy);
      static_assert(sizeof sg.data == sizeof(GUID));
      std::memcpy(&d.instance, sg.data, sizeof(GUID));
      // Two identical pads share SDL's GUID: the instance id tells them apart.
      d.instance.Data1 ^= d.key;
      d.product = MakeProductGuid(SDL_JoystickGetVendor(joy), SDL_JoystickGetProduct(joy));
      const char* name = SDL_JoystickName(joy);
      d.name = name ? name : "Game controller";
      d.axes = std::min(SDL_JoystickNumAxes(joy), 8);
      d.buttons = std::min(SDL_JoystickNumButtons(joy), 32);
      d.povs = std::min(SDL_JoystickNumHats(joy), 4);
      d.forceFeedback = SDL_JoystickHasRumble(joy) == SDL_TRUE;
      out.push_back(d);
      SDL_JoystickClose(joy);
    }
    return out;
  }
  bool Attached(std::uint32_t key) override {
    SDL_Joystick* joy = Find(key);
    return joy && SDL_JoystickGetAttached(joy);
  }
  bool Open(std::uint32_t key) override {
    if (!Ready()) return false;
    // SDL_JoystickOpen takes an index, so the index that now belongs to the key has to be searched
    // for first.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (static_cast<std::uint32_t>(SDL_JoystickGetDeviceInstanceID(i)) == key) {
        SDL_Joystick* joy = SDL_JoystickOpen(i);
        if (!joy) return false;
        // Opening a joystick again returns the same SDL handle with its count raised, and count
        // mirrors that here.
        ++opened_[key].count;
        opened_[key].joy = joy;
        return true;
      }
    }
    return false;
  }
  void Close(std::uint32_t key) override {
    auto it = opened_.find(key);
    if (it == opened_.end()) return;
    // Gives back one open. After two Opens, the first Close leaves count 1 and the entry usable;
    // the second erases it. A key that is not open is ignored.
    SDL_JoystickClose(it->second.joy);
    if (--it->second.count == 0) opened_.erase(it);
  }
  bool ReadJoystick(std::uint32_t key, RawJoystick& out) override {
    SDL_Joystick* joy = Find(key);
    if (!joy) return false;
    // SDL refreshes its joystick values here; without it the reads below could return old
    // positions and miss an unplugging.
    SDL_JoystickUpdate();
    if (!SDL_JoystickGetAttached(joy)) return false;
    // Entries past the device's own number of axes, buttons or hats are left as the caller passed
    // them.
    for (int i = 0; i < std::min(SDL_JoystickNumAxes(joy), 8); ++i) out.axes[i] = SDL_JoystickGetAxis(joy, i);
    for (int i = 0; i < std::min(SDL_JoystickNumButtons(joy), 32); ++i)
      out.buttons[i] = SDL_JoystickGetButton(joy, i) != 0;
    for (int i = 0; i < std::min(SDL_JoystickNumHats(joy), 4); ++i)
      out.povs[i] = HatToPov(SDL_JoystickGetHat(joy, i));
    return true;
  }
  void ReadMouse(RawMouse& out) override {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    int dx = 0, dy = 0;
    // SDL reports the movement since the previous call, so each read uses it up. Without the video
    // subsystem, out is left untouched.
    Uint32 buttons = SDL_GetRelativeMouseState(&dx, &dy);
    out.dx = dx;
    out.dy = dy;
    out.buttons[0] = buttons & SDL_BUTTON(SDL_BUTTON_LEFT);
    out.buttons[1] = buttons & SDL_BUTTON(SDL_BUTTON_RIGHT);
    out.buttons[2] = buttons & SDL_BUTTON(SDL_BUTTON_MIDDLE);
    out.buttons[3] = buttons & SDL_BUTTON(SDL_BUTTON_X1);
  }
  void ReadKeyboard(BYTE keys[256]) override { KeyboardFromKeyTable(keys); }
  void CaptureMouse(bool captured) override {
    // SDL's relative mode hides the cursor and keeps it in the window while the window has the focus.
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE);
  }
  bool SetForce(std::uint32_t key, LONG magnitude, DWORD durationUs) override {
    SDL_Joystick* joy = Find(key);
    if (!joy) return false;
    // Maps 0..DI_FFNOMINALMAX to SDL's 0..65535, rounding down: 5000 gives 32767. The magnitude
    // must lie in that range, as Effect::Strength ensures, to fit 16 bits.
    const Uint16 strength =
        static_cast<Uint16>(static_cast<std::int64_t>(magnitude) * 65535 / DI_FFNOMINALMAX);
    // Microseconds become whole milliseconds, rounded down: 250999 gives 250. A zero magnitude is
    // sent with duration 0, which stops the rumble.
    const Uint32 ms = durationUs == INFINITE ? SDL_HAPTIC_INFINITY : durationUs / 1000;
    SDL_JoystickRumble(joy, strength, strength, magnitude ? ms : 0);
    return true;
  }

 private:
  struct Opened {
    SDL_Joystick* joy = nullptr;
    int count = 0;
  };
  // Starts the joystick subsystem on first need. After a failure the next call tries again, and
  // meanwhile Controllers lists nothing and Open fails. The signal hint has to be set before the
  // initialization to have an effect.
  bool Ready() {
    if (SDL_WasInit(SDL_INIT_JOYSTICK)) return true;
    // SDL's own SIGINT/SIGTERM handlers would turn the signals into events nobody reads: each program
    // keeps its own handling.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    return SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
  }
  SDL_Joystick* Find(std::uint32_t key) {
    auto it = opened_.find(key);
    return it == opened_.end() ? nullptr : it->second.joy;
  }
  // Hundredths of a degree clockwise from up, so right is 9000; a centred hat gives 0xFFFFFFFF.
  static DWORD HatToPov(Uint8 hat) {
    switch (hat) {
      case SDL_HAT_UP:
        return 0;
      case SDL_HAT_RIGHTUP:
        return 4500;
      case SDL_HAT_RIGHT:
        return 9000;
      case SDL_HAT_RIGHTDOWN:
        return 13500;
      case SDL_HAT_DOWN:
        return 18000;
      case SDL_HAT_LEFTDOWN:
        return 22500;
      case SDL_HAT_LEFT:
        return 27000;
      case SDL_HAT_LEFTUP:
        return 31500;
      default:
        return 0xFFFFFFFFu;
    }
  }
  std::map<std::uint32_t, Opened> opened_;
};

Backend* g_scripted = nullptr;

}  // namespace

// The scripted backend wins while one is set. The SDL one is built on the first call that needs
// it, and a reference obtained earlier does not follow a later switch.
Backend& CurrentBackend() {
  if (g_scripted) return *g_scripted;
  static Sdl sdl;
  return sdl;
}

// Does not take ownership; null switches back to SDL.
void SetScriptedBackend(Backend* backend) { g_scripted = backend; }

}  // namespace dinput::detail
