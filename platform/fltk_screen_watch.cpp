// Fl_X (the first-expose flag of a window) is only declared for toolkit internals.
#define FL_INTERNALS
#include "platform/fltk_screen_watch.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/fltk_glue.h"

using namespace vcl_detail;

namespace {

std::vector<WatchState*>& watches() {
  static std::vector<WatchState*> w;
  return w;
}

// Windows destroyed by another client: requests the toolkit still sends them fail harmlessly.
std::vector<unsigned long>& gone_windows() {
  static std::vector<unsigned long> g;
  return g;
}

XErrorHandler toolkit_error_handler = nullptr;

// Runs whenever Xlib reads an error, also inside a timed loop: no Xlib calls, no output.
int error_handler(Display* d, XErrorEvent* e) {
  const bool no_window = e->error_code == BadWindow || e->error_code == BadDrawable;
  for (WatchState* w : watches())
    if (no_window && w->xid == e->resourceid) {
      w->destroyed = true;
      w->note();
      return 0;
    }
  for (unsigned long gone : gone_windows())
    if (gone == e->resourceid) return 0;
  return toolkit_error_handler ? toolkit_error_handler(d, e) : 0;
}

// Sees every X event before the toolkit handles it as usual.
int watch_events(void* event, void*) {
  for (WatchState* w : watches()) w->see(*static_cast<const XEvent*>(event));
  return 0;
}

// Whether the window, wherever a window manager framed it, lies exactly on the given area of
// the root window.
bool covers(Window xid, int X, int Y, int W, int H) {
  Window root = 0, child = 0;
  int x = 0, y = 0, rx = 0, ry = 0;
  unsigned w = 0, h = 0, border = 0, depth = 0;
  if (!XGetGeometry(fl_display, xid, &root, &x, &y, &w, &h, &border, &depth)) return false;
  if (!XTranslateCoordinates(fl_display, xid, root, 0, 0, &rx, &ry, &child)) return false;
  return rx == X && ry == Y && static_cast<int>(w) == W && static_cast<int>(h) == H;
}

// Follows the window's events and its errors from now on.
void start_watching(OnScreenWatch::State* w) {
  static bool hooked = false;
  if (!hooked) {
    hooked = true;
    Fl::add_system_handler(watch_events, nullptr);
    toolkit_error_handler = XSetErrorHandler(error_handler);
  }
  watches().push_back(w);
  w->watching = true;
  XWindowAttributes a;
  if (XGetWindowAttributes(fl_display, w->xid, &a)) {
    w->mapped = a.map_state == IsViewable;
    XSelectInput(fl_display, w->xid, a.your_event_mask | VisibilityChangeMask);
  }
}

void stop_watching(OnScreenWatch::State* w) {
  if (!w->watching) return;
  w->watching = false;
  auto& all = watches();
  all.erase(std::remove(all.begin(), all.end(), w), all.end());
  if (w->destroyed) gone_windows().push_back(w->xid);
}

// A form shown again has a new X window.
void watch_current_window(OnScreenWatch& watch) {
  OnScreenWatch::State& state = Access::state(&watch);
  const Window xid = fl_xid(window_of(Access::form(&watch)));
  if (state.watching && state.xid == xid) return;
  stop_watching(&state);
  static_cast<WatchState&>(state) = WatchState{};
  state.xid = xid;
  start_watching(&state);
}

}  // namespace

bool vcl_detail::exposed(Fl_Window* w) {
  const Fl_X* x = Fl_X::i(w);
  return x && !x->wait_for_expose;
}

// A window manager maps, places and stacks a new window some time after the program asked
// (over a second was seen under openbox), and may never do so: the wait is bounded.
constexpr auto kWholeViewWait = std::chrono::seconds(5);

void vcl_detail::watch_first_map(OnScreenWatch& watch) {
  watch_current_window(watch);
  // Without a window manager the toolkit has mapped the window before its visibility reports
  // were asked for; mapped once more, the server reports how much of it shows.
  if (Access::state(&watch).mapped) {
    const Window xid = fl_xid(window_of(Access::form(&watch)));
    XUnmapWindow(fl_display, xid);
    XMapWindow(fl_display, xid);
  }
}

void vcl_detail::form_gone(OnScreenWatch& watch) {
  stop_watching(&Access::state(&watch));
  Access::form(&watch) = nullptr;
}

OnScreenWatch::OnScreenWatch() : state_(std::make_unique<State>()) {}

OnScreenWatch::~OnScreenWatch() {
  if (form_) Access::watch(form_) = nullptr;
  stop_watching(state_.get());
}

void OnScreenWatch::Follow(TForm& form) {
  if (form_) form_gone(*this);
  form_ = &form;
  Access::watch(&form) = this;
  if (window_of(&form)->shown()) watch_current_window(*this);
}

bool OnScreenWatch::WhollyOnScreen() {
  if (!form_) return false;
  Fl_Window* w = window_of(form_);
  if (!w->shown() || !state_->watching) return false;
  XSync(fl_display, False);
  Fl::check();
  if (!exposed(w) || !state_->on_screen() || !state_->visibility_reported) return false;
  if (!Access::style(form_).full_screen) return true;
  int X, Y, W, H;
  Fl::screen_xywh(X, Y, W, H, screen_of_main_form());
  return covers(fl_xid(w), X, Y, W, H);
}

// A window that is mapped and painted reports its visibility at once; under Xwayland the
// report was seen missing in about one of ten maps, and mapping the window again brings it.
constexpr auto kVisibilityReportWait = std::chrono::seconds(1);

bool OnScreenWatch::AwaitWhollyOnScreen() {
  // A window that did not come on screen in its time gets no more time.
  if (state_->wait_ran_out) return false;
  const auto start = std::chrono::steady_clock::now();
  bool mapped_again = false, brought_forward = false;
  while (!WhollyOnScreen()) {
    const auto now = std::chrono::steady_clock::now();
    if (!form_ || now >= start + kWholeViewWait) {
      state_->wait_ran_out = true;
      return false;
    }
    Fl_Window* w = window_of(form_);
    const Window xid = fl_xid(w);
    if (!mapped_again && now >= start + kVisibilityReportWait && state_->mapped && !state_->visibility_reported &&
        exposed(w)) {
      XUnmapWindow(fl_display, xid);
      XMapWindow(fl_display, xid);
      mapped_again = true;
    }
    // A window manager that kept the new window under another one (it may hold back a window
    // that did not come from the user's own action) is asked to bring it forward, once.
    if (!brought_forward && state_->mapped && state_->visibility_reported && state_->obscured) {
      SetForegroundWindow(xid);
      brought_forward = true;
    }
    Fl::wait(0.05);
  }
  return true;
}

bool OnScreenWatch::Begin() {
  if (!form_ || !window_of(form_)->shown()) return false;
  watch_current_window(*this);
  // Whatever happened before this period is handled now, not charged to it.
  XSync(fl_display, False);
  Fl::check();
  state_->left_screen = !state_->on_screen();
  return state_->on_screen();
}

bool OnScreenWatch::Stayed() {
  if (!state_->watching) return false;
  // Every event caused before this point reaches the queue, and is handled before the answer.
  XSync(fl_display, False);
  Fl::check();
  return !state_->left_screen;
}

bool OnScreenWatch::Destroyed() const { return state_->destroyed; }
