// Fl_X (the first-expose flag of a window) is only declared for toolkit internals.
#define FL_INTERNALS
#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Window.H>
#include <FL/filename.H>
#include <FL/x.H>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/display.h"
#include "platform/fltk_glue.h"
#include "platform/vcl.h"

using namespace vcl_detail;

namespace {

template <class Base>
class ZFormWindow : public Base {
 public:
  ZFormWindow(int w, int h) : Base(w, h) { this->end(); }
};

// Asks the window manager to add (or take away) the states "above ordinary windows" and, for a
// full-screen form, "the whole screen"; without a window manager nothing listens and nothing happens.
void request_wm_state(Fl_Window* win, bool above, bool full_screen, bool add = true) {
  Window xid = fl_xid(win);
  if (!xid || !(above || full_screen)) return;
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = xid;
  ev.xclient.message_type = XInternAtom(fl_display, "_NET_WM_STATE", False);
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = add ? 1 : 0;
  const Atom above_atom = XInternAtom(fl_display, "_NET_WM_STATE_ABOVE", False);
  const Atom full_atom = XInternAtom(fl_display, "_NET_WM_STATE_FULLSCREEN", False);
  // The message carries up to two states.
  ev.xclient.data.l[1] = static_cast<long>(full_screen ? full_atom : above_atom);
  ev.xclient.data.l[2] = full_screen && above ? static_cast<long>(above_atom) : 0;
  ev.xclient.data.l[3] = 1;  // from an application
  XSendEvent(fl_display, RootWindow(fl_display, fl_screen), False, SubstructureRedirectMask | SubstructureNotifyMask,
             &ev);
  XFlush(fl_display);
}

// The same states as a property of a window not yet managed: a window manager reads it when it
// takes the window on, so the window is placed full screen and on top from its first map.
void set_initial_wm_state(Fl_Window* win, bool above, bool full_screen) {
  std::vector<Atom> states;
  if (full_screen) states.push_back(XInternAtom(fl_display, "_NET_WM_STATE_FULLSCREEN", False));
  if (above) states.push_back(XInternAtom(fl_display, "_NET_WM_STATE_ABOVE", False));
  if (states.empty()) return;
  XChangeProperty(fl_display, fl_xid(win), XInternAtom(fl_display, "_NET_WM_STATE", False), XA_ATOM, 32,
                  PropModeReplace, reinterpret_cast<unsigned char*>(states.data()), static_cast<int>(states.size()));
}

// Every form that exists, so that a full-screen form can keep the others' "stay on top" below it.
std::vector<TForm*>& live_forms() {
  static std::vector<TForm*> forms;
  return forms;
}

}  // namespace

TForm* vcl_detail::form_of(const Fl_Window* window) {
  for (TForm* f : live_forms())
    if (window_of(f) == window) return f;
  return nullptr;
}

namespace {

// The screen that holds the middle of the main window (the first screen while it is not shown).
int screen_of_main_form() {
  TForm* main = Application ? Application->MainForm() : nullptr;
  if (!main || !window_of(main)->shown()) return 0;
  const Fl_Window* w = window_of(main);
  return Fl::screen_num(w->x() + w->w() / 2, w->y() + w->h() / 2);
}

}  // namespace

std::optional<ScreenSize> full_screen_size() {
  if (!fl_display) return std::nullopt;
  int X, Y, W, H;
  Fl::screen_xywh(X, Y, W, H, screen_of_main_form());
  return ScreenSize{W, H, fl_visual ? fl_visual->depth : DefaultDepth(fl_display, fl_screen)};
}

namespace {

// ---- Watching whether a window stays on screen ---------------------------------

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

void start_watching(WatchState* w) {
  static bool hooked = false;
  if (!hooked) {
    hooked = true;
    Fl::add_system_handler(watch_events, nullptr);
    toolkit_error_handler = XSetErrorHandler(error_handler);
  }
  watches().push_back(w);
  XWindowAttributes a;
  if (XGetWindowAttributes(fl_display, w->xid, &a)) {
    w->mapped = a.map_state == IsViewable;
    XSelectInput(fl_display, w->xid, a.your_event_mask | VisibilityChangeMask);
  }
}

void stop_watching(WatchState* w) {
  auto& all = watches();
  all.erase(std::remove(all.begin(), all.end(), w), all.end());
  if (w->destroyed) gone_windows().push_back(w->xid);
}

// A window manager may withhold the first Expose for good (a window mapped under
// one that stays on top gets none), so the wait has a bound instead of blocking.
constexpr auto kExposeWait = std::chrono::seconds(5);

bool exposed(Fl_Window* w) {
  const Fl_X* x = Fl_X::i(w);
  return x && !x->wait_for_expose;
}

void wait_for_first_expose(Fl_Window* w) {
  const auto give_up = std::chrono::steady_clock::now() + kExposeWait;
  while (Fl_X::i(w) && !exposed(w)) {
    if (std::chrono::steady_clock::now() >= give_up) break;
    Fl::wait(0.05);
  }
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

}  // namespace

bool vcl_detail::window_manager_running() {
  const Atom check = XInternAtom(fl_display, "_NET_SUPPORTING_WM_CHECK", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const bool found = XGetWindowProperty(fl_display, RootWindow(fl_display, fl_screen), check, 0, 1, False, XA_WINDOW,
                                        &type, &format, &count, &after, &data) == Success &&
                     type == XA_WINDOW && count == 1;
  if (data) XFree(data);
  return found;
}

void vcl_detail::set_legacy_window_name(Fl_Window* w) {
  Window xid = w->shown() ? fl_xid(w) : 0;
  if (!xid || !w->label()) return;
  // STRING when the text fits Latin-1, else COMPOUND_TEXT; a character that neither
  // can hold comes out as a default character, never as raw UTF-8.
  auto legacy_text = [](const char* utf8, XTextProperty& prop) {
    char* list[1] = {const_cast<char*>(utf8)};
    return Xutf8TextListToTextProperty(fl_display, list, 1, XStdICCTextStyle, &prop) >= 0;
  };
  XTextProperty prop;
  if (legacy_text(w->label(), prop)) {
    XSetWMName(fl_display, xid, &prop);
    XFree(prop.value);
  }
  // The icon's name as the toolkit chose it for _NET_WM_ICON_NAME.
  const char* icon = w->iconlabel() ? w->iconlabel() : fl_filename_name(w->label());
  if (legacy_text(icon, prop)) {
    XSetWMIconName(fl_display, xid, &prop);
    XFree(prop.value);
  }
}

struct TForm::OnScreenWatch : WatchState {};

TForm::TForm(int client_width, int client_height, const TFormStyle& style)
    : TWinControl(nullptr, 0, 0, client_width, client_height), style_(style) {
  // The test window is the workload: the same pixels on every screen.
  scale_ = style.full_screen ? 1.0 : ui_scale();
  if (style.full_screen) {
    int X, Y;
    Fl::screen_xywh(X, Y, client_width, client_height, 0);
  } else {
    client_width = px(client_width, scale_);
    client_height = px(client_height, scale_);
  }
  Fl_Group* saved = Fl_Group::current();
  Fl_Window* w;
  if (style.double_buffered)
    w = new ZFormWindow<Fl_Double_Window>(client_width, client_height);
  else
    w = new ZFormWindow<Fl_Window>(client_width, client_height);
  Fl_Group::current(saved);
  if (!style.border) w->border(0);
  widget_ = native(w);
  w->callback([](Fl_Widget*, void* form) { static_cast<TForm*>(form)->close_request(); }, this);
  canvas_ = std::make_unique<TCanvas>(this);
  Canvas = canvas_.get();
  live_forms().push_back(this);
}

TForm::~TForm() {
  Application->forget(this);
  // A hint of one of its controls goes with it.
  fire_hint_hide();
  auto& forms = live_forms();
  forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
  if (style_.full_screen && window_of(this)->shown()) keep_others_on_top(true);
  if (watch_) stop_watching(watch_.get());
  // Children go first; then the window itself is deleted by ~TControl.
  while (!children_.empty()) delete children_.back();
  canvas_.reset();
}

void TForm::SetCaption(const std::string& caption) {
  caption_ = caption;
  window_of(this)->copy_label(caption_.c_str());
  set_legacy_window_name(window_of(this));
}

void TForm::SetColor(TColor c) {
  window_of(this)->color(to_fl(c));
  window_of(this)->redraw();
}

// Escape does not close a form; a form that is not closable ignores its close box too.
void TForm::close_request() {
  if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) return;
  if (!style_.closable) return;
  close_requested_ = true;
  window_of(this)->hide();
}

void TForm::Show() {
  Fl_Window* w = window_of(this);
  if (!w->shown()) {
    if (style_.full_screen) {
      int X, Y, W, H;
      Fl::screen_xywh(X, Y, W, H, screen_of_main_form());
      w->resize(X, Y, W, H);
    } else {
      int X, Y, W, H;
      Fl::screen_work_area(X, Y, W, H);
      w->position(X + (W - w->w()) / 2, Y + (H - w->h()) / 2);
    }
  }
  const bool first_map = style_.watch_visibility && !w->shown();
  if (first_map) {
    // Held until the watch has its events and the window its states: a window manager takes
    // the window on only after that, so the first visibility report, covered or not, reaches
    // the watch, and the window is placed full screen and on top from the start.
    fl_open_display();
    XGrabServer(fl_display);
  }
  w->show();
  if (first_map) {
    watch_current_window();
    // Without a window manager the toolkit has mapped the window before its visibility reports
    // were asked for; mapped once more, the server reports how much of it shows.
    if (watch_->mapped) {
      XUnmapWindow(fl_display, fl_xid(w));
      XMapWindow(fl_display, fl_xid(w));
    }
    set_initial_wm_state(w, style_.stay_on_top, style_.full_screen);
    XUngrabServer(fl_display);
    XFlush(fl_display);
  }
  set_legacy_window_name(w);
  close_requested_ = false;
  request_wm_state(w, style_.stay_on_top, style_.full_screen);
  // No other window of the program stays above one that covers the screen.
  if (style_.full_screen) keep_others_on_top(false);
  // Drawing may start right after Show: the first expose is painted before that,
  // and the canvas has its drawing context, so no test makes one inside its loop.
  if (style_.watch_visibility)
    AwaitWhollyOnScreen();
  else
    wait_for_first_expose(w);
  Fl::flush();
  canvas_->prepare();
}

void TForm::Hide() {
  if (style_.full_screen && window_of(this)->shown()) keep_others_on_top(true);
  window_of(this)->hide();
}

void TForm::keep_others_on_top(bool on) {
  for (TForm* f : live_forms())
    if (f != this && f->style_.stay_on_top && window_of(f)->shown()) request_wm_state(window_of(f), true, false, on);
}

// A window manager maps, places and stacks a new window some time after the program asked
// (over a second was seen under openbox), and may never do so: the wait is bounded.
constexpr auto kWholeViewWait = std::chrono::seconds(5);

bool TForm::WhollyOnScreen() {
  Fl_Window* w = window_of(this);
  if (!w->shown() || !watch_) return false;
  XSync(fl_display, False);
  Fl::check();
  if (!exposed(w) || !watch_->on_screen() || !watch_->visibility_reported) return false;
  if (!style_.full_screen) return true;
  int X, Y, W, H;
  Fl::screen_xywh(X, Y, W, H, screen_of_main_form());
  return covers(fl_xid(w), X, Y, W, H);
}

// A window that is mapped and painted reports its visibility at once; under Xwayland the
// report was seen missing in about one of ten maps, and mapping the window again brings it.
constexpr auto kVisibilityReportWait = std::chrono::seconds(1);

bool TForm::AwaitWhollyOnScreen() {
  // A window that did not come on screen in its time gets no more time.
  if (watch_ && watch_->wait_ran_out) return false;
  const auto start = std::chrono::steady_clock::now();
  bool mapped_again = false, brought_forward = false;
  while (!WhollyOnScreen()) {
    const auto now = std::chrono::steady_clock::now();
    if (now >= start + kWholeViewWait) {
      if (watch_) watch_->wait_ran_out = true;
      return false;
    }
    const Window xid = fl_xid(window_of(this));
    if (!mapped_again && now >= start + kVisibilityReportWait && watch_->mapped && !watch_->visibility_reported &&
        exposed(window_of(this))) {
      XUnmapWindow(fl_display, xid);
      XMapWindow(fl_display, xid);
      mapped_again = true;
    }
    // A window manager that kept the new window under another one (it may hold back a window
    // that did not come from the user's own action) is asked to bring it forward, once.
    if (!brought_forward && watch_->mapped && watch_->visibility_reported && watch_->obscured) {
      SetForegroundWindow(xid);
      brought_forward = true;
    }
    Fl::wait(0.05);
  }
  return true;
}

// A form shown again has a new X window.
void TForm::watch_current_window() {
  if (watch_ && watch_->xid != fl_xid(window_of(this))) {
    stop_watching(watch_.get());
    watch_.reset();
  }
  if (!watch_) {
    watch_ = std::make_unique<OnScreenWatch>();
    watch_->xid = fl_xid(window_of(this));
    start_watching(watch_.get());
  }
}

bool TForm::BeginOnScreenWatch() {
  if (!window_of(this)->shown()) return false;
  watch_current_window();
  // Whatever happened before this period is handled now, not charged to it.
  XSync(fl_display, False);
  Fl::check();
  watch_->left_screen = !watch_->on_screen();
  return watch_->on_screen();
}

bool TForm::StayedOnScreen() {
  if (!watch_) return false;
  // Every event caused before this point reaches the queue, and is handled before the answer.
  XSync(fl_display, False);
  Fl::check();
  return !watch_->left_screen;
}

bool TForm::Destroyed() const { return watch_ && watch_->destroyed; }
bool TForm::Visible() const { return window_of(this)->shown() && window_of(this)->visible(); }
unsigned long TForm::Handle() const { return window_of(this)->shown() ? fl_xid(window_of(this)) : 0; }
int TForm::Width() const { return window_of(this)->w(); }
int TForm::Height() const { return window_of(this)->h(); }

bool SetForegroundWindow(unsigned long handle) {
  if (!handle || !fl_display) return false;
  if (window_manager_running()) {
    // A window manager stacks and focuses the windows it manages when asked to activate one;
    // raising the window itself would move it only within the manager's frame.
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = handle;
    ev.xclient.message_type = XInternAtom(fl_display, "_NET_ACTIVE_WINDOW", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = 1;  // from an application
    ev.xclient.data.l[1] = CurrentTime;
    XSendEvent(fl_display, RootWindow(fl_display, fl_screen), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &ev);
  } else {
    XRaiseWindow(fl_display, handle);
  }
  // Only a viewable window can take the keyboard.
  XWindowAttributes a;
  if (XGetWindowAttributes(fl_display, handle, &a) && a.map_state == IsViewable)
    XSetInputFocus(fl_display, handle, RevertToParent, CurrentTime);
  XFlush(fl_display);
  return true;
}

// ---- Canvas -----------------------------------------------------------------

struct TCanvas::Impl {
  Window xid = 0;
  GC gc = nullptr;
  int rshift = 16, gshift = 8, bshift = 0;
  bool true_color = true;
  int line_width = -1;
};

TCanvas::TCanvas(TForm* owner) : Pen(&pen_), Brush(&brush_), Pixels{this}, owner_(owner), impl_(new Impl) {}

TCanvas::~TCanvas() {
  if (impl_->gc && fl_display) XFreeGC(fl_display, impl_->gc);
}

namespace {
int shift_of(unsigned long mask) {
  int s = 0;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    ++s;
  }
  return s;
}
}  // namespace

// The canvas talks to Xlib directly with a GC of its own, so no widget's
// drawing can change its line attributes in between.
bool TCanvas::prepare() {
  Window xid = window_of(owner_)->shown() ? fl_xid(window_of(owner_)) : 0;
  if (impl_->gc && impl_->xid == xid) return true;
  if (!xid) return false;
  if (impl_->gc) XFreeGC(fl_display, impl_->gc);
  impl_->xid = xid;
  impl_->gc = XCreateGC(fl_display, xid, 0, nullptr);
  impl_->line_width = -1;
  Visual* v = fl_visual->visual;
  impl_->true_color =
      v->c_class == TrueColor && v->red_mask == 0xFF0000 && v->green_mask == 0xFF00 && v->blue_mask == 0xFF;
  impl_->rshift = shift_of(v->red_mask);
  impl_->gshift = shift_of(v->green_mask);
  impl_->bshift = shift_of(v->blue_mask);
  return true;
}

// Colours above the 24 colour bits (a counter past 16.7 million) show their low 24 bits.
unsigned long TCanvas::pixel(TColor c) const {
  uint32_t v = static_cast<uint32_t>(c);
  unsigned r = v & 0xFF, g = (v >> 8) & 0xFF, b = (v >> 16) & 0xFF;
  if (impl_->true_color) return (r << 16) | (g << 8) | b;
  return fl_xpixel(static_cast<uchar>(r), static_cast<uchar>(g), static_cast<uchar>(b));
}

void TCanvas::set_foreground(TColor c) { XSetForeground(fl_display, impl_->gc, pixel(c)); }

void TCanvas::FillRect(const TRect& r) {
  if (!prepare()) return;
  int w = r.Right - r.Left, h = r.Bottom - r.Top;
  set_foreground(Brush->Color);
  if (w > 0 && h > 0) XFillRectangle(fl_display, impl_->xid, impl_->gc, r.Left, r.Top, w, h);
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  if (!prepare()) return;
  int w = x2 - x1, h = y2 - y1;
  set_foreground(Brush->Color);
  if (w > 0 && h > 0) XFillArc(fl_display, impl_->xid, impl_->gc, x1, y1, w, h, 0, 360 * 64);
  if (Pen->Style != psClear && w > 1 && h > 1) {
    set_foreground(Pen->Color);
    XDrawArc(fl_display, impl_->xid, impl_->gc, x1, y1, w - 1, h - 1, 0, 360 * 64);
  }
}

void TCanvas::SetPixel(int x, int y, TColor c) {
  if (!prepare()) return;
  set_foreground(c);
  XDrawPoint(fl_display, impl_->xid, impl_->gc, x, y);
}

TColor TCanvas::GetPixel(int x, int y) {
  if (!prepare()) return clNoSelection;
  XImage* img = XGetImage(fl_display, impl_->xid, x, y, 1, 1, AllPlanes, ZPixmap);
  if (!img) return clNoSelection;
  unsigned long p = XGetPixel(img, 0, 0);
  XDestroyImage(img);
  unsigned r = (p >> impl_->rshift) & 0xFF, g = (p >> impl_->gshift) & 0xFF, b = (p >> impl_->bshift) & 0xFF;
  return static_cast<TColor>(r | (g << 8) | (b << 16));
}

void TCanvas::MoveTo(int x, int y) {
  pen_x_ = x;
  pen_y_ = y;
}

void TCanvas::LineTo(int x, int y) {
  if (Pen->Style != psClear && prepare()) {
    int width = Pen->Width <= 1 ? 0 : Pen->Width;
    if (width != impl_->line_width) {
      // CapNotLast leaves out the end point, as the next line starts there.
      XSetLineAttributes(fl_display, impl_->gc, width, LineSolid, CapNotLast, JoinMiter);
      impl_->line_width = width;
    }
    set_foreground(Pen->Color);
    XDrawLine(fl_display, impl_->xid, impl_->gc, pen_x_, pen_y_, x, y);
  }
  pen_x_ = x;
  pen_y_ = y;
}
