/*
 * Sends fixed streams of rectangles, ellipses, points and lines straight to a form's window and
 * counts them. The constructor borrows the toolkit's connection and window, reads the size once
 * and makes a GC; draw then runs the loop for the chosen kind until its position has hit a limit
 * `checks` times, and clears the window. If the form was not shown, the GC stays null, and draw
 * returns 0. Requests may still be waiting when draw returns, so a timing has to end with Sync.
 */
#include "platform/testing/xlib_reference.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <cmath>

#include "platform/fltk_glue.h"

namespace xlib_reference {

// Only the GC belongs to this object; the connection and the window are the toolkit's and must
// outlive it.
struct Loop::Impl {
  Display* dpy = nullptr;
  Window xid = 0;
  GC gc = nullptr;
  int w = 0, h = 0;

  // 0x00BBGGRR to a 24-bit TrueColor pixel, low 24 bits only, as the canvas shows it.
  static unsigned long pixel(uint32_t c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }

  void clear() {
    XSetForeground(dpy, gc, 0);
    XFillRectangle(dpy, xid, gc, 0, 0, w, h);
  }

  // Rectangles and ellipses: rows 35 high, 25 apart, one pixel further right per step.
  template <bool kEllipse>
  uint32_t rows(int checks) {
    const int okraj = kEllipse ? 55 : 45;
    int x = 1, row = 1, seen = 0;
    uint32_t n = 0;
    while (seen < checks) {
      ++n;
      XSetForeground(dpy, gc, pixel(n + 1));
      if (kEllipse)
        XFillArc(dpy, xid, gc, x, 25 * (row - 1), 55, 35, 0, 360 * 64);
      else
        XFillRectangle(dpy, xid, gc, x, 25 * (row - 1), 55, 35);
      // The end of a row is one check. With w = 400, rectangles start at x = 1 to 354, so a check
      // costs 354 of them; ellipses stop at 344.
      if (++x >= w - okraj) {
        ++row;
        x = 1;
        ++seen;
      }
      // With h = 300 the limit is 13: rows 1 to 12 are drawn, at y = 0 to 275, then the window is
      // cleared and row 1 comes again.
      if (row >= h / 25 + 1) {
        row = 1;
        clear();
      }
    }
    return n;
  }

  // Column 0 and row 0 stay untouched: a window 400 wide takes 399 points per check.
  uint32_t points(int checks) {
    int x = 1, y = 1, seen = 0;
    uint32_t n = 0;
    while (seen < checks) {
      ++n;
      XSetForeground(dpy, gc, pixel(n + 1));
      XDrawPoint(dpy, xid, gc, x, y);
      if (++x >= w) {
        ++y;
        x = 1;
        ++seen;
      }
      if (y >= h) {
        y = 1;
        clear();
      }
    }
    return n;
  }

  // One check is a full pass, 299 lines for horizontal ones at h = 300. Nothing is cleared between
  // passes; later lines paint over earlier ones.
  uint32_t sweeps(bool horizontal, int checks) {
    const int last = horizontal ? h : w;
    int i = 1, seen = 0;
    uint32_t n = 0;
    while (seen < checks) {
      ++n;
      XSetForeground(dpy, gc, pixel(n + 1));
      if (horizontal)
        XDrawLine(dpy, xid, gc, 1, i, w, i);
      else
        XDrawLine(dpy, xid, gc, i, 1, i, h);
      if (++i >= last) {
        i = 1;
        ++seen;
      }
    }
    return n;
  }

  // One end runs right along the top and then down, the other left along the bottom and then up.
  // With w = 400 and h = 300, step 400 gives the first check and each step up to 700 another,
  // where both ends return to their start: 301 checks a round.
  uint32_t rotation(int checks) {
    int x1 = 0, y1 = 0, x2 = w, y2 = h, seen = 0;
    uint32_t colour = 0, n = 0;
    while (seen < checks) {
      ++n;
      XSetForeground(dpy, gc, pixel(colour));
      // The first 19 lines share colour 0; after that the colour changes every 20 lines.
      if (std::fmod(static_cast<double>(n + 1), 20.0) == 0) ++colour;
      XDrawLine(dpy, xid, gc, x1, y1, x2, y2);
      ++x1;
      --x2;
      if (x1 >= w) {
        x1 = w;
        ++y1;
        ++seen;
      }
      if (x2 < 0) {
        x2 = 0;
        --y2;
      }
      if (x2 == 0 && y2 == 0) {
        x1 = y1 = 0;
        x2 = w;
        y2 = h;
      }
    }
    return n;
  }
};

Loop::Loop(TForm& form) : impl_(new Impl) {
  Fl_Window* win = vcl_detail::window_of(&form);
  if (!win->shown() || !fl_display) return;
  impl_->dpy = fl_display;
  impl_->xid = fl_xid(win);
  impl_->gc = XCreateGC(fl_display, impl_->xid, 0, nullptr);
  XSetLineAttributes(fl_display, impl_->gc, 0, LineSolid, CapNotLast, JoinMiter);
  impl_->w = win->w();
  impl_->h = win->h();
}

Loop::~Loop() {
  if (impl_->gc) XFreeGC(impl_->dpy, impl_->gc);
}

bool Loop::ready() const { return impl_->gc != nullptr; }

uint32_t Loop::draw(Kind kind, int checks) {
  if (!ready() || checks < 1) return 0;
  uint32_t n = 0;
  switch (kind) {
    case kObdelniky:
      n = impl_->rows<false>(checks);
      break;
    case kElipsy:
      n = impl_->rows<true>(checks);
      break;
    case kPixely:
      n = impl_->points(checks);
      break;
    case kHorizontaly:
      n = impl_->sweeps(true, checks);
      break;
    case kVertikaly:
      n = impl_->sweeps(false, checks);
      break;
    case kRotace:
      n = impl_->rotation(checks);
      break;
  }
  impl_->clear();
  return n;
}

void Loop::Sync() {
  if (fl_display) XSync(fl_display, False);
}

}  // namespace xlib_reference
