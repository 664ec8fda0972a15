#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Native_File_Chooser.H>
#include <FL/Fl_Pixmap.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Tooltip.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <X11/Xatom.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <stdexcept>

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

// The toolkit shows a tooltip after its delay but never hides it by itself:
// each time the pointer comes to rest on another control, hiding is scheduled
// for HintPause + HintHidePause later.
Fl_Widget* tooltip_widget = nullptr;
double pending_hide_delay = -1;

void hide_tooltip(void*) {
  pending_hide_delay = -1;
  Fl_Tooltip::exit(nullptr);
}

// Every event passes here: combo boxes see their arrow keys first, and a hint that
// appears gets its hide timer.
int dispatch_event(int event, Fl_Window* w) {
  if (combo_box_key(event)) return 1;
  int handled = Fl::handle_(event, w);
  if ((event == FL_MOVE || event == FL_ENTER || event == FL_LEAVE) && Fl_Tooltip::current() != tooltip_widget) {
    tooltip_widget = Fl_Tooltip::current();
    Fl::remove_timeout(hide_tooltip);
    pending_hide_delay = -1;
    if (tooltip_widget) {
      pending_hide_delay = (Application->HintPause() + Application->HintHidePause()) / 1000.0;
      Fl::add_timeout(pending_hide_delay, hide_tooltip);
    }
  }
  return handled;
}

}  // namespace

double vcl_detail::hint_hide_delay() { return pending_hide_delay; }

void vcl_detail::fire_hint_hide() {
  Fl::remove_timeout(hide_tooltip);
  hide_tooltip(nullptr);
}

void TApplication::SetHintPause(int ms) {
  hint_pause_ = ms;
  Fl_Tooltip::delay(ms / 1000.0f);
  Fl_Tooltip::hoverdelay(ms / 1000.0f);
}

void TApplication::SetHintHidePause(int ms) { hint_hide_pause_ = ms; }

// ---- Application ------------------------------------------------------------

namespace {
double the_ui_scale = 1.0;
}  // namespace

double vcl_detail::ui_scale() { return the_ui_scale; }

void vcl_detail::set_ui_scale(double factor) {
  the_ui_scale = factor;
  Fl_Tooltip::size(font_px(kFontSize, factor));
}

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
  Fl::event_dispatch(dispatch_event);
  SetHintPause(hint_pause_);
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
  if (on) {
    Fl_Tooltip::disable();
    fire_hint_hide();
  } else {
    Fl_Tooltip::enable();
    // From the message loop, once the handler that was busy has returned.
    if (!waiting_.empty()) Fl::add_timeout(0.0, run_waiting, this);
  }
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

void message_box(const std::string& title, const std::string& text) {
  const double s = ui_scale();
  const int margin = px(kBoxMargin, s), button_w = px(kButtonWidth, s), button_h = px(kButtonHeight, s);
  int tw = 0, th = 0;
  fl_font(FL_HELVETICA, font_px(kFontSize, s));
  tw = px(420, s);
  fl_measure(text.c_str(), tw, th, 0);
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
  int X, Y, SW, SH;
  Fl::screen_work_area(X, Y, SW, SH);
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

bool run_toolkit_dialog(const FileDialogRequest& r, std::string& chosen) {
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
    bool ok = hooks().file_dialog ? hooks().file_dialog(r, chosen) : run_toolkit_dialog(r, chosen);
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
