// What a form shows on screen, read back as pixels and written to PNG files.
#include "platform/testing/inspect.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <png.h>

#include <cstdio>
#include <vector>

#include "platform/fltk_glue.h"

using vcl_detail::window_of;

namespace inspect {

// The result is packed RGB without row padding, the top row first, so the pixel at column i and
// row j starts at byte (j * w + i) * 3. make_current comes first because fl_read_image reads from
// the current drawing surface.
std::vector<unsigned char> ReadRGB(TForm* f, int x, int y, int w, int h) {
  std::vector<unsigned char> rgb(static_cast<size_t>(w) * h * 3);
  window_of(f)->make_current();
  fl_read_image(rgb.data(), x, y, w, h);
  return rgb;
}

TColor PixelAt(TForm* f, int x, int y) {
  std::vector<unsigned char> p = ReadRGB(f, x, y, 1, 1);
  // Red goes into the lowest byte: 255, 128, 0 gives 0x0080FF.
  return static_cast<TColor>(p[0] | (p[1] << 8) | (p[2] << 16));
}

std::vector<unsigned char> RenderReference(const std::string& text, int w, int h, int size) {
  Fl_Offscreen off = fl_create_offscreen(w, h);
  // Filling, drawing and reading back all happen before fl_end_offscreen, while the offscreen is
  // the current surface.
  fl_begin_offscreen(off);
  fl_color(FL_BACKGROUND_COLOR);
  fl_rectf(0, 0, w, h);
  fl_color(FL_BLACK);
  fl_font(FL_HELVETICA, size);
  fl_draw(text.c_str(), 0, 0, w, h, FL_ALIGN_TOP | FL_ALIGN_LEFT | FL_ALIGN_INSIDE, nullptr, 0);
  std::vector<unsigned char> rgb(static_cast<size_t>(w) * h * 3);
  fl_read_image(rgb.data(), 0, 0, w, h);
  fl_end_offscreen();
  fl_delete_offscreen(off);
  return rgb;
}

bool SavePNG(TForm* f, const std::string& path) {
  // Pending events and redraws are handled first, so that the pixels are those of the form's
  // present state.
  Settle();
  const int W = window_of(f)->w(), H = window_of(f)->h();
  std::vector<unsigned char> rgb = ReadRGB(f, 0, 0, W, H);
  FILE* fp = std::fopen(path.c_str(), "wb");
  if (!fp) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back here with a nonzero value, from any of the calls
  // below.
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
  // Closing writes out what is still buffered, so a failure here also counts as a failed save.
  return std::fclose(fp) == 0;
}
}  // namespace inspect
