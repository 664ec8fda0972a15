/*
 * Answers questions about controls and forms by reaching through widget() and window() to the FLTK
 * objects behind them, and feeds input to those objects. Settle and RunFor let FLTK handle events
 * and paint; a change that has been through neither may not show on screen yet. ReadRGB takes
 * pixels from the form's window, and PixelAt and SavePNG build on it.
 */
#include "platform/inspect.h"

#include <FL/Fl.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Menu_.H>
#include <FL/Fl_Tooltip.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <png.h>

#include <chrono>
#include <cstdio>

#include "platform/fltk_glue.h"

namespace inspect {

Box Bounds(const TControl* c) {
  Fl_Widget* w = c->widget();
  return Box{w->x(), w->y(), w->w(), w->h()};
}

int KeyboardIndex(const TControl* child) { return child->widget()->parent()->find(child->widget()); }

// Climbs from the focused widget through its parents, so a container counts as focused when a
// child inside it is; FocusIsOn compares the one widget alone.
bool HasFocus(const TControl* c) {
  for (Fl_Widget* w = Fl::focus(); w; w = w->parent())
    if (w == c->widget()) return true;
  return false;
}

// FLTK's size() counts the terminator that ends the menu array, hence one less.
int ItemCount(const TColorBox* box) { return static_cast<Fl_Menu_*>(box->widget())->size() - 1; }

std::string WindowTitle(const TForm* f) { return f->window()->label() ? f->window()->label() : ""; }
Box WindowBounds(const TForm* f) { return Bounds(f); }
bool Resizable(const TForm* f) { return f->window()->resizable() != nullptr; }
bool HasBorder(const TForm* f) { return f->window()->border() != 0; }

Box ScreenWorkArea() {
  Box b;
  Fl::screen_work_area(b.x, b.y, b.w, b.h);
  return b;
}

Box Screen() { return Box{0, 0, Fl::w(), Fl::h()}; }
float TooltipDelay() { return Fl_Tooltip::delay(); }

void Settle() {
  // Handling one event can bring on others, so several rounds run before the flush paints what
  // they marked.
  for (int i = 0; i < 5; ++i) Fl::check();
  Fl::flush();
}

void RedrawAll(TForm* f) {
  f->window()->redraw();
  Settle();
}

void MouseEnter(TControl* c) { c->widget()->handle(FL_ENTER); }
void MouseLeave(TControl* c) { c->widget()->handle(FL_LEAVE); }

void PressKey(TForm* f, Key key, int modifiers) {
  // Static because Fl::e_text still points here after the return; the second byte stays 0 and ends
  // the string.
  static char text[2] = {0, 0};
  int sym = 0;
  switch (key) {
    case Key::Tab: sym = FL_Tab; text[0] = '\t'; break;
    case Key::Return: sym = FL_Enter; text[0] = '\r'; break;
    case Key::Space: sym = ' '; text[0] = ' '; break;
  }
  Fl::e_keysym = sym;
  Fl::e_state = ((modifiers & kShift) ? FL_SHIFT : 0) | ((modifiers & kCtrl) ? FL_CTRL : 0);
  Fl::e_text = text;
  Fl::e_length = 1;
  Fl::handle(FL_KEYBOARD, f->window());
  Fl::e_keysym = 0;
  Fl::e_state = 0;
  Fl::e_length = 0;
  Settle();
}

void Focus(TControl* c) {
  // A click on the row of tabs gives the keyboard to the row itself, not to the sheet.
  if (dynamic_cast<TPageControl*>(c))
    Fl::focus(c->widget());
  else
    c->widget()->take_focus();
}
bool FocusIsOn(const TControl* c) { return Fl::focus() == c->widget(); }

Box CaptionExtent(const TLabel* l) {
  fl_font(l->Font().Bold ? FL_HELVETICA_BOLD : FL_HELVETICA, l->Font().Size);
  // A width of 0 tells fl_measure not to wrap, any other is the width to wrap at; both variables
  // then receive the measured size.
  int w = l->WordWrap() ? l->Width() : 0, h = 0;
  fl_measure(l->Caption().c_str(), w, h, 0);
  return Box{0, 0, w, h};
}

void MovePointer(TForm* f, int x, int y) {
  XWarpPointer(fl_display, None, fl_xid(f->window()), 0, 0, 0, 0, x, y);
  XFlush(fl_display);
}

void RunFor(double seconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) Fl::wait(0.01);
}

bool TooltipShown() {
  for (Fl_Window* w = Fl::first_window(); w; w = Fl::next_window(w))
    if (w->tooltip_window() && w->visible()) return true;
  return false;
}

std::string ShownTooltip() {
  // FLTK sets the current widget before the delay runs out, so a tooltip window must be visible as
  // well.
  Fl_Widget* w = Fl_Tooltip::current();
  return TooltipShown() && w && w->tooltip() ? std::string(w->tooltip()) : std::string();
}

std::vector<unsigned char> ReadRGB(TForm* f, int x, int y, int w, int h) {
  std::vector<unsigned char> rgb(static_cast<size_t>(w) * h * 3);
  f->window()->make_current();
  fl_read_image(rgb.data(), x, y, w, h);
  return rgb;
}

TColor PixelAt(TForm* f, int x, int y) {
  std::vector<unsigned char> p = ReadRGB(f, x, y, 1, 1);
  // Red goes in the lowest byte: red 255, green 128, blue 0 gives 255 + 128 * 256 = 33023.
  return static_cast<TColor>(p[0] | (p[1] << 8) | (p[2] << 16));
}

std::vector<unsigned char> RenderReference(const std::string& text, int w, int h, int size) {
  Fl_Offscreen off = fl_create_offscreen(w, h);
  fl_begin_offscreen(off);
  fl_color(FL_BACKGROUND_COLOR);
  fl_rectf(0, 0, w, h);
  fl_color(FL_BLACK);
  fl_font(FL_HELVETICA, size);
  fl_draw(text.c_str(), 0, 0, w, h, FL_ALIGN_TOP | FL_ALIGN_LEFT | FL_ALIGN_INSIDE, nullptr, 0);
  std::vector<unsigned char> rgb(static_cast<size_t>(w) * h * 3);
  // Read before fl_end_offscreen, which turns drawing and reading back to the previous window.
  fl_read_image(rgb.data(), 0, 0, w, h);
  fl_end_offscreen();
  fl_delete_offscreen(off);
  return rgb;
}

bool SavePNG(TForm* f, const std::string& path) {
  Settle();
  const int W = f->window()->w(), H = f->window()->h();
  std::vector<unsigned char> rgb = ReadRGB(f, 0, 0, W, H);
  FILE* fp = std::fopen(path.c_str(), "wb");
  if (!fp) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back here, so a failed write below ends in this cleanup.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(fp);
    return false;
  }
  png_init_io(png, fp);
  png_set_IHDR(png, info, W, H, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < H; ++y) png_write_row(png, rgb.data() + static_cast<size_t>(y) * W * 3);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Buffered bytes may be written out only on closing, so a full disk can show up first here.
  return std::fclose(fp) == 0;
}

}  // namespace inspect
