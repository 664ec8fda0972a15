// Fl_X (the first-expose flag of a window) is only declared for toolkit internals.
#define FL_INTERNALS
#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>

#include "platform/fltk_glue.h"
#include "platform/vcl.h"

using namespace vcl_detail;

namespace {

// A form's window closes on its close box only; Escape does not close it.
void window_cb(Fl_Widget* w, void*) {
  if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) return;
  w->hide();
}

template <class Base>
class ZFormWindow : public Base {
 public:
  ZFormWindow(int w, int h) : Base(w, h) {
    this->end();
    this->callback(window_cb);
  }
};

// Asks the window manager to keep the window above ordinary windows; without
// a window manager nothing listens and nothing happens.
void set_stay_on_top(Fl_Window* win) {
  Window xid = fl_xid(win);
  if (!xid) return;
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = xid;
  ev.xclient.message_type = XInternAtom(fl_display, "_NET_WM_STATE", False);
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = 1;  // add
  ev.xclient.data.l[1] = static_cast<long>(XInternAtom(fl_display, "_NET_WM_STATE_ABOVE", False));
  ev.xclient.data.l[3] = 1;  // from an application
  XSendEvent(fl_display, RootWindow(fl_display, fl_screen), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &ev);
  XFlush(fl_display);
}

// A window manager may withhold the first Expose for good (a window mapped under
// one that stays on top gets none), so the wait has a bound instead of blocking.
constexpr auto kExposeWait = std::chrono::seconds(5);

void wait_for_first_expose(Fl_Window* w) {
  const auto give_up = std::chrono::steady_clock::now() + kExposeWait;
  for (Fl_X* x = Fl_X::i(w); x && x->wait_for_expose; x = Fl_X::i(w)) {
    if (std::chrono::steady_clock::now() >= give_up) break;
    Fl::wait(0.05);
  }
}

}  // namespace

void vcl_detail::set_legacy_window_name(Fl_Window* w) {
  Window xid = w->shown() ? fl_xid(w) : 0;
  if (!xid || !w->label()) return;
  char* list[1] = {const_cast<char*>(w->label())};
  XTextProperty prop;
  // STRING when the caption fits Latin-1, else COMPOUND_TEXT; a character that neither
  // can hold comes out as a default character, never as raw UTF-8.
  if (Xutf8TextListToTextProperty(fl_display, list, 1, XStdICCTextStyle, &prop) < 0) return;
  XSetWMName(fl_display, xid, &prop);
  XFree(prop.value);
}

TForm::TForm(int client_width, int client_height, const TFormStyle& style)
    : TWinControl(nullptr, 0, 0, client_width, client_height), style_(style) {
  if (style.maximized) {
    client_width = Fl::w();
    client_height = Fl::h();
  }
  Fl_Group* saved = Fl_Group::current();
  Fl_Window* w;
  if (style.double_buffered)
    w = new ZFormWindow<Fl_Double_Window>(client_width, client_height);
  else
    w = new ZFormWindow<Fl_Window>(client_width, client_height);
  Fl_Group::current(saved);
  if (!style.border) w->border(0);
  widget_ = w;
  w->user_data(this);
  canvas_ = std::make_unique<TCanvas>(this);
  Canvas = canvas_.get();
}

TForm::~TForm() {
  // Children go first; then the window itself is deleted by ~TControl.
  while (!children_.empty()) delete children_.back();
  canvas_.reset();
}

Fl_Window* TForm::window() const { return static_cast<Fl_Window*>(widget_); }

void TForm::SetCaption(const std::string& caption) {
  caption_ = caption;
  window()->copy_label(caption_.c_str());
  set_legacy_window_name(window());
}

void TForm::SetColor(TColor c) {
  window()->color(to_fl(c));
  window()->redraw();
}

void TForm::Show() {
  Fl_Window* w = window();
  if (!w->shown()) {
    if (style_.maximized) {
      w->resize(0, 0, Fl::w(), Fl::h());
    } else {
      int X, Y, W, H;
      Fl::screen_work_area(X, Y, W, H);
      w->position(X + (W - w->w()) / 2, Y + (H - w->h()) / 2);
    }
  }
  w->show();
  set_legacy_window_name(w);
  if (style_.stay_on_top) set_stay_on_top(w);
  // Drawing may start right after Show: the first expose is painted before that,
  // and the canvas has its drawing context, so no test makes one inside its loop.
  wait_for_first_expose(w);
  Fl::flush();
  canvas_->prepare();
}

void TForm::Hide() { window()->hide(); }
bool TForm::Visible() const { return window()->shown() && window()->visible(); }
unsigned long TForm::Handle() const { return window()->shown() ? fl_xid(window()) : 0; }
int TForm::Width() const { return window()->w(); }
int TForm::Height() const { return window()->h(); }

bool SetForegroundWindow(unsigned long handle) {
  if (!handle || !fl_display) return false;
  XRaiseWindow(fl_display, handle);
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
  Window xid = owner_->window()->shown() ? fl_xid(owner_->window()) : 0;
  if (impl_->gc && impl_->xid == xid) return true;
  if (!xid) return false;
  if (impl_->gc) XFreeGC(fl_display, impl_->gc);
  impl_->xid = xid;
  impl_->gc = XCreateGC(fl_display, xid, 0, nullptr);
  impl_->line_width = -1;
  Visual* v = fl_visual->visual;
  impl_->true_color = v->c_class == TrueColor && v->red_mask == 0xFF0000 && v->green_mask == 0xFF00 &&
                      v->blue_mask == 0xFF;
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
