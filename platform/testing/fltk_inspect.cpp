/*
 * Answers a test's questions about live forms: where controls and captions lie, what the window
 * manager has been told, which tooltip is up. Controls are mapped to their FLTK widgets through
 * widget_of and window_of, and geometry is then read from the widget or measured again with FLTK's
 * font functions, while window names are read back from the X server. CaptionPlace builds on the
 * caption and room helpers to pair each text with the space it has. State changes only as events
 * are handled, so Settle or RunUntil belongs between an action and the question about it.
 */
#include "platform/testing/inspect.h"

#include <FL/Fl.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Image.H>
#include <FL/Fl_Menu_.H>
#include <FL/Fl_Tabs.H>
#include <FL/Fl_Tooltip.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/fltk_glue.h"

using vcl_detail::widget_of;
using vcl_detail::window_of;

namespace inspect {

Box Bounds(const TControl* c) {
  Fl_Widget* w = widget_of(c);
  return Box{w->x(), w->y(), w->w(), w->h()};
}

void SetScale(double factor) { vcl_detail::set_ui_scale(factor); }
double DesktopScale() { return vcl_detail::read_desktop_scale().value; }

// The index is the widget's place among its parent's children, the order in which FLTK moves the
// focus by keyboard.
int KeyboardIndex(const TControl* child) { return widget_of(child)->parent()->find(widget_of(child)); }

// Walks up from the focused widget, so a control also counts as focused when a widget inside it
// has the keyboard.
bool HasFocus(const TControl* c) {
  for (Fl_Widget* w = Fl::focus(); w; w = w->parent())
    if (w == widget_of(c)) return true;
  return false;
}

// FLTK's size() includes the entry that ends the menu: 16 items report 17.
int ItemCount(const TColorBox* box) { return static_cast<Fl_Menu_*>(widget_of(box))->size() - 1; }

std::string WindowTitle(const TForm* f) { return window_of(f)->label() ? window_of(f)->label() : ""; }
Box WindowBounds(const TForm* f) { return Bounds(f); }
bool Resizable(const TForm* f) { return window_of(f)->resizable() != nullptr; }
bool HasBorder(const TForm* f) { return window_of(f)->border() != 0; }

WindowNames WindowManagerNames(const TForm* f) {
  WindowNames names;
  // A window that has not been shown has no X window yet, and all names stay empty.
  const Window xid = window_of(f)->shown() ? fl_xid(window_of(f)) : 0;
  if (!xid) return names;
  XClassHint hint{};
  if (XGetClassHint(fl_display, xid, &hint)) {
    names.res_name = hint.res_name ? hint.res_name : "";
    names.res_class = hint.res_class ? hint.res_class : "";
    XFree(hint.res_name);
    XFree(hint.res_class);
  }
  // A text property decoded by its own type, and that type's name.
  auto text_property = [xid](Atom property, std::string& type_name, std::string& text) {
    XTextProperty prop{};
    if (!XGetTextProperty(fl_display, xid, &prop, property) || !prop.value) return;
    if (char* type = XGetAtomName(fl_display, prop.encoding)) {
      type_name = type;
      XFree(type);
    }
    char** list = nullptr;
    int count = 0;
    // A negative result is an error; a positive one counts characters that could not be converted,
    // and such text is still accepted. Only the first string of the list is kept.
    if (Xutf8TextPropertyToTextList(fl_display, &prop, &list, &count) >= 0 && count > 0) text = list[0];
    if (list) XFreeStringList(list);
    XFree(prop.value);
  };
  // A UTF8_STRING property as its bytes.
  auto utf8_property = [xid](const char* property, std::string& text) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    // The length is in units of 4 bytes, so at most 4096 bytes are read. A property of another
    // type yields a count of 0 and thus an empty text.
    if (XGetWindowProperty(fl_display, xid, XInternAtom(fl_display, property, False), 0, 1024, False,
                           XInternAtom(fl_display, "UTF8_STRING", False), &type, &format, &count, &after,
                           &data) == Success &&
        data) {
      text.assign(reinterpret_cast<char*>(data), count);
      XFree(data);
    }
  };
  text_property(XA_WM_NAME, names.wm_name_type, names.wm_name);
  text_property(XA_WM_ICON_NAME, names.wm_icon_name_type, names.wm_icon_name);
  utf8_property("_NET_WM_NAME", names.net_wm_name);
  utf8_property("_NET_WM_ICON_NAME", names.net_wm_icon_name);
  return names;
}

Box ScreenWorkArea() {
  Box b;
  Fl::screen_work_area(b.x, b.y, b.w, b.h);
  return b;
}

Box Screen() {
  Box b;
  Fl::screen_xywh(b.x, b.y, b.w, b.h, 0);
  return b;
}
float TooltipDelay() { return Fl_Tooltip::delay(); }

void Settle() {
  // Handling one event can cause others, hence several rounds. Fl::check does not wait, so an
  // event the server has yet to send can still be missed.
  for (int i = 0; i < 5; ++i) Fl::check();
  Fl::flush();
}

void RedrawAll(TForm* f) {
  window_of(f)->redraw();
  Settle();
}

namespace {

// A label's caption in its font at its form's scale, wrapped at `wrap` pixels (0: one line).
Box measured_caption(const TLabel* l, int wrap) {
  // fl_measure works with the current font, so this has to come first.
  fl_font(l->Font().Bold ? FL_HELVETICA_BOLD : FL_HELVETICA,
          vcl_detail::font_px(l->Font().Size, vcl_detail::scale_of(l)));
  // On the way in w is the wrapping width, on the way out the measured width. The final 0 makes an
  // @ in the caption count as plain text.
  int w = wrap, h = 0;
  fl_measure(l->Caption().c_str(), w, h, 0);
  return Box{0, 0, w, h};
}

}  // namespace

Box CaptionExtent(const TLabel* l) { return measured_caption(l, l->WordWrap() ? widget_of(l)->w() : 0); }

namespace {

// Where a control's children may draw: inside the frame of their sheet or group box.
Box client_room(const TWinControl* parent) {
  const Fl_Widget* w = widget_of(parent);
  // Children are placed relative to the window, so a form's room starts at 0, 0 and not at the
  // window's position on screen.
  if (dynamic_cast<const TForm*>(parent)) return Box{0, 0, w->w(), w->h()};
  if (dynamic_cast<const TGroupBox*>(parent)) {
    const int top = vcl_detail::px(vcl_detail::kGroupFrameTop, vcl_detail::scale_of(parent));
    const Fl_Boxtype frame = FL_ENGRAVED_FRAME;
    // The top strip replaces the frame's own top edge; box_dh minus box_dy is the bottom edge
    // alone. With box_dh 4, box_dy 2, height 100 and top 16, the room is 82 high.
    return Box{w->x() + Fl::box_dx(frame), w->y() + top, w->w() - Fl::box_dw(frame),
               w->h() - top - (Fl::box_dh(frame) - Fl::box_dy(frame))};
  }
  return Box{w->x() + Fl::box_dx(w->box()), w->y() + Fl::box_dy(w->box()), w->w() - Fl::box_dw(w->box()),
             w->h() - Fl::box_dh(w->box())};
}

// The part of the row of tabs where a click brings the sheet to the front; {0,0,0,0} when none.
Box tab_of(Fl_Tabs* tabs, Fl_Widget* sheet) {
  // Halfway down the row of tabs, which lies above the sheet: tabs at 10 and sheet at 34 are
  // probed at 22.
  const int y = (tabs->y() + sheet->y()) / 2;
  int first = -1, last = -1;
  // Each pixel column is asked which sheet it would select. Hits from 40 to 99 give a width of 60.
  for (int x = tabs->x(); x < tabs->x() + tabs->w(); ++x) {
    if (tabs->which(x, y) != sheet) continue;
    if (first < 0) first = x;
    last = x;
  }
  if (first < 0) return Box{0, 0, 0, 0};
  return Box{first, tabs->y(), last - first + 1, sheet->y() - tabs->y()};
}

// Content larger than the room sticks out on both sides: 100 in a room of 80 starts 10 pixels
// before it.
Box centred(int w, int h, const Box& in) { return Box{in.x + (in.w - w) / 2, in.y + (in.h - h) / 2, w, h}; }

}  // namespace

// Returns the caption, the box its text takes and the room it has, all in window coordinates. The
// text box is not clipped to the room, so a caption that is too long shows as a box reaching
// beyond it.
CaptionSpace CaptionPlace(const TControl* c) {
  using vcl_detail::px;
  Fl_Widget* w = widget_of(c);
  const Box bounds = Bounds(c);
  const double s = vcl_detail::scale_of(c);
  int tw = 0, th = 0;
  if (auto* l = dynamic_cast<const TLabel*>(c)) {
    const Box text = CaptionExtent(l);
    int x = bounds.x;
    if (l->Alignment() == taRightJustify) x = bounds.x + bounds.w - text.w;
    if (l->Alignment() == taCenter) x = bounds.x + (bounds.w - text.w) / 2;
    return {l->Caption(), Box{x, bounds.y, text.w, text.h}, l->AutoSize() ? client_room(l->Parent()) : bounds};
  }
  if (auto* b = dynamic_cast<const TCheckBox*>(c)) {
    // The box is a square of the label's size, 2 pixels in from the left; the text follows 2 pixels after it.
    w->measure_label(tw, th);
    // With a box_dx of 0 and a label size of 14, the text starts 18 pixels in.
    const int bx = Fl::box_dx(w->box()), left = bx + 2 + w->labelsize() + 2;
    const Box room{bounds.x + left, bounds.y, bounds.w - left - bx, bounds.h};
    return {b->Caption(), Box{room.x, bounds.y + (bounds.h - th) / 2, tw, th}, room};
  }
  if (auto* b = dynamic_cast<const TButton*>(c)) {
    if (w->label()) {
      fl_font(w->labelfont(), w->labelsize());
      fl_measure(w->label(), tw, th, 0);
    }
    // A glyph stands beside the text.
    if (w->image() && w->label() && (w->align() & FL_ALIGN_IMAGE_NEXT_TO_TEXT)) {
      // Widths add up and the larger height counts: text of 40 by 14 with a glyph of 16 by 16
      // takes 56 by 16.
      tw += w->image()->w();
      th = std::max(th, w->image()->h());
    }
    const Box room{bounds.x + Fl::box_dx(w->box()), bounds.y + Fl::box_dy(w->box()), bounds.w - Fl::box_dw(w->box()),
                   bounds.h - Fl::box_dh(w->box())};
    return {b->Caption(), centred(tw, th, room), room};
  }
  if (auto* g = dynamic_cast<const TGroupBox*>(c)) {
    vcl_detail::measure_literal(g->Caption(), FL_HELVETICA, vcl_detail::font_px(vcl_detail::kFontSize, s), tw, th);
    // The frame's right corner stays as long as its left one.
    const int left = px(vcl_detail::kGroupCaptionLeft, s);
    const Box room{bounds.x + left, bounds.y, bounds.w - 2 * left, px(vcl_detail::kLineHeight, s)};
    return {g->Caption(), Box{room.x, room.y, tw, th}, room};
  }
  if (auto* t = dynamic_cast<const TTabSheet*>(c)) {
    w->measure_label(tw, th);
    // The tab's slanted sides take 2 pixels each.
    Box tab = tab_of(static_cast<Fl_Tabs*>(w->parent()), w);
    // A sheet without a visible tab has a width of 0, which must not become -4.
    const Box room{tab.x + 2, tab.y, std::max(0, tab.w - 4), tab.h};
    return {t->Caption(), centred(tw, th, room), room};
  }
  return {"", Box{0, 0, 0, 0}, Box{0, 0, 0, 0}};
}

bool WindowManagerRunning() { return vcl_detail::window_manager_running(); }

// The condition is tested before the deadline, so one that already holds succeeds even with a
// limit of 0. Events are handled during each short wait.
bool RunUntil(const std::function<bool()>& done, double max_seconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(max_seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    Fl::wait(0.01);
  }
  return true;
}

double HintHideDelay() { return vcl_detail::hint_hide_delay(); }
void ExpireHintHideTimer() { vcl_detail::fire_hint_hide(); }

bool TooltipShown() {
  for (Fl_Window* w = Fl::first_window(); w; w = Fl::next_window(w))
    if (w->tooltip_window() && w->visible()) return true;
  return false;
}

std::string ShownTooltip() {
  // FLTK may still remember a current widget when no tooltip window is up, so both are checked.
  Fl_Widget* w = Fl_Tooltip::current();
  return TooltipShown() && w && w->tooltip() ? std::string(w->tooltip()) : std::string();
}

// Wraps at the label's width whether or not its WordWrap is set, unlike CaptionExtent.
Box WrappedTextSize(TLabel* label) { return measured_caption(label, widget_of(label)->w()); }

}  // namespace inspect
