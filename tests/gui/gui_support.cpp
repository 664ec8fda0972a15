#include "tests/gui/gui_support.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <png.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "db/moduly.h"

namespace gui {

std::vector<std::string>& messages() {
  static std::vector<std::string> m;
  return m;
}
std::deque<std::string>& dialog_answers() {
  static std::deque<std::string> a;
  return a;
}
std::vector<FileDialogRequest>& dialog_requests() {
  static std::vector<FileDialogRequest> r;
  return r;
}
std::string& program_dir() {
  static std::string d;
  return d;
}

std::string make_temp_dir() {
  char tmpl[] = "/tmp/zorvan-gui-XXXXXX";
  const char* d = mkdtemp(tmpl);
  return d ? std::string(d) : std::string("/tmp");
}

void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary);
  f << bytes;
}

std::string read_file(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

void settle() {
  for (int i = 0; i < 5; ++i) Fl::check();
  Fl::flush();
}

std::unique_ptr<TForm1> start_program() {
  std::memset(moduly, 0, sizeof moduly);
  max_marks = max_marks_gfx = 0;
  auto f = std::make_unique<TForm1>();
  Form1 = f.get();
  Application->Dispatch(f->OnCreate, f.get());
  f->Show();
  settle();
  return f;
}

void pixel(Fl_Window* w, int x, int y, unsigned char rgb[3]) {
  w->make_current();
  fl_read_image(rgb, x, y, 1, 1);
}

void maybe_screenshot(Fl_Window* w, const std::string& name) {
  const char* dir = getenv("ZORVAN_SCREENSHOTS");
  if (!dir || !*dir) return;
  settle();
  w->make_current();
  int W = w->w(), H = w->h();
  std::vector<unsigned char> rgb(static_cast<size_t>(W) * H * 3);
  fl_read_image(rgb.data(), 0, 0, W, H);
  std::string path = std::string(dir) + "/" + name + ".png";
  FILE* fp = fopen(path.c_str(), "wb");
  if (!fp) return;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    fclose(fp);
    return;
  }
  png_init_io(png, fp);
  png_set_IHDR(png, info, W, H, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < H; ++y) png_write_row(png, rgb.data() + static_cast<size_t>(y) * W * 3);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  fclose(fp);
}

void GuiTest::SetUp() {
  messages().clear();
  dialog_answers().clear();
  dialog_requests().clear();
  program_dir() = make_temp_dir() + "/";
  form = start_program();
}

void GuiTest::TearDown() {
  form.reset();
  Form1 = nullptr;
  settle();
}

}  // namespace gui

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Listing the tests (CTest's discovery) needs no display.
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  Application->Initialize();
  Application->Title = "Zorvan Benchmark";
  Seams().message_box = [](const std::string&, const std::string& text) { gui::messages().push_back(text); };
  Seams().file_dialog = [](const FileDialogRequest& r, std::string& chosen) {
    gui::dialog_requests().push_back(r);
    if (gui::dialog_answers().empty()) return false;
    chosen = gui::dialog_answers().front();
    gui::dialog_answers().pop_front();
    return !chosen.empty();
  };
  Seams().exe_name = [] { return gui::program_dir() + "zorvan"; };
  return RUN_ALL_TESTS();
}
