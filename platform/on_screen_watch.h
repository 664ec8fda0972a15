// Whether a form's window stays wholly on screen, for the one who draws in it and must know that
// every pixel drawn was drawn: the server draws only the visible part of a covered window, so
// what a test counts there is no rate. No toolkit type here; platform/fltk_screen_watch.cpp
// judges from the X events the window receives.
#pragma once
#include <memory>

#include "platform/vcl.h"

class OnScreenWatch {
 public:
  OnScreenWatch();
  ~OnScreenWatch();
  OnScreenWatch(const OnScreenWatch&) = delete;
  OnScreenWatch& operator=(const OnScreenWatch&) = delete;

  // Follows the form from now on, until it is destroyed. Given before the form is first shown,
  // the watch sees its first map, so that a window covered from the start is known as such, and
  // Show waits until the window is wholly on screen (at most a few seconds).
  void Follow(TForm& form);

  // Being unmapped (hidden, iconified), covered by another window even in part, or destroyed
  // takes the window off screen.
  // Starts a watch period after handling what has arrived so far; true when the window is on
  // screen now.
  bool Begin();
  // Ends the period: handles every event the server has sent up to now and tells whether the
  // window was on screen throughout.
  bool Stayed();
  // Destroyed by someone else: nothing can be drawn on it any more.
  bool Destroyed() const;
  // Mapped, painted once, where it was asked to be (a full-screen form on the whole screen) and
  // reported wholly visible by the server, now.
  bool WhollyOnScreen();
  // Handles events until it is, at most a few seconds; whether it is. A window whose wait ran
  // out once is not waited for again.
  bool AwaitWhollyOnScreen();

  struct State;  // what the X events said, kept by the toolkit side

 private:
  TForm* form_ = nullptr;
  std::unique_ptr<State> state_;
  friend struct vcl_detail::Access;
};
