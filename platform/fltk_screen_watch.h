// Whether a form's window stays wholly on screen, followed from the X events it receives and the
// errors its requests raise: the form (fltk_forms.cpp) and the watch (fltk_screen_watch.cpp) share it.
#pragma once
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include "platform/on_screen_watch.h"
#include "platform/vcl.h"

namespace vcl_detail {

struct WatchState {
  Window xid = 0;
  bool mapped = true;
  bool obscured = false;
  // The server has said how much of the window shows since it was last mapped: under a window
  // manager a window is mapped, stacked and reported some time after the program asked.
  bool visibility_reported = false;
  bool destroyed = false;
  bool left_screen = false;  // off screen at some moment of the current watch period
  bool wait_ran_out = false;  // a wait for the window to come wholly on screen ran out

  bool on_screen() const { return mapped && !obscured && !destroyed; }
  void note() {
    if (!on_screen()) left_screen = true;
  }
  void see(const XEvent& ev) {
    switch (ev.type) {
      case MapNotify:
        if (ev.xmap.window == xid) mapped = true;
        break;
      case UnmapNotify:
        if (ev.xunmap.window == xid) mapped = false, visibility_reported = false;
        break;
      case VisibilityNotify:
        if (ev.xvisibility.window == xid) {
          obscured = ev.xvisibility.state != VisibilityUnobscured;
          visibility_reported = true;
        }
        break;
      case DestroyNotify:
        if (ev.xdestroywindow.window == xid) destroyed = true;
        break;
      default:
        return;
    }
    note();
  }
};

// Painted since it was last mapped.
bool exposed(Fl_Window* w);
// The screen that holds the middle of the main window (the first screen while it is not shown).
int screen_of_main_form();

// What the form tells the watch that follows it: its window was just mapped for the first time,
// with the server grabbed, so that no window manager has seen it yet; and it is going away.
void watch_first_map(OnScreenWatch& watch);
void form_gone(OnScreenWatch& watch);

}  // namespace vcl_detail

struct OnScreenWatch::State : vcl_detail::WatchState {
  bool watching = false;  // its events and errors are followed
};
