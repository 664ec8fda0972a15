// Shared internals of the window library; included only by platform/*.cpp.
#pragma once
#include <FL/Enumerations.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Window.H>

#include <string>

#include "platform/desktop_scale.h"
#include "platform/on_screen_watch.h"
#include "platform/vcl.h"
#include "platform/vcl_types.h"

namespace vcl_detail {

// The toolkit widget behind a control's opaque handle, and back.
inline Fl_Widget* fl(Native* n) { return reinterpret_cast<Fl_Widget*>(n); }
inline Native* native(Fl_Widget* w) { return reinterpret_cast<Native*>(w); }

struct Access {
  static Native* handle(const TControl* c) { return c->widget_; }
  static double scale(const TForm* f) { return f->scale_; }
  static const TFormStyle& style(const TForm* f) { return f->style_; }
  // The watch that follows a form, and the form it follows.
  static OnScreenWatch*& watch(TForm* f) { return f->watch_; }
  static TForm*& form(OnScreenWatch* w) { return w->form_; }
  static OnScreenWatch::State& state(OnScreenWatch* w) { return *w->state_; }
};
inline Fl_Widget* widget_of(const TControl* c) { return fl(Access::handle(c)); }
inline Fl_Group* group_of(const TWinControl* c) { return static_cast<Fl_Group*>(widget_of(c)); }
inline Fl_Window* window_of(const TForm* f) { return static_cast<Fl_Window*>(widget_of(f)); }

// The window's face colour and the fonts of the layout.
constexpr int kFontSize = 11;
constexpr int kLineHeight = 13;
// A group box's caption stands this many units right of its left edge, on its frame's top line.
constexpr int kGroupCaptionLeft = 8;
// A group box's frame runs this many units below its top, through the middle of the caption's line.
constexpr int kGroupFrameTop = 6;

// The desktop's factor, by which forms made from now on and message boxes are drawn; it also
// sizes the hints' text.
double ui_scale();
void set_ui_scale(double factor);
// What the desktop asks for now: the environment and the root window's RESOURCE_MANAGER.
desktop_scale::Factor read_desktop_scale();
// The factor of the form that holds the control; a full-screen form has 1.
double scale_of(const TControl* c);
// Layout units (coordinates and sizes) in pixels.
inline int px(int units, double factor) { return desktop_scale::pixels(units, factor); }
inline int font_px(int size, double factor) { return desktop_scale::font_pixels(size, factor); }

// 0x00BBGGRR to a toolkit colour, a system colour as shown_colour (platform/vcl_types.h) draws it.
Fl_Color to_fl(TColor c);
void to_rgb(TColor c, unsigned char& r, unsigned char& g, unsigned char& b);

// Marks the widget's area, and whatever lies under it, for repainting.
void damage_area(Fl_Widget* w);
void damage_area(Fl_Widget* w, int x, int y, int width, int height);

// No control, hint or message box shows more of a text than this: a message holds a sentence and
// a path or two of PATH_MAX (4096) bytes, and no screen has room for more of a label. A longer
// text (a broken or planted catalogue) is cut, so the X server never gets a request too long.
constexpr size_t kMaxShownBytes = 8192;
// The text cut to kMaxShownBytes at the start of a character, with "…" where it was cut.
std::string shown_text(const std::string& text);
// A text for the toolkit's own labels and hints, which read '@' as a symbol and, with shortcuts
// (buttons, check boxes, tabs), '&' as a shortcut: cut as shown_text, each of them doubled, so
// that what a translation holds is shown as written and presses nothing.
std::string toolkit_label(const std::string& text, bool shortcuts);

// Draws a text literally: no '@' symbols and no '&' shortcuts.
void draw_literal(const std::string& text, int x, int y, int w, int h, Fl_Align align);
void measure_literal(const std::string& text, Fl_Font font, int size, int& w, int& h);

// The hints (platform/fltk_hint.cpp): every event the application handles passes here after its
// window, so that a hint comes and goes with the pointer.
void follow_pointer_for_hints(int event);
// Off while the application is busy: a shown hint goes and none comes.
void enable_hints(bool on);
// The timers that show and hide a hint: their delays in seconds, negative when none is pending;
// firing the hide timer hides the hint at once.
double hint_show_delay();
double hint_hide_delay();
void fire_hint_hide();
// The text of the hint on screen and where it stands, in screen pixels; empty and false when
// none is shown.
std::string shown_hint();
bool shown_hint_box(int& x, int& y, int& w, int& h);

// The form whose window this is; nullptr for a window of the toolkit's own.
TForm* form_of(const Fl_Window* window);

// WM_CLASS of every window, "zorvan", "Zorvan", so that a desktop matches the
// windows to zorvan.desktop.
constexpr const char* kWindowClass = "zorvan";

// The toolkit writes the caption's UTF-8 bytes into the legacy WM_NAME and WM_ICON_NAME
// as if they were Latin-1; this rewrites both as Latin-1 or compound text, and leaves
// the UTF-8 _NET_WM_NAME and _NET_WM_ICON_NAME alone. Does nothing while the window is
// not shown.
void set_legacy_window_name(Fl_Window* w);

// Whether a window manager that follows the desktop conventions runs on the screen.
bool window_manager_running();

// Up and Down in a combo box's text field step through its items. True when the
// event was such a key and was handled.
bool combo_box_key(int event);

}  // namespace vcl_detail
