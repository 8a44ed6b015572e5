/*
 * Implements one input device on top of the current backend, from setup through acquisition to
 * reading. SetDataFormat turns the caller's object list into mappings_, and Acquire refuses to run
 * before that has succeeded. GetDeviceState then takes one reading from the backend and writes it
 * through the mappings into the caller's record. Acquire, Poll and GetDeviceState each check that
 * the device is attached and its window active, and drop the acquisition if not, after which the
 * caller must acquire again. Force effects reach the backend through SendForce.
 */
#include "Device.h"

#include <cstdio>
#include <cstring>

#include "Effect.h"

namespace dinput::detail {

namespace {

// Indexed by axis number. Axes 6 and 7 share the slider GUID, so a GUID alone identifies only the
// first six, and SetDataFormat handles sliders separately.
constexpr const GUID* kAxisGuids[8] = {&GUID_XAxis,  &GUID_YAxis,  &GUID_ZAxis,  &GUID_RxAxis,
                                       &GUID_RyAxis, &GUID_RzAxis, &GUID_Slider, &GUID_Slider};

// Longer names are cut to 259 characters, and the result is terminated either way.
void CopyName(CHAR (&out)[260], const char* text) { std::snprintf(out, sizeof out, "%s", text); }

DWORD DevType(DeviceKind kind) {
  return kind == DeviceKind::kMouse      ? DI8DEVTYPE_MOUSE
         : kind == DeviceKind::kKeyboard ? DI8DEVTYPE_KEYBOARD
                                         : DI8DEVTYPE_GAMEPAD;
}

}  // namespace

void FillInstance(const DeviceDesc& desc, DeviceKind kind, DIDEVICEINSTANCEA& info) {
  // Clears everything after the leading dwSize, which belongs to the caller and must be set before
  // this call.
  std::memset(reinterpret_cast<BYTE*>(&info) + sizeof(DWORD), 0, sizeof(DIDEVICEINSTANCEA) - sizeof(DWORD));
  info.guidInstance = desc.instance;
  info.guidProduct = desc.product;
  info.dwDevType = DevType(kind);
  CopyName(info.tszInstanceName, desc.name.c_str());
  CopyName(info.tszProductName, desc.name.c_str());
}

Device::Device(DeviceKind kind, const DeviceDesc& desc) : kind_(kind), desc_(desc) {
  CurrentBackend().DeviceCountChanged(1);
  // A failed open is not fatal here: open_ stays false and Acquire tries again.
  if (kind_ == DeviceKind::kJoystick) open_ = CurrentBackend().Open(desc_.key);
}

Device::~Device() {
  // A device can be destroyed while still acquired, so the desktop's mouse has to be given back
  // here too.
  if (acquired_ && ExclusiveMouse()) CurrentBackend().CaptureMouse(false);
  CurrentBackend().DeviceCountChanged(-1);
  if (kind_ == DeviceKind::kJoystick && open_) CurrentBackend().Close(desc_.key);
}

int Device::AxisCount() const {
  if (kind_ == DeviceKind::kMouse) return 3;
  return kind_ == DeviceKind::kJoystick ? desc_.axes : 0;
}
int Device::ButtonCount() const {
  if (kind_ == DeviceKind::kMouse) return 4;
  return kind_ == DeviceKind::kJoystick ? desc_.buttons : 256;
}
int Device::PovCount() const { return kind_ == DeviceKind::kJoystick ? desc_.povs : 0; }

// The mouse and keyboard count as always present; only controllers can be unplugged.
bool Device::Gone() { return kind_ == DeviceKind::kJoystick && !CurrentBackend().Attached(desc_.key); }

HRESULT Device::GetCapabilities(DIDEVCAPS* caps) {
  if (HRESULT hr = CurrentBackend().Failure("GetCapabilities"); FAILED(hr)) return hr;
  if (!caps || caps->dwSize != sizeof(DIDEVCAPS)) return DIERR_INVALIDPARAM;
  std::memset(reinterpret_cast<BYTE*>(caps) + sizeof(DWORD), 0, sizeof(DIDEVCAPS) - sizeof(DWORD));
  // An unplugged controller still answers with its capabilities and merely loses the attached
  // flag.
  caps->dwFlags = Gone() ? 0 : DIDC_ATTACHED;
  if (desc_.forceFeedback) caps->dwFlags |= DIDC_FORCEFEEDBACK;
  caps->dwDevType = DevType(kind_);
  caps->dwAxes = AxisCount();
  caps->dwButtons = ButtonCount();
  caps->dwPOVs = PovCount();
  return DI_OK;
}

// Reports axes, then buttons, then POVs, and returns DI_OK even when the callback stops the
// listing early. One record is reused for every object, so a callback has to copy what it wants to
// keep.
HRESULT Device::EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA callback, LPVOID ref, DWORD flags) {
  if (HRESULT hr = CurrentBackend().Failure("EnumObjects"); FAILED(hr)) return hr;
  if (!callback) return DIERR_INVALIDPARAM;
  const DWORD kinds = flags & (DIDFT_AXIS | DIDFT_BUTTON | DIDFT_POV);
  // A filter that names none of the three kinds selects them all.
  auto wanted = [&](DWORD kind) { return kinds == 0 || (kinds & kind) != 0; };
  // Once a data format is set, an object is reported at the offset the format gave it, the first
  // match winning. Otherwise the fallback applies: axis 2 is reported at 2 * 4 = 8.
  auto offsetOf = [&](Source source, int index, DWORD fallback) {
    for (const Mapping& m : mappings_)
      if (m.source == source && m.index == index) return m.offset;
    return fallback;
  };
  DIDEVICEOBJECTINSTANCEA obj{};
  obj.dwSize = sizeof obj;
  auto emit = [&](const GUID& type, DWORD id, DWORD ofs, const char* name) {
    obj.guidType = type;
    obj.dwType = id;
    obj.dwOfs = ofs;
    CopyName(obj.tszName, name);
    return callback(&obj, ref) != DIENUM_STOP;
  };
  char name[32];
  if (wanted(DIDFT_AXIS)) {
    for (int i = 0; i < AxisCount(); ++i) {
      std::snprintf(name, sizeof name, "Axis %d", i);
      DWORD kind = kind_ == DeviceKind::kMouse ? DIDFT_RELAXIS : DIDFT_ABSAXIS;
      if (!emit(*kAxisGuids[i], kind | DIDFT_MAKEINSTANCE(i), offsetOf(Source::kAxis, i, i * 4), name))
        return DI_OK;
    }
  }
  if (wanted(DIDFT_BUTTON)) {
    for (int i = 0; i < ButtonCount(); ++i) {
      std::snprintf(name, sizeof name, "Button %d", i);
      Source s = kind_ == DeviceKind::kKeyboard ? Source::kKey : Source::kButton;
      const GUID& g = kind_ == DeviceKind::kKeyboard ? GUID_Key : GUID_Button;
      if (!emit(g, DIDFT_PSHBUTTON | DIDFT_MAKEINSTANCE(i), offsetOf(s, i, 0), name)) return DI_OK;
    }
  }
  if (wanted(DIDFT_POV)) {
    for (int i = 0; i < PovCount(); ++i) {
      std::snprintf(name, sizeof name, "POV %d", i);
      if (!emit(GUID_POV, DIDFT_POV | DIDFT_MAKEINSTANCE(i), offsetOf(Source::kPov, i, DIJOFS_POV(i)), name))
        return DI_OK;
    }
  }
  return DI_OK;
}

// Works in two stages: the header first selects axes, then the property is applied to them. Each
// check comes before the first write, so a refused call leaves the axis settings as they were.
HRESULT Device::SetProperty(REFGUID property, LPCDIPROPHEADER header) {
  if (HRESULT hr = CurrentBackend().Failure("SetProperty"); FAILED(hr)) return hr;
  if (!header || header->dwHeaderSize != sizeof(DIPROPHEADER)) return DIERR_INVALIDPARAM;
  // The axes the header names: the whole device, one axis by id, or one axis by its format offset.
  bool chosen[8] = {};
  if (header->dwHow == DIPH_DEVICE) {
    if (header->dwObj != 0) return DIERR_INVALIDPARAM;
    for (bool& c : chosen) c = true;
  } else if (header->dwHow == DIPH_BYID) {
    int axis = DIDFT_GETINSTANCE(header->dwObj);
    if (!(header->dwObj & DIDFT_AXIS) || axis >= AxisCount()) return DIERR_OBJECTNOTFOUND;
    chosen[axis] = true;
  } else if (header->dwHow == DIPH_BYOFFSET) {
    // Offsets are looked up in the current data format, so this form finds nothing until
    // SetDataFormat has succeeded.
    bool found = false;
    for (const Mapping& m : mappings_)
      if (m.source == Source::kAxis && m.offset == header->dwObj && m.index < AxisCount())
        chosen[m.index] = found = true;
    if (!found) return DIERR_OBJECTNOTFOUND;
  } else {
    return DIERR_INVALIDPARAM;
  }
  if (kind_ != DeviceKind::kJoystick) return DIERR_UNSUPPORTED;
  // Axis settings are fixed while the device is acquired; the caller must unacquire first.
  if (acquired_) return DIERR_ACQUIRED;
  if (property == DIPROP_RANGE) {
    if (header->dwSize != sizeof(DIPROPRANGE)) return DIERR_INVALIDPARAM;
    const auto* range = reinterpret_cast<const DIPROPRANGE*>(header);
    // An empty or reversed range is refused, so AxisValue can rely on a positive span. Negative
    // limits are fine, such as -1000..1000.
    if (range->lMin >= range->lMax) return DIERR_INVALIDPARAM;
    for (int i = 0; i < 8; ++i)
      if (chosen[i]) axes_[i].min = range->lMin, axes_[i].max = range->lMax;
    return DI_OK;
  }
  if (property == DIPROP_CALIBRATIONMODE) {
    if (header->dwSize != sizeof(DIPROPDWORD)) return DIERR_INVALIDPARAM;
    DWORD mode = reinterpret_cast<const DIPROPDWORD*>(header)->dwData;
    if (mode > DIPROPCALIBRATIONMODE_RAW) return DIERR_INVALIDPARAM;
    // Raw mode only bypasses the range; the stored min and max apply again when it is switched
    // off.
    for (int i = 0; i < 8; ++i)
      if (chosen[i]) axes_[i].raw = mode == DIPROPCALIBRATIONMODE_RAW;
    return DI_OK;
  }
  return DIERR_UNSUPPORTED;
}

HRESULT Device::SetDataFormat(LPCDIDATAFORMAT format) {
  if (HRESULT hr = CurrentBackend().Failure("SetDataFormat"); FAILED(hr)) return hr;
  if (!format || format->dwObjSize != sizeof(DIOBJECTDATAFORMAT) || (format->dwNumObjs && !format->rgodf) ||
      format->dwDataSize == 0 || format->dwDataSize % 4 != 0)
    return DIERR_INVALIDPARAM;
  if (acquired_) return DIERR_ACQUIRED;
  // Built aside and moved into mappings_ only after every object has passed, so a rejected format
  // leaves the previous one working.
  std::vector<Mapping> mappings;
  // Any-instance objects take the next free number of their kind: three such buttons become 0, 1
  // and 2. Sliders start at 6, behind the six axes that have GUIDs of their own. Explicit
  // instances do not advance the counters.
  int nextAxis = 0, nextSlider = 6, nextPov = 0, nextButton = 0;
  for (DWORD i = 0; i < format->dwNumObjs; ++i) {
    const DIOBJECTDATAFORMAT& o = format->rgodf[i];
    // The whole mask must match, because an explicit instance number sets some of the same bits.
    const bool any = (o.dwType & DIDFT_ANYINSTANCE) == DIDFT_ANYINSTANCE;
    const int instance = DIDFT_GETINSTANCE(o.dwType);
    Mapping m{};
    // Bytes the object occupies: four for axes and POVs, one for buttons and keys. The bounds test
    // below subtracts instead of adding, so a huge offset cannot wrap round. In an 80-byte record
    // a four-byte object fits at 76 but not at 77.
    DWORD size = 4;
    if (o.pguid && *o.pguid == GUID_Key) {
      m = {Source::kKey, instance, o.dwOfs};
      size = 1;
    } else if ((o.pguid && *o.pguid == GUID_POV) || (!o.pguid && (o.dwType & DIDFT_POV))) {
      m = {Source::kPov, any ? nextPov++ : instance, o.dwOfs};
    } else if ((o.pguid && *o.pguid == GUID_Button) || (!o.pguid && (o.dwType & DIDFT_BUTTON))) {
      m = {Source::kButton, any ? nextButton++ : instance, o.dwOfs};
      size = 1;
    } else if (o.pguid && *o.pguid == GUID_Slider) {
      m = {Source::kAxis, any ? nextSlider++ : 6 + instance, o.dwOfs};
    } else {
      int axis = -1;
      // An axis named by GUID takes its number from the GUID and ignores the instance; only an
      // axis without a GUID uses the counter or the instance.
      for (int a = 0; a < 6; ++a)
        if (o.pguid && *o.pguid == *kAxisGuids[a]) axis = a;
      if (axis < 0 && !o.pguid && (o.dwType & DIDFT_AXIS)) axis = any ? nextAxis++ : instance;
      if (axis < 0) return DIERR_INVALIDPARAM;
      m = {Source::kAxis, axis, o.dwOfs};
    }
    // Every object must land inside the caller's record.
    if (o.dwOfs > format->dwDataSize || size > format->dwDataSize - o.dwOfs) return DIERR_INVALIDPARAM;
    mappings.push_back(m);
  }
  mappings_ = std::move(mappings);
  dataSize_ = format->dwDataSize;
  formatSet_ = true;
  return DI_OK;
}

HRESULT Device::SetCooperativeLevel(HWND hwnd, DWORD flags) {
  if (HRESULT hr = CurrentBackend().Failure("SetCooperativeLevel"); FAILED(hr)) return hr;
  // Exactly one flag of each pair is required; neither or both is an error and leaves the old
  // level in place.
  const DWORD excl = flags & (DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE);
  const DWORD fore = flags & (DISCL_FOREGROUND | DISCL_BACKGROUND);
  if (excl == 0 || excl == (DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE) || fore == 0 ||
      fore == (DISCL_FOREGROUND | DISCL_BACKGROUND))
    return DIERR_INVALIDPARAM;
  CurrentBackend().CooperativeLevelSet(desc_.instance, flags);
  window_ = hwnd;
  level_ = flags;
  return DI_OK;
}

bool Device::InForeground() const {
  // This also covers a device whose cooperative level was never set, since level_ is then 0.
  if (!(level_ & DISCL_FOREGROUND)) return true;
  // A handle that names none of the program's windows has nothing to lose the foreground to.
  return !IsWindow(window_) || GetActiveWindow() == window_;
}

bool Device::ExclusiveMouse() const { return kind_ == DeviceKind::kMouse && (level_ & DISCL_EXCLUSIVE); }

void Device::Lose() {
  // Must run before acquired_ is cleared, since the test depends on it. A second call therefore
  // does nothing.
  if (acquired_ && ExclusiveMouse()) CurrentBackend().CaptureMouse(false);
  acquired_ = false;
}

HRESULT Device::GetDeviceInfo(DIDEVICEINSTANCEA* info) {
  if (!info || info->dwSize != sizeof(DIDEVICEINSTANCEA)) return DIERR_INVALIDPARAM;
  FillInstance(desc_, kind_, *info);
  return DI_OK;
}

// Attachment and foreground are checked before the already-acquired case, so a repeated call can
// also end an acquisition that no longer holds.
HRESULT Device::Acquire() {
  if (!formatSet_) return DIERR_INVALIDPARAM;
  if (Gone()) {
    Lose();
    return DIERR_INPUTLOST;
  }
  if (!InForeground()) {
    Lose();
    return DIERR_OTHERAPPHASPRIO;
  }
  if (kind_ == DeviceKind::kJoystick && !open_) open_ = CurrentBackend().Open(desc_.key);
  // Returning here keeps a repeated Acquire from capturing the mouse twice.
  if (acquired_) return S_FALSE;
  acquired_ = true;
  if (ExclusiveMouse()) CurrentBackend().CaptureMouse(true);
  return DI_OK;
}

HRESULT Device::Unacquire() {
  if (!acquired_) return DI_NOEFFECT;
  Lose();
  return DI_OK;
}

// Reads no data; it only confirms that the acquisition still holds.
HRESULT Device::Poll() {
  if (!acquired_) return DIERR_NOTACQUIRED;
  if (Gone() || !InForeground()) {
    Lose();
    return DIERR_INPUTLOST;
  }
  return DI_OK;
}

LONG Device::AxisValue(int axis, LONG raw) const {
  const AxisSetting& s = axes_[axis];
  if (s.raw) return raw;
  // Raw -32768..32767 onto min..max, to the nearest step.
  const std::int64_t span = static_cast<std::int64_t>(s.max) - s.min;
  const std::int64_t num = (static_cast<std::int64_t>(raw) + 32768) * span;
  // Adding half the divisor rounds to nearest, as num is never negative. For -1000..1000, raw 0
  // gives 32768 * 2000 / 65535, about 1000.02, so 1000 steps above min, which is 0. Raw -32768
  // gives exactly min and 32767 exactly max.
  return static_cast<LONG>(s.min + (num * 2 + 65535) / (2 * 65535));
}

HRESULT Device::GetDeviceState(DWORD size, LPVOID data) {
  // The size must equal the format's record size, because the mapping offsets were checked against
  // that size alone.
  if (!data || !formatSet_ || size != dataSize_) return DIERR_INVALIDPARAM;
  if (!acquired_) return DIERR_NOTACQUIRED;
  if (Gone() || !InForeground()) {
    Lose();
    return DIERR_INPUTLOST;
  }
  auto* out = static_cast<BYTE*>(data);
  // Bytes that no mapping covers read as zero.
  std::memset(out, 0, size);
  // memcpy is used because a format may place an object at an unaligned offset.
  auto put32 = [&](DWORD ofs, std::uint32_t v) { std::memcpy(out + ofs, &v, 4); };
  if (kind_ == DeviceKind::kJoystick) {
    RawJoystick raw;
    if (!CurrentBackend().ReadJoystick(desc_.key, raw)) {
      acquired_ = false;
      return DIERR_INPUTLOST;
    }
    // A format may list more than the controller has: missing axes read 0, missing POVs centred
    // and missing buttons up.
    for (const Mapping& m : mappings_) {
      if (m.source == Source::kAxis) {
        put32(m.offset,
              m.index < desc_.axes ? static_cast<std::uint32_t>(AxisValue(m.index, raw.axes[m.index])) : 0);
      } else if (m.source == Source::kPov) {
        put32(m.offset, m.index < desc_.povs && m.index < 4 ? raw.povs[m.index] : 0xFFFFFFFFu);
      } else if (m.source == Source::kButton) {
        out[m.offset] = m.index < desc_.buttons && m.index < 32 && raw.buttons[m.index] ? 0x80 : 0;
      }
    }
  } else if (kind_ == DeviceKind::kMouse) {
    RawMouse raw;
    CurrentBackend().ReadMouse(raw);
    // Ordered to match axis numbers 0, 1 and 2. These are movements since the last read, so no
    // range is applied.
    const LONG motion[3] = {raw.dx, raw.dy, raw.dz};
    for (const Mapping& m : mappings_) {
      if (m.source == Source::kAxis && m.index < 3)
        put32(m.offset, static_cast<std::uint32_t>(motion[m.index]));
      if (m.source == Source::kButton && m.index < 4) out[m.offset] = raw.buttons[m.index] ? 0x80 : 0;
    }
  } else {
    BYTE keys[256] = {};
    CurrentBackend().ReadKeyboard(keys);
    for (const Mapping& m : mappings_)
      if (m.source == Source::kKey && m.index < 256) out[m.offset] = keys[m.index];
  }
  return DI_OK;
}

HRESULT Device::EnumEffects(LPDIENUMEFFECTSCALLBACKA callback, LPVOID ref, DWORD effectType) {
  if (HRESULT hr = CurrentBackend().Failure("EnumEffects"); FAILED(hr)) return hr;
  if (!callback) return DIERR_INVALIDPARAM;
  // Only the low byte of the filter holds the effect type. A device without force feedback, or a
  // filter for another type, gives DI_OK with no callback.
  if (!desc_.forceFeedback || (effectType != DIEFT_ALL && (effectType & 0xFF) != DIEFT_CONSTANTFORCE))
    return DI_OK;
  DIEFFECTINFOA info{};
  info.dwSize = sizeof info;
  info.guid = GUID_ConstantForce;
  info.dwEffType = DIEFT_CONSTANTFORCE;
  info.dwStaticParams = DIEP_DURATION | DIEP_GAIN | DIEP_AXES | DIEP_DIRECTION | DIEP_TYPESPECIFICPARAMS;
  // Axes are missing here, so they are reported as fixed once the effect exists.
  info.dwDynamicParams = DIEP_DURATION | DIEP_GAIN | DIEP_DIRECTION;
  if (desc_.typeSpecificDynamic) info.dwDynamicParams |= DIEP_TYPESPECIFICPARAMS;
  CopyName(info.tszName, "Constant Force");
  // The callback's answer is not needed, as there is only this one effect to list.
  callback(&info, ref);
  return DI_OK;
}

HRESULT Device::CreateEffect(REFGUID effect, LPCDIEFFECT params, LPDIRECTINPUTEFFECT* out, LPUNKNOWN outer) {
  if (!out || outer) return DIERR_INVALIDPARAM;
  *out = nullptr;
  if (HRESULT hr = CurrentBackend().Failure("CreateEffect"); FAILED(hr)) return hr;
  if (!desc_.forceFeedback) return DIERR_UNSUPPORTED;
  if (!(effect == GUID_ConstantForce)) return DIERR_DEVICENOTREG;
  auto* created = new Effect(this);
  if (params) {
    // Axes and direction are left out of the mask, so only duration, gain and the type-specific
    // part are requested from params.
    HRESULT hr = created->SetParameters(params, DIEP_DURATION | DIEP_GAIN | DIEP_TYPESPECIFICPARAMS);
    if (FAILED(hr)) {
      created->Release();
      return hr;
    }
  }
  *out = created;
  return DI_OK;
}

// The result tells the effect whether the force was accepted; a departed controller is never
// passed to the backend.
bool Device::SendForce(LONG magnitude, DWORD durationUs) {
  if (Gone()) return false;
  return CurrentBackend().SetForce(desc_.key, magnitude, durationUs);
}

}  // namespace dinput::detail
