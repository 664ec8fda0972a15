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
#include "platform/fltk_screen_watch.h"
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

// A window manager may withhold the first Expose for good (a window mapped under
// one that stays on top gets none), so the wait has a bound instead of blocking.
constexpr auto kExposeWait = std::chrono::seconds(5);

void wait_for_first_expose(Fl_Window* w) {
  const auto give_up = std::chrono::steady_clock::now() + kExposeWait;
  while (Fl_X::i(w) && !exposed(w)) {
    if (std::chrono::steady_clock::now() >= give_up) break;
    Fl::wait(0.05);
  }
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

// The screen that holds the middle of the main window (the first screen while it is not shown).
int vcl_detail::screen_of_main_form() {
  TForm* main = Application ? Application->MainForm() : nullptr;
  if (!main || !window_of(main)->shown()) return 0;
  const Fl_Window* w = window_of(main);
  return Fl::screen_num(w->x() + w->w() / 2, w->y() + w->h() / 2);
}

TForm* vcl_detail::form_of(const Fl_Window* window) {
  for (TForm* f : live_forms())
    if (window_of(f) == window) return f;
  return nullptr;
}

std::optional<ScreenSize> full_screen_size() {
  if (!fl_display) return std::nullopt;
  int X, Y, W, H;
  Fl::screen_xywh(X, Y, W, H, vcl_detail::screen_of_main_form());
  return ScreenSize{W, H, fl_visual ? fl_visual->depth : DefaultDepth(fl_display, fl_screen)};
}


TForm::TForm(int client_width, int client_height, const TFormStyle& style)
    : TWinControl(nullptr, 0, 0, client_width, client_height), style_(style) {
  // A window larger than the screen could not be used: the factor for it and for what follows
  // (message boxes, hints) is held to the screen's work area.
  if (!style.full_screen && fl_display) {
    int X, Y, W, H;
    Fl::screen_work_area(X, Y, W, H);
    set_ui_scale(desktop_scale::fitting(ui_scale(), client_width, client_height, W, H));
  }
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
  if (watch_) form_gone(*watch_);
  // Children go first; then the window itself is deleted by ~TControl.
  while (!children_.empty()) delete children_.back();
  canvas_.reset();
}

void TForm::SetCaption(const std::string& caption) {
  caption_ = shown_text(caption);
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
  const bool first_map = watch_ && !w->shown();
  if (first_map) {
    // Held until the watch has its events and the window its states: a window manager takes
    // the window on only after that, so the first visibility report, covered or not, reaches
    // the watch, and the window is placed full screen and on top from the start.
    fl_open_display();
    XGrabServer(fl_display);
  }
  w->show();
  if (first_map) {
    watch_first_map(*watch_);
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
  if (watch_)
    watch_->AwaitWhollyOnScreen();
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

