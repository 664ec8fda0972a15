/*
 * Draws on a form's X window through Xlib and reads single pixels back. Whatever touches the
 * window first calls prepare(), which ties a GC to the window's current id, and drawing then sets
 * the foreground, since the GC keeps the last colour. While the form is not shown, drawing does
 * nothing and GetPixel returns clNoSelection.
 */
#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include "platform/fltk_glue.h"
#include "platform/vcl.h"

using namespace vcl_detail;

struct TCanvas::Impl {
  Window xid = 0;
  GC gc = nullptr;
  int rshift = 16, gshift = 8, bshift = 0;
  bool true_color = true;
  // No width that LineTo computes equals -1, so the first line on a new GC sets its attributes.
  int line_width = -1;
};

TCanvas::TCanvas(TForm* owner) : Pen(&pen_), Brush(&brush_), Pixels{this}, owner_(owner), impl_(new Impl) {}

TCanvas::~TCanvas() {
  if (impl_->gc && fl_display) XFreeGC(fl_display, impl_->gc);
}

namespace {
// Counts the zero bits below the mask's lowest set bit: 0xFF00 gives 8. An empty mask gives 0
// instead of looping forever.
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
  // Without the gc test, a window not yet shown would match the initial xid of 0 and pass as
  // ready.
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
  // TColor keeps red in the low byte, the X pixel in the high one: 0x0000FF becomes 0xFF0000.
  if (impl_->true_color) return (r << 16) | (g << 8) | b;
  return fl_xpixel(static_cast<uchar>(r), static_cast<uchar>(g), static_cast<uchar>(b));
}

void TCanvas::set_foreground(TColor c) { XSetForeground(fl_display, impl_->gc, pixel(c)); }

void TCanvas::FillRect(const TRect& r) {
  if (!prepare()) return;
  int w = r.Right - r.Left, h = r.Bottom - r.Top;
  set_foreground(Brush->Color);
  // Xlib takes sizes as unsigned, so a negative width would turn into a huge one.
  if (w > 0 && h > 0) XFillRectangle(fl_display, impl_->xid, impl_->gc, r.Left, r.Top, w, h);
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  if (!prepare()) return;
  int w = x2 - x1, h = y2 - y1;
  set_foreground(Brush->Color);
  if (w > 0 && h > 0) XFillArc(fl_display, impl_->xid, impl_->gc, x1, y1, w, h, 0, 360 * 64);
  if (Pen->Style != psClear && w > 1 && h > 1) {
    set_foreground(Pen->Color);
    // An X outline covers one pixel more than its size: from 10 to 20, a width of 9 touches
    // columns 10 to 19, as the fill does.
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
    // Width 0 is X's thin line, still one pixel wide.
    int width = Pen->Width <= 1 ? 0 : Pen->Width;
    if (width != impl_->line_width) {
      // CapNotLast leaves out the end point, as the next line starts there.
      XSetLineAttributes(fl_display, impl_->gc, width, LineSolid, CapNotLast, JoinMiter);
      impl_->line_width = width;
    }
    set_foreground(Pen->Color);
    XDrawLine(fl_display, impl_->xid, impl_->gc, pen_x_, pen_y_, x, y);
  }
  // The position moves even when nothing was drawn, so the next line starts in the right place.
  pen_x_ = x;
  pen_y_ = y;
}
