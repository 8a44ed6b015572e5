/*
 * Provides a stopwatch shared by the whole process, and helpers that keep numbers and GUIDs as
 * registry values. The timer commands work on one mutex-guarded state that holds
 * performance-counter ticks, which become seconds only on return. The registry readers fall back
 * to the caller's default and still return S_OK, while the writers report failure.
 */
#include <cstring>
#include <mutex>

#include "win32/dxutil.h"
#include "win32/errors.h"
#include "win32/time.h"

namespace {

struct TimerState {
  std::mutex lock;
  bool stopped = false;
  LONGLONG stopTime = 0;
  LONGLONG lastElapsedTime = 0;
  LONGLONG baseTime = 0;
};

// Created on first use and never destroyed, so a thread still running at process exit can keep
// using it.
TimerState& Timer() {
  static TimerState* state = new TimerState;
  return *state;
}

}  // namespace

FLOAT WINAPI DXUtil_Timer(TIMER_COMMAND command) {
  TimerState& s = Timer();
  std::lock_guard<std::mutex> lock(s.lock);
  LARGE_INTEGER frequency, counter;
  QueryPerformanceFrequency(&frequency);
  const double ticksPerSecond = static_cast<double>(frequency.QuadPart);
  // A stopped timer reads its stop time, except to restart it or to answer the system time.
  LONGLONG now;
  if (s.stopTime != 0 && command != TIMER_START && command != TIMER_GETABSOLUTETIME) {
    now = s.stopTime;
  } else {
    QueryPerformanceCounter(&counter);
    now = counter.QuadPart;
  }
  switch (command) {
    case TIMER_RESET:
      s.baseTime = now;
      s.lastElapsedTime = now;
      s.stopTime = 0;
      s.stopped = false;
      return 0.0f;
    case TIMER_START:
      // Shifts the base by the length of the pause, so application time continues where it
      // stopped: base 10, stopped at 100 and restarted at 160 gives base 70, and both 100 - 10 and
      // 160 - 70 are 90 ticks.
      if (s.stopped) s.baseTime += now - s.stopTime;
      s.stopTime = 0;
      s.lastElapsedTime = now;
      s.stopped = false;
      return 0.0f;
    case TIMER_STOP:
      if (!s.stopped) {
        s.stopTime = now;
        s.lastElapsedTime = now;
        s.stopped = true;
      }
      return 0.0f;
    case TIMER_ADVANCE:
      s.stopTime += frequency.QuadPart / 10;
      return 0.0f;
    case TIMER_GETABSOLUTETIME:
      return static_cast<FLOAT>(static_cast<double>(now) / ticksPerSecond);
    case TIMER_GETAPPTIME:
      return static_cast<FLOAT>(static_cast<double>(now - s.baseTime) / ticksPerSecond);
    case TIMER_GETELAPSEDTIME: {
      // The first query after a start measures from that start, and each query begins a new
      // interval.
      double elapsed = static_cast<double>(now - s.lastElapsedTime) / ticksPerSecond;
      s.lastElapsedTime = now;
      return static_cast<FLOAT>(elapsed);
    }
  }
  return -1.0f;
}

HRESULT DXUtil_ReadIntRegKey(HKEY key, LPCSTR name, DWORD* value, DWORD defaultValue) {
  DWORD type = 0, stored = 0, size = sizeof stored;
  // A value of the wrong type or size also yields the default, so the output is set in every case.
  if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&stored), &size) == ERROR_SUCCESS &&
      type == REG_DWORD && size == sizeof stored)
    *value = stored;
  else
    *value = defaultValue;
  return S_OK;
}

HRESULT DXUtil_ReadGuidRegKey(HKEY key, LPCSTR name, GUID* value, const GUID& defaultValue) {
  BYTE stored[sizeof(GUID)];
  DWORD type = 0, size = sizeof stored;
  if (RegQueryValueExA(key, name, nullptr, &type, stored, &size) == ERROR_SUCCESS && size == sizeof stored)
    std::memcpy(value, stored, sizeof stored);
  else
    *value = defaultValue;
  return S_OK;
}

HRESULT DXUtil_WriteIntRegKey(HKEY key, LPCSTR name, DWORD value) {
  return RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value) ==
                 ERROR_SUCCESS
             ? S_OK
             : E_FAIL;
}

HRESULT DXUtil_WriteGuidRegKey(HKEY key, LPCSTR name, const GUID& value) {
  return RegSetValueExA(key, name, 0, REG_BINARY, reinterpret_cast<const BYTE*>(&value), sizeof value) ==
                 ERROR_SUCCESS
             ? S_OK
             : E_FAIL;
}
