#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_File_Chooser.H>
#include <FL/Fl_Native_File_Chooser.H>
#include <FL/Fl_Pixmap.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Tooltip.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <X11/Xatom.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/dialog_environment.h"
#include "platform/fltk_glue.h"
#include "platform/hooks.h"
#include "platform/translation.h"
#include "platform/vcl.h"

using namespace vcl_detail;

static TApplication the_application;
TApplication* Application = &the_application;

Hooks& vcl_detail::hooks() {
  static Hooks h;
  return h;
}

std::string ExtractFilePath(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// ---- Hints ------------------------------------------------------------------

namespace {

// Every event passes here: combo boxes see their arrow keys first, and the hints follow the
// pointer (platform/fltk_hint.cpp).
int dispatch_event(int event, Fl_Window* w) {
  if (combo_box_key(event)) return 1;
  int handled = Fl::handle_(event, w);
  follow_pointer_for_hints(event);
  return handled;
}

}  // namespace

void TApplication::SetHintPause(int ms) { hint_pause_ = ms; }

void TApplication::SetHintHidePause(int ms) { hint_hide_pause_ = ms; }

// ---- Application ------------------------------------------------------------

namespace {
double the_ui_scale = 1.0;
}  // namespace

double vcl_detail::ui_scale() { return the_ui_scale; }

void vcl_detail::set_ui_scale(double factor) { the_ui_scale = factor; }

desktop_scale::Factor vcl_detail::read_desktop_scale() {
  std::string resources;
  if (fl_display) {
    // Read afresh: the copy Xlib took when it connected misses a later xrdb.
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    constexpr long kMaxLongs = 1 << 18;  // 1 MiB of resources; a desktop's are a few KiB
    if (XGetWindowProperty(fl_display, RootWindow(fl_display, 0), XA_RESOURCE_MANAGER, 0, kMaxLongs, False, XA_STRING,
                           &type, &format, &count, &after, &data) == Success &&
        data && type == XA_STRING && format == 8)
      resources.assign(reinterpret_cast<const char*>(data), count);
    if (data) XFree(data);
  }
  return desktop_scale::choose(std::getenv("ZORVAN_SCALE"), std::getenv("GDK_SCALE"), resources);
}

double TApplication::Scale() const { return ui_scale(); }

void TApplication::Initialize() {
  // Not scaled: FLTK's own file dialog, used where GTK is missing, lays its controls out in
  // fixed pixels, and a larger font would crowd them.
  FL_NORMAL_SIZE = kFontSize;
  // Liberation Sans has the metrics the layout was drawn for; fontconfig
  // substitutes another sans where it is missing.
  Fl::set_font(FL_HELVETICA, " Liberation Sans");
  Fl::set_font(FL_HELVETICA_BOLD, "BLiberation Sans");
  Fl::scheme("gtk+");
  Fl::background(0xD4, 0xD0, 0xC8);
  Fl::visual(FL_RGB);
  Fl_Window::default_xclass(kWindowClass);
  fl_open_display();
  set_ui_scale(read_desktop_scale().value);
  // The program's own hints take the toolkit's place (platform/fltk_hint.cpp).
  Fl_Tooltip::disable();
  Fl::event_dispatch(dispatch_event);
}

void TApplication::register_form(TForm* form) {
  forms_.emplace_back(form);
  if (!main_form_) main_form_ = form;
  if (form->OnCreate) Dispatch(form->OnCreate, form);
}

void TApplication::Run() {
  if (!main_form_) return;
  main_form_->Show();
  while (window_of(main_form_)->shown()) Fl::wait();
  main_form_ = nullptr;
  while (!forms_.empty()) forms_.pop_back();
}

void TApplication::Dispatch(const TNotifyEvent& handler, TObject* sender) {
  try {
    handler(sender);
  } catch (const std::exception& e) {
    ShowException(e);
  } catch (...) {
    ShowException(std::runtime_error(""));
  }
}

void TApplication::WhenFree(std::function<void()> action, const TForm* on_behalf_of) {
  if (busy_)
    waiting_.push_back({on_behalf_of, std::move(action)});
  else
    action();
}

void TApplication::forget(const TForm* form) {
  waiting_.erase(std::remove_if(waiting_.begin(), waiting_.end(), [form](const Waiting& w) { return w.form == form; }),
                 waiting_.end());
}

void TApplication::SetBusy(bool on) {
  if (on == busy_) return;
  busy_ = on;
  enable_hints(!on);
  // From the message loop, once the handler that was busy has returned.
  if (!on && !waiting_.empty()) Fl::add_timeout(0.0, run_waiting, this);
}

void TApplication::run_waiting(void* application) {
  auto* app = static_cast<TApplication*>(application);
  // One at a time, since an action may destroy a form whose actions wait, or start another run
  // (then the rest waits for that one too).
  while (!app->waiting_.empty() && !app->busy_) {
    std::function<void()> action = std::move(app->waiting_.front().action);
    app->waiting_.erase(app->waiting_.begin());
    action();
  }
}

void TApplication::ShowException(const std::exception& e) { ShowMessage(e.what()); }

std::string TApplication::ExeName() const {
  if (hooks().exe_name) return hooks().exe_name();
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

void TApplication::SetIcon(const char* const* xpm) {
  Fl_Pixmap pixmap(xpm);
  static Fl_RGB_Image* icon = nullptr;
  delete icon;
  icon = new Fl_RGB_Image(&pixmap, FL_GRAY);
  Fl_Window::default_icon(icon);
  if (main_form_) window_of(main_form_)->icon(icon);
}

// ---- Message box ------------------------------------------------------------

namespace {

// Margins of the message box, in layout units.
constexpr int kBoxMargin = 16;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;

class ZMessageText : public Fl_Widget {
 public:
  ZMessageText(int x, int y, int w, int h, const std::string& text, int font_size)
      : Fl_Widget(x, y, w, h), text_(text), font_size_(font_size) {}
  void draw() override {
    fl_font(FL_HELVETICA, font_size_);
    fl_color(FL_FOREGROUND_COLOR);
    draw_literal(text_, x(), y(), w(), h(), FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
  }

 private:
  std::string text_;
  int font_size_;
};

void close_box(Fl_Widget* w, void*) { w->window()->hide(); }

// The text as the box shows it, with the box's text width and height: wrapped at the box's width,
// and cut with "…" where it would not fit the height that the screen leaves.
std::string fitted_message(const std::string& whole, int max_w, int max_h, int& tw, int& th) {
  std::string text = shown_text(whole);
  for (size_t keep = text.size();;) {
    tw = max_w;
    th = 0;
    fl_measure(text.c_str(), tw, th, 0);
    if (th <= max_h || keep == 0) return text;
    // Roughly the share that fits, and never less than one byte fewer than before.
    keep = std::min(keep - 1, static_cast<size_t>(static_cast<double>(keep) * max_h / th));
    while (keep > 0 && (static_cast<unsigned char>(whole[keep]) & 0xC0) == 0x80) --keep;
    text = whole.substr(0, keep) + "…";
  }
}

void message_box(const std::string& title, const std::string& whole) {
  const double s = ui_scale();
  const int margin = px(kBoxMargin, s), button_w = px(kButtonWidth, s), button_h = px(kButtonHeight, s);
  int X, Y, SW, SH;
  Fl::screen_work_area(X, Y, SW, SH);
  int tw = 0, th = 0;
  fl_font(FL_HELVETICA, font_px(kFontSize, s));
  const std::string text = fitted_message(whole, px(420, s), SH - 3 * margin - button_h, tw, th);
  int one_line = static_cast<int>(fl_width(text.c_str()));
  if (one_line < tw) tw = one_line;
  tw = std::max(tw, button_w);
  th = std::max(th, px(kLineHeight, s));
  int W = tw + 2 * margin, H = th + 3 * margin + button_h;
  Fl_Group* saved = Fl_Group::current();
  Fl_Group::current(nullptr);
  Fl_Window win(W, H);
  win.copy_label(title.c_str());
  ZMessageText body(margin, margin, tw, th, text, font_px(kFontSize, s));
  Fl_Return_Button ok((W - button_w) / 2, H - margin - button_h, button_w, button_h, "OK");
  ok.labelsize(font_px(kFontSize, s));
  ok.callback(close_box);
  win.end();
  Fl_Group::current(saved);
  win.set_modal();
  win.position(X + (SW - W) / 2, Y + (SH - H) / 2);
  win.show();
  set_legacy_window_name(&win);
  while (win.shown()) Fl::wait();
}

}  // namespace

void ShowMessage(const std::string& text) {
  if (Application->Busy()) {
    Application->WhenFree([text] { ShowMessage(text); });
    return;
  }
  if (hooks().message_box)
    hooks().message_box(Application->Title, text);
  else
    message_box(Application->Title, text);
}

// ---- File dialogs -----------------------------------------------------------

namespace {

// "Zorvan modul|*.zvn" becomes the toolkit's "Zorvan modul\t*.zvn".
std::string toolkit_filter(const std::string& filter) {
  std::string out;
  size_t start = 0;
  bool name = true;
  while (start <= filter.size()) {
    size_t bar = filter.find('|', start);
    std::string part = filter.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
    out += part;
    out += name ? "\t" : "\n";
    name = !name;
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return out;
}

bool has_extension(const std::string& path) {
  size_t slash = path.rfind('/');
  size_t dot = path.rfind('.');
  return dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
}

bool is_existing_file(const std::string& path) {
  struct stat st;
  return !path.empty() && stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool is_folder(const std::string& path) {
  struct stat st;
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// What a file dialog runs in: the program's language in the variables GTK reads its own from,
// and stderr sent away, where GTK and GLib would write their warnings (a list of recently used
// files they cannot save) among the program's lines. Both are given back afterwards.
class DialogSurroundings {
 public:
  DialogSurroundings() {
    locale_t environment_locale = newlocale(LC_ALL_MASK, "", nullptr);
    if (environment_locale) freelocale(environment_locale);
    const char* code = translation::language_in_use() == translation::Language::kCzech ? "cs" : "en";
    for (const dialog_environment::Variable& v :
         dialog_environment::for_language(code, std::getenv, environment_locale != nullptr)) {
      const char* old = std::getenv(v.name.c_str());
      saved_.push_back({v.name, old ? std::optional<std::string>(old) : std::nullopt});
      setenv(v.name.c_str(), v.value.c_str(), 1);
    }
    std::fflush(stderr);
    stderr_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (stderr_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~DialogSurroundings() {
    std::fflush(stderr);
    if (stderr_ >= 0) {
      dup2(stderr_, STDERR_FILENO);
      close(stderr_);
    }
    for (auto v = saved_.rbegin(); v != saved_.rend(); ++v) {
      if (v->second)
        setenv(v->first.c_str(), v->second->c_str(), 1);
      else
        unsetenv(v->first.c_str());
    }
  }
  DialogSurroundings(const DialogSurroundings&) = delete;
  DialogSurroundings& operator=(const DialogSurroundings&) = delete;

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
  int stderr_ = -1;
};

bool run_toolkit_dialog(const FileDialogRequest& r, std::string& chosen) {
  // The one control of its own the toolkit puts into GTK's dialog.
  Fl_File_Chooser::hidden_label = tr("Zobrazit skryté soubory");
  Fl_Native_File_Chooser fc;
  fc.type(r.save ? Fl_Native_File_Chooser::BROWSE_SAVE_FILE : Fl_Native_File_Chooser::BROWSE_FILE);
  if (!r.title.empty()) fc.title(r.title.c_str());
  std::string filter = toolkit_filter(r.filter);
  if (!r.filter.empty()) fc.filter(filter.c_str());
  if (!r.initial_dir.empty()) fc.directory(r.initial_dir.c_str());
  if (!r.file_name.empty()) fc.preset_file(r.file_name.c_str());
  fc.options(Fl_Native_File_Chooser::NO_OPTIONS);  // an existing file is replaced without a question
  if (fc.show() != 0) return false;
  chosen = fc.filename();
  return !chosen.empty();
}

}  // namespace

bool TFileDialog::Execute() {
  // A dialog without a title of its own bears the system's.
  const std::string title = !Title.empty() ? Title : IsSave() ? tr("Uložit jako") : tr("Otevřít");
  FileDialogRequest r{IsSave(), title, InitialDir, FileName, Filter, DefaultExt};
  std::string chosen;
  for (;;) {
    bool ok;
    {
      const DialogSurroundings surroundings;
      ok = hooks().file_dialog ? hooks().file_dialog(r, chosen) : run_toolkit_dialog(r, chosen);
    }
    if (!ok) return false;
    if (!DefaultExt.empty() && !has_extension(chosen)) chosen += "." + DefaultExt;
    if (IsSave() || !Options.file_must_exist || is_existing_file(chosen)) break;
    // The open dialog hands back any name typed into it: refuse a file that is not there,
    // say why, and ask again in the folder the user was looking at.
    ShowMessage(filled(tr("Soubor {path} nebyl nalezen."), {{"{path}", chosen}}));
    std::string folder = ExtractFilePath(chosen);
    if (is_folder(folder)) r.initial_dir = folder;
  }
  FileName = chosen;
  return true;
}
