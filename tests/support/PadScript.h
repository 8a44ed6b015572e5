#pragma once
// A player's pad as a script run inside the game's own frames: each time the game reads the scripted
// pad, the script reads the log lines written since, advances its current action by one frame and
// sets the pad's buttons, hat and right stick for that read. Nothing depends on wall time, so the same
// script on the same data gives the same frames every run.
#include <dinputseam.h>

#include <cstdio>
#include <deque>
#include <fstream>
#include <functional>
#include <string>

class PadScript {
 public:
  // The pad's controls as the game maps them: circle, cross and the hat's four directions.
  enum Control { kConfirm, kBack, kUp, kRight, kDown, kLeft, kControlCount };
  // One action: called once a frame until it answers true.
  using Action = std::function<bool(PadScript&)>;

  PadScript(dinput::ScriptedInput& input, std::string logPath) : input_(input), logPath_(std::move(logPath)) {
    dinput::ScriptedController pad;
    pad.axes = 6;  // X, Y, Z, Rx, Ry, Rz: the right stick's vertical is Rz
    pad_ = input_.Plug(pad);
  }

  // Called on every read of the pad (once a game frame).
  void Frame() {
    ++frame_;
    const std::size_t before = log_.size();
    ReadLog();
    if (log_.size() != before) progress_ = frame_;
    for (int c = 0; c < kControlCount; ++c) {
      if (held_[c] > 0) --held_[c];
    }
    while (!failed_ && !actions_.empty()) {
      if (!actions_.front()(*this)) break;
      actions_.pop_front();
      since_ = progress_ = frame_;
    }
    if (!failed_ && !actions_.empty() && frame_ - progress_ > limit_)
      Fail("no new log line for " + std::to_string(limit_) + " frames");
    Apply();
  }

  void Then(Action action) { actions_.push_back(std::move(action)); }
  bool Finished() const { return actions_.empty() && !failed_; }
  bool Failed() const { return failed_; }
  const std::string& Why() const { return why_; }
  void Fail(const std::string& why) {
    if (failed_) return;
    failed_ = true;
    why_ = "frame " + std::to_string(frame_) + ": " + why;
    actions_.clear();
  }
  // Frames without a new log line or a finished action after which the script gives up.
  void SetLimit(int frames) { limit_ = frames; }

  // The log written so far, and where the script has read up to.
  const std::string& Log() const { return log_; }
  std::size_t Mark() const { return mark_; }
  // Finds text after the mark; on success moves the mark past it.
  bool Take(const std::string& text) {
    const std::size_t at = log_.find(text, mark_);
    if (at == std::string::npos) return false;
    mark_ = at + text.size();
    return true;
  }
  bool Seen(const std::string& text) const { return log_.find(text, mark_) != std::string::npos; }
  int FrameNumber() const { return frame_; }
  // Frames the current action has run.
  int Age() const { return frame_ - since_; }

  // Holds a control down for the given frames from this read on.
  void Hold(Control c, int frames) { held_[c] = frames; }
  // The right stick's vertical: -1 pushed up (forward), 0 centred, 1 pulled down (back).
  void Stick(int direction) { stick_ = direction; }

  // Common actions.
  static Action Wait(const std::string& text) {
    return [text](PadScript& s) { return s.Take(text); };
  }
  static Action Idle(int frames) {
    return [frames](PadScript& s) { return s.Age() >= frames; };
  }
  // Taps the control (four frames down) and again every `every` frames until the text is logged.
  static Action TapUntil(Control c, const std::string& text, int every = 45) {
    return [=](PadScript& s) {
      if (s.Take(text)) return true;
      if (s.Age() % every == 1) s.Hold(c, 4);
      return false;
    };
  }
  static Action Tap(Control c) {
    return [c](PadScript& s) {
      if (s.Age() == 1) s.Hold(c, 4);
      return s.Age() >= 10;
    };
  }
  static Action Do(std::function<void(PadScript&)> body) {
    return [body](PadScript& s) {
      body(s);
      return true;
    };
  }

 private:
  void ReadLog() {
    std::ifstream in(logPath_, std::ios::binary);
    if (!in) return;
    in.seekg(static_cast<std::streamoff>(log_.size()));
    char buffer[4096];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
      log_.append(buffer, static_cast<std::size_t>(in.gcount()));
  }
  void Apply() {
    // The default button mapping puts the pad's second and third buttons on circle and cross.
    input_.SetButton(pad_, 1, held_[kConfirm] > 0);
    input_.SetButton(pad_, 2, held_[kBack] > 0);
    const DWORD hat = held_[kUp] > 0      ? 0
                      : held_[kRight] > 0 ? 9000
                      : held_[kDown] > 0  ? 18000
                      : held_[kLeft] > 0  ? 27000
                                          : 0xFFFFFFFFu;
    input_.SetPov(pad_, 0, hat);
    input_.SetAxis(pad_, 5, stick_ > 0 ? 32767 : stick_ < 0 ? -32768 : 0);
  }

  dinput::ScriptedInput& input_;
  std::string logPath_;
  int pad_ = 0;
  std::deque<Action> actions_;
  std::string log_;
  std::size_t mark_ = 0;
  int frame_ = 0, since_ = 0, progress_ = 0, limit_ = 3600;
  int held_[kControlCount] = {};
  int stick_ = 0;
  bool failed_ = false;
  std::string why_;
};
