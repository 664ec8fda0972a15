// The hints of the controls: a small window of their text, shown once the pointer has rested on
// a control for the application's HintPause, hidden after its HintHidePause, as soon as the
// pointer leaves the control, and at a click or a key. It is placed where it covers no other
// control of the form where such a place exists (platform/hint_place.h), and it takes no input:
// the X server hands every click over it to the window beneath.
#include <FL/Fl.H>
#include <FL/Fl_Menu_Window.H>
#include <FL/Fl_Tooltip.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <X11/extensions/shape.h>

#include <string>
#include <vector>

#include "platform/fltk_glue.h"
#include "platform/hint_place.h"
#include "platform/vcl.h"

using namespace vcl_detail;

namespace {

// The space between the frame and the text, the hint's distance from its control, and the width
// at which a longer text wraps, in layout units: as the toolkit's own tooltips had them.
constexpr int kMarginUnits = 3;
constexpr int kGapUnits = 2;
constexpr int kWrapUnits = 400;

// Input regions came with version 1.1 of the SHAPE extension, which every X server of this
// century has.
bool input_shapes() {
  static const bool has = [] {
    int event_base, error_base, major = 0, minor = 0;
    return XShapeQueryExtension(fl_display, &event_base, &error_base) &&
           XShapeQueryVersion(fl_display, &major, &minor) && (major > 1 || (major == 1 && minor >= 1));
  }();
  return has;
}

class HintWindow : public Fl_Menu_Window {
 public:
  HintWindow() : Fl_Menu_Window(1, 1) {
    set_override();
    set_tooltip_window();
    end();
  }
  void set_text(const std::string& text, int font_size, int margin) {
    text_ = text;
    font_size_ = font_size;
    margin_ = margin;
  }
  void show() override {
    Fl_Menu_Window::show();
    // An empty input region: the pointer is never over the hint as the server sees it, so
    // clicks, and the pointer's entering and leaving, go to what lies beneath.
    if (input_shapes())
      XShapeCombineRectangles(fl_display, fl_xid(this), ShapeInput, 0, 0, nullptr, 0, ShapeSet, Unsorted);
  }
  int handle(int) override { return 0; }
  const std::string& text() const { return text_; }

 protected:
  void draw() override {
    draw_box(FL_BORDER_BOX, 0, 0, w(), h(), Fl_Tooltip::color());
    fl_color(Fl_Tooltip::textcolor());
    fl_font(FL_HELVETICA, font_size_);
    draw_literal(text_, margin_, margin_, w() - 2 * margin_, h() - 2 * margin_,
                 FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
  }

 private:
  std::string text_;
  int font_size_ = kFontSize;
  int margin_ = kMarginUnits;
};

struct HintState {
  HintWindow* window = nullptr;
  Fl_Widget* control = nullptr;  // the control under the pointer that has a hint; cleared when deleted
  bool enabled = true;
  double show_delay = -1, hide_delay = -1;  // pending timers, negative when none
};

HintState& state() {
  static HintState s;
  return s;
}

// The widget whose hint the pointer asks for: the one under it that took the pointer's entry, or
// the nearest of its containers that has a hint.
Fl_Widget* hinted_under_pointer() {
  for (Fl_Widget* w = Fl::belowmouse(); w; w = w->parent())
    if (w->tooltip() && *w->tooltip()) return w;
  return nullptr;
}

// A control's widget where the screen shows it.
hint_place::Rect on_screen(const Fl_Widget* w) {
  const Fl_Window* win = w->window();
  return {win->x_root() + w->x(), win->y_root() + w->y(), w->w(), w->h()};
}

// Every control of a form that the user sees, as the screen has it: the leaves of its tree and
// the row of tabs of a page control. A bevel is a line that nobody reads or clicks.
void collect_controls(const TWinControl* parent, std::vector<hint_place::Rect>& out) {
  for (const TControl* c : parent->Controls()) {
    const Fl_Widget* w = widget_of(c);
    if (!w || !w->visible_r() || dynamic_cast<const TBevel*>(c)) continue;
    if (auto* pages = dynamic_cast<const TPageControl*>(c)) {
      const hint_place::Rect all = on_screen(w);
      const TTabSheet* shown = pages->ActivePage();
      const int tabs_height = shown ? on_screen(widget_of(shown)).y - all.y : all.h;
      out.push_back({all.x, all.y, all.w, tabs_height});
    }
    if (auto* group = dynamic_cast<const TWinControl*>(c))
      collect_controls(group, out);
    else
      out.push_back(on_screen(w));
  }
}

void show_timer(void*);
void hide_timer(void*);

void hide_now() {
  HintState& s = state();
  Fl::remove_timeout(show_timer);
  Fl::remove_timeout(hide_timer);
  s.show_delay = s.hide_delay = -1;
  if (s.window) s.window->hide();
}

void show_hint() {
  HintState& s = state();
  Fl_Widget* control = s.control;
  if (!control || !control->visible_r() || !s.enabled) return;
  const Fl_Window* window = control->window();
  TForm* form = window ? form_of(window) : nullptr;
  const double scale = form ? Access::scale(form) : ui_scale();
  const int margin = px(kMarginUnits, scale), font_size = font_px(kFontSize, scale);
  const std::string text = control->tooltip();
  int tw = px(kWrapUnits, scale), th = 0;
  fl_font(FL_HELVETICA, font_size);
  fl_measure(text.c_str(), tw, th, 0);
  const int width = tw + 2 * margin, height = th + 2 * margin;

  std::vector<hint_place::Rect> controls;
  if (form) collect_controls(form, controls);
  int sx, sy, sw, sh;
  Fl::screen_work_area(sx, sy, sw, sh, Fl::event_x_root(), Fl::event_y_root());
  const hint_place::Rect at = hint_place::place(width, height, on_screen(control), Fl::event_x_root(), controls,
                                                {sx, sy, sw, sh}, px(kGapUnits, scale));
  if (!s.window) {
    Fl_Group* saved = Fl_Group::current();
    Fl_Group::current(nullptr);
    s.window = new HintWindow();
    Fl_Group::current(saved);
  }
  s.window->set_text(text, font_size, margin);
  s.window->resize(at.x, at.y, at.w, at.h);
  s.window->show();
  s.window->redraw();
  s.hide_delay = Application->HintHidePause() / 1000.0;
  Fl::add_timeout(s.hide_delay, hide_timer);
}

void show_timer(void*) {
  state().show_delay = -1;
  show_hint();
}

void hide_timer(void*) {
  state().hide_delay = -1;
  hide_now();
}

}  // namespace

void vcl_detail::follow_pointer_for_hints(int event) {
  HintState& s = state();
  switch (event) {
    case FL_PUSH:
    case FL_KEYDOWN:
    case FL_MOUSEWHEEL:
      // A click or a key sends the hint away until the pointer comes to another control.
      hide_now();
      return;
    case FL_ENTER:
    case FL_MOVE:
    case FL_DRAG:
    case FL_RELEASE:
    case FL_LEAVE:
      break;
    default:
      return;
  }
  Fl_Widget* under = event == FL_LEAVE ? nullptr : hinted_under_pointer();
  if (under == s.control) {
    // A control deleted under its hint has left its pointer cleared.
    if (!under) hide_now();
    return;
  }
  hide_now();
  if (s.control) Fl::release_widget_pointer(s.control);
  s.control = under;
  if (!under) return;
  Fl::watch_widget_pointer(s.control);
  // The toolkit tells where a click went only when the button comes up: the control the pointer
  // has come to with a button down is the one used, whose hint stays away.
  if (!s.enabled || event == FL_DRAG || event == FL_RELEASE) return;
  s.show_delay = Application->HintPause() / 1000.0;
  Fl::add_timeout(s.show_delay, show_timer);
}

void vcl_detail::enable_hints(bool on) {
  state().enabled = on;
  if (!on) hide_now();
}

double vcl_detail::hint_show_delay() { return state().show_delay; }
double vcl_detail::hint_hide_delay() { return state().hide_delay; }

void vcl_detail::fire_hint_hide() { hide_now(); }

std::string vcl_detail::shown_hint() {
  const HintState& s = state();
  return s.window && s.window->shown() ? s.window->text() : std::string();
}

bool vcl_detail::shown_hint_box(int& x, int& y, int& w, int& h) {
  const HintState& s = state();
  if (!s.window || !s.window->shown()) return false;
  x = s.window->x();
  y = s.window->y();
  w = s.window->w();
  h = s.window->h();
  return true;
}
