/*
 * Lets a test look at forms, act on them as a user would, and play a second X client beside them.
 * Questions and toolkit input go through the FLTK widget behind a control; pointer clicks go
 * through the X server, and pixels are read back from the window. OtherClient keeps its own
 * connection, so what it does reaches the program only as events from the server. Those events are
 * handled when the toolkit's loop runs, so an action is normally followed by Settle or RunUntil
 * before its effect is examined. OtherClient's destructor undoes the root window properties it
 * changed.
 */
#include "platform/testing/inspect.h"

#include <FL/Fl.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Image.H>
#include <FL/Fl_Menu_.H>
#include <FL/Fl_Tabs.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <png.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <set>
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

// Position among the parent's children, which is FLTK's order for moving the focus with Tab.
int KeyboardIndex(const TControl* child) { return widget_of(child)->parent()->find(widget_of(child)); }

// True as well when the focus is on a widget nested in the control; FocusIsOn asks for the
// control's own widget exactly.
bool HasFocus(const TControl* c) {
  for (Fl_Widget* w = Fl::focus(); w; w = w->parent())
    if (w == widget_of(c)) return true;
  return false;
}

// The menu's closing entry is part of size() and is taken off: 17 becomes 16.
int ItemCount(const TColorBox* box) { return static_cast<Fl_Menu_*>(widget_of(box))->size() - 1; }

// label() may be null, from which a std::string must not be made.
std::string WindowTitle(const TForm* f) { return window_of(f)->label() ? window_of(f)->label() : ""; }
Box WindowBounds(const TForm* f) { return Bounds(f); }
bool Resizable(const TForm* f) { return window_of(f)->resizable() != nullptr; }
bool HasBorder(const TForm* f) { return window_of(f)->border() != 0; }

// The names are read from the window's properties on the X server, so they are what a window
// manager sees and not what the toolkit was told. All are empty for a window not yet shown.
WindowNames WindowManagerNames(const TForm* f) {
  WindowNames names;
  const Window xid = window_of(f)->shown() ? fl_xid(window_of(f)) : 0;
  if (!xid) return names;
  XClassHint hint{};
  if (XGetClassHint(fl_display, xid, &hint)) {
    names.res_name = hint.res_name ? hint.res_name : "";
    names.res_class = hint.res_class ? hint.res_class : "";
    // Xlib allocates both strings and leaves them to the caller to free.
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
    // Zero is full success and a positive value means some characters had no conversion; both give
    // usable text. Of several strings only the first is taken.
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
    // Reads at most 1024 units of 4 bytes, that is 4096 bytes. If the property has another type,
    // the count is 0 and the text ends up empty.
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

// Runs the event loop without waiting, several times because one handler may queue work for the
// next, then draws what is still damaged. It covers events that have already arrived; for
// something that takes time, RunUntil is the one to use.
void Settle() {
  for (int i = 0; i < 5; ++i) Fl::check();
  Fl::flush();
}

void RedrawAll(TForm* f) {
  window_of(f)->redraw();
  Settle();
}

// Only the widget's handler hears of it: the pointer does not move, and FLTK's own record of the
// widget below the pointer is not updated here.
void MouseEnter(TControl* c) { widget_of(c)->handle(FL_ENTER); }
void MouseLeave(TControl* c) { widget_of(c)->handle(FL_LEAVE); }

void PressKey(TForm* f, Key key, int modifiers) {
  // Fl::e_text is left pointing here after the call, so the buffer has to outlive it.
  static char text[2] = {0, 0};
  int sym = 0;
  switch (key) {
    case Key::Tab:
      sym = FL_Tab;
      text[0] = '\t';
      break;
    case Key::Return:
      sym = FL_Enter;
      text[0] = '\r';
      break;
    case Key::Space:
      sym = ' ';
      text[0] = ' ';
      break;
    case Key::Up:
      sym = FL_Up;
      text[0] = 0;
      break;
    case Key::Down:
      sym = FL_Down;
      text[0] = 0;
      break;
  }
  // Handlers read key, modifiers and text from these globals, not from arguments. They must be
  // filled before Fl::handle, and are reset so that a later event does not inherit the key or its
  // modifiers.
  Fl::e_keysym = sym;
  Fl::e_state = ((modifiers & kShift) ? FL_SHIFT : 0) | ((modifiers & kCtrl) ? FL_CTRL : 0);
  Fl::e_text = text;
  Fl::e_length = 1;
  // Handing the event to Fl::handle for the window, not to a widget, lets FLTK route it to the
  // focus and try navigation and shortcuts as for a real key.
  Fl::handle(FL_KEYBOARD, window_of(f));
  Fl::e_keysym = 0;
  Fl::e_state = 0;
  Fl::e_length = 0;
  Settle();
}

// take_focus leaves it to the widget to refuse or to pass the focus on to a child, while Fl::focus
// puts it on the given widget directly.
void Focus(TControl* c) {
  // A click on the row of tabs gives the keyboard to the row itself, not to the sheet.
  if (dynamic_cast<TPageControl*>(c))
    Fl::focus(widget_of(c));
  else
    widget_of(c)->take_focus();
}
bool FocusIsOn(const TControl* c) { return Fl::focus() == widget_of(c); }

Box CaptionExtent(const TLabel* l) {
  // The font must be current before fl_measure is called; it is chosen from the label's own size
  // and scale.
  fl_font(l->Font().Bold ? FL_HELVETICA_BOLD : FL_HELVETICA,
          vcl_detail::font_px(l->Font().Size, vcl_detail::scale_of(l)));
  // A wrapping label is measured at its present width, any other with 0, which means no wrapping.
  // fl_measure then overwrites w with the width the text really takes.
  int w = l->WordWrap() ? widget_of(l)->w() : 0, h = 0;
  fl_measure(l->Caption().c_str(), w, h, 0);
  return Box{0, 0, w, h};
}

namespace {

// Where a control's children may draw: inside the frame of their sheet or group box.
Box client_room(const TWinControl* parent) {
  const Fl_Widget* w = widget_of(parent);
  // The window itself is the origin for its children, so its position on the screen plays no part.
  if (dynamic_cast<const TForm*>(parent)) return Box{0, 0, w->w(), w->h()};
  if (dynamic_cast<const TGroupBox*>(parent)) {
    const int top = vcl_detail::px(vcl_detail::kGroupFrameTop, vcl_detail::scale_of(parent));
    const Fl_Boxtype frame = FL_ENGRAVED_FRAME;
    // Left, right and bottom lose the thickness of the engraved frame, the top the larger strip
    // for the caption. For a height of 100, a strip of 16 and a bottom edge of 2, 82 remain.
    return Box{w->x() + Fl::box_dx(frame), w->y() + top, w->w() - Fl::box_dw(frame),
               w->h() - top - (Fl::box_dh(frame) - Fl::box_dy(frame))};
  }
  return Box{w->x() + Fl::box_dx(w->box()), w->y() + Fl::box_dy(w->box()), w->w() - Fl::box_dw(w->box()),
             w->h() - Fl::box_dh(w->box())};
}

// The part of the row of tabs where a click brings the sheet to the front; {0,0,0,0} when none.
Box tab_of(Fl_Tabs* tabs, Fl_Widget* sheet) {
  // The middle of the strip between the top of the tabs and the top of the sheet, so the tabs have
  // to be above the sheet.
  const int y = (tabs->y() + sheet->y()) / 2;
  int first = -1, last = -1;
  // FLTK is asked column by column which sheet a click would choose, so the result follows the
  // tabs as they are laid out, overlaps included. First hit 40 and last hit 99 make a width of 60.
  for (int x = tabs->x(); x < tabs->x() + tabs->w(); ++x) {
    if (tabs->which(x, y) != sheet) continue;
    if (first < 0) first = x;
    last = x;
  }
  if (first < 0) return Box{0, 0, 0, 0};
  return Box{first, tabs->y(), last - first + 1, sheet->y() - tabs->y()};
}

// A negative margin is kept on purpose of the comparison: 100 centred in 80 starts at -10 from the
// room's edge, so the overflow can be seen on both sides.
Box centred(int w, int h, const Box& in) { return Box{in.x + (in.w - w) / 2, in.y + (in.h - h) / 2, w, h}; }

}  // namespace

// Pairs a caption's measured text box with the room it may take, so that comparing the two shows
// whether the text fits. The first matching kind of control decides; a control of no listed kind
// gets an empty caption and empty boxes.
CaptionSpace CaptionPlace(const TControl* c) {
  using vcl_detail::px;
  Fl_Widget* w = widget_of(c);
  const Box bounds = Bounds(c);
  const double s = vcl_detail::scale_of(c);
  int tw = 0, th = 0;
  if (auto* l = dynamic_cast<const TLabel*>(c)) {
    const Box text = CaptionExtent(l);
    int x = bounds.x;
    // In a label at x 10 that is 100 wide, a text of 30 starts at 80 when right-justified and at
    // 45 when centred.
    if (l->Alignment() == taRightJustify) x = bounds.x + bounds.w - text.w;
    if (l->Alignment() == taCenter) x = bounds.x + (bounds.w - text.w) / 2;
    // An AutoSize label is measured against its parent's room, any other label against its own
    // bounds.
    return {l->Caption(), Box{x, bounds.y, text.w, text.h}, l->AutoSize() ? client_room(l->Parent()) : bounds};
  }
  if (auto* b = dynamic_cast<const TCheckBox*>(c)) {
    // The box is a square of the label's size, 2 pixels in from the left; the text follows 2 pixels after it.
    w->measure_label(tw, th);
    // A label size of 14 and a box_dx of 0 put the text 18 pixels in, which leaves 102 of a width
    // of 120.
    const int bx = Fl::box_dx(w->box()), left = bx + 2 + w->labelsize() + 2;
    const Box room{bounds.x + left, bounds.y, bounds.w - left - bx, bounds.h};
    return {b->Caption(), Box{room.x, bounds.y + (bounds.h - th) / 2, tw, th}, room};
  }
  if (auto* b = dynamic_cast<const TButton*>(c)) {
    // A button without a label keeps a text size of 0 by 0, centred in its room.
    if (w->label()) {
      fl_font(w->labelfont(), w->labelsize());
      fl_measure(w->label(), tw, th, 0);
    }
    // A glyph stands beside the text.
    if (w->image() && w->label() && (w->align() & FL_ALIGN_IMAGE_NEXT_TO_TEXT)) {
      // Text and glyph are counted side by side: 40 by 14 and 16 by 16 become 56 by 16.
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
    // The caption's indent is taken off at both ends: an indent of 8 leaves 184 of a width of 200.
    const Box room{bounds.x + left, bounds.y, bounds.w - 2 * left, px(vcl_detail::kLineHeight, s)};
    return {g->Caption(), Box{room.x, room.y, tw, th}, room};
  }
  if (auto* t = dynamic_cast<const TTabSheet*>(c)) {
    w->measure_label(tw, th);
    // The tab's slanted sides take 2 pixels each.
    Box tab = tab_of(static_cast<Fl_Tabs*>(w->parent()), w);
    // When tab_of finds no tab the width is 0, and the limit keeps it from going negative.
    const Box room{tab.x + 2, tab.y, std::max(0, tab.w - 4), tab.h};
    return {t->Caption(), centred(tw, th, room), room};
  }
  return {"", Box{0, 0, 0, 0}, Box{0, 0, 0, 0}};
}

void ParkPointer() {
  Window root = RootWindow(fl_display, fl_screen);
  // The bottom right pixel of the screen, away from forms placed elsewhere, so that no control is
  // entered by chance. The move is unconditional because no source window is named.
  XWarpPointer(fl_display, None, root, 0, 0, 0, 0, DisplayWidth(fl_display, fl_screen) - 1,
               DisplayHeight(fl_display, fl_screen) - 1);
  XSync(fl_display, False);
}

void MovePointer(TForm* f, int x, int y) {
  XWarpPointer(fl_display, None, fl_xid(window_of(f)), 0, 0, 0, 0, x, y);
  // Once the server has moved it, the motion it reports waits in the queue: the next Settle
  // handles it, and it is not merged with a later move.
  XSync(fl_display, False);
}

namespace {

// A user's click at a point of a window through the X server's input, as PointerClick.
void click_in_window(const Fl_Window* window, int wx, int wy) {
  int x = 0, y = 0;
  Window child;
  // Fake motion is given in screen coordinates, so the point is first converted from the window's
  // own. The window must already be shown, as it needs an X window.
  XTranslateCoordinates(fl_display, fl_xid(window), RootWindow(fl_display, fl_screen), wx, wy, &x, &y, &child);
  // The hand is another client: a window manager treats its clicks as a user's.
  Display* hand = XOpenDisplay(nullptr);
  if (!hand) return;
  // If the pointer already stood on the target, a single motion would change nothing; coming from
  // one pixel aside guarantees a move. The -1 stands for the screen the pointer is on.
  XTestFakeMotionEvent(hand, -1, x + 1, y, CurrentTime);
  XTestFakeMotionEvent(hand, -1, x, y, CurrentTime);
  // Each sync returns once the server has processed the requests so far, which keeps motion, press
  // and release apart and in order.
  XSync(hand, False);
  XTestFakeButtonEvent(hand, 1, True, CurrentTime);
  XSync(hand, False);
  XTestFakeButtonEvent(hand, 1, False, CurrentTime);
  XSync(hand, False);
  XCloseDisplay(hand);
}

}  // namespace

void PointerClick(TControl* c) {
  const Fl_Widget* w = widget_of(c);
  // A widget's position is relative to its window, so the middle needs no further offset: x 10 and
  // width 80 give 50.
  click_in_window(w->window(), w->x() + w->w() / 2, w->y() + w->h() / 2);
}

void PointerClickAt(const TForm* f, int x, int y) { click_in_window(window_of(f), x, y); }

// Puts a press and a release for the middle of the control in the window's event queue without
// touching the pointer. They bypass the server's input, so a window manager does not see a click,
// and they take effect only when the toolkit next handles events.
void QueueClick(TControl* c) {
  Fl_Widget* w = widget_of(c);
  Window xid = fl_xid(w->window());
  XEvent ev{};
  ev.xbutton.display = fl_display;
  ev.xbutton.window = xid;
  ev.xbutton.root = RootWindow(fl_display, fl_screen);
  ev.xbutton.x = w->x() + w->w() / 2;
  ev.xbutton.y = w->y() + w->h() / 2;
  // The screen position is the window's position plus the point within it, matching what a real
  // event would carry.
  ev.xbutton.x_root = w->window()->x() + ev.xbutton.x;
  ev.xbutton.y_root = w->window()->y() + ev.xbutton.y;
  ev.xbutton.button = Button1;
  ev.xbutton.same_screen = True;
  ev.type = ButtonPress;
  XSendEvent(fl_display, xid, False, ButtonPressMask, &ev);
  ev.type = ButtonRelease;
  // State describes the buttons before the event, so button 1 appears in the release but not in
  // the press.
  ev.xbutton.state = Button1Mask;
  XSendEvent(fl_display, xid, False, ButtonReleaseMask, &ev);
  // Once this returns, the server has handled both requests and the next round of events can pick
  // them up.
  XSync(fl_display, False);
}

bool WindowManagerRunning() { return vcl_detail::window_manager_running(); }

// Checks the condition before the time, so a limit of 0 still succeeds if it already holds. The
// steady clock keeps the limit independent of changes to the system time; the last wait or a slow
// handler can overrun it a little.
bool RunUntil(const std::function<bool()>& done, double max_seconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(max_seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    Fl::wait(0.01);
  }
  return true;
}

double HintShowDelay() { return vcl_detail::hint_show_delay(); }
double HintHideDelay() { return vcl_detail::hint_hide_delay(); }
void ExpireHintHideTimer() { vcl_detail::fire_hint_hide(); }

// Shown means that the hint's text is not empty, so this and ShownTooltip cannot disagree.
bool TooltipShown() { return !vcl_detail::shown_hint().empty(); }

std::string ShownTooltip() { return vcl_detail::shown_hint(); }

bool ShownHintBounds(Box& b) { return vcl_detail::shown_hint_box(b.x, b.y, b.w, b.h); }

// Adds the window's place on the screen to the control's place in the window: 300 and 20 give 320.
// Bounds gives only the second part.
Box ScreenBounds(const TControl* c) {
  const Fl_Widget* w = widget_of(c);
  return Box{w->window()->x_root() + w->x(), w->window()->y_root() + w->y(), w->w(), w->h()};
}

// Three bytes per pixel, rows packed from the top, so row j starts at j * w * 3. The window is
// made current first, since the read is taken from the current surface.
std::vector<unsigned char> ReadRGB(TForm* f, int x, int y, int w, int h) {
  std::vector<unsigned char> rgb(static_cast<size_t>(w) * h * 3);
  window_of(f)->make_current();
  fl_read_image(rgb.data(), x, y, w, h);
  return rgb;
}

TColor PixelAt(TForm* f, int x, int y) {
  std::vector<unsigned char> p = ReadRGB(f, x, y, 1, 1);
  // Byte order is red lowest, blue highest: red 255, green 128, blue 0 becomes 0x0080FF.
  return static_cast<TColor>(p[0] | (p[1] << 8) | (p[2] << 16));
}

// Draws the text alone on the plain background colour, to compare with pixels from a form. The
// size is passed to fl_font unscaled, so a caller has to give it in pixels.
std::vector<unsigned char> RenderReference(const std::string& text, int w, int h, int size) {
  Fl_Offscreen off = fl_create_offscreen(w, h);
  fl_begin_offscreen(off);
  fl_color(FL_BACKGROUND_COLOR);
  fl_rectf(0, 0, w, h);
  fl_color(FL_BLACK);
  fl_font(FL_HELVETICA, size);
  fl_draw(text.c_str(), 0, 0, w, h, FL_ALIGN_TOP | FL_ALIGN_LEFT | FL_ALIGN_INSIDE, nullptr, 0);
  std::vector<unsigned char> rgb(static_cast<size_t>(w) * h * 3);
  // Has to be read before fl_end_offscreen, which makes the previous surface current again.
  fl_read_image(rgb.data(), 0, 0, w, h);
  fl_end_offscreen();
  fl_delete_offscreen(off);
  return rgb;
}

bool SavePNG(TForm* f, const std::string& path) {
  // Without this a change still waiting to be drawn would be absent from the picture.
  Settle();
  const int W = window_of(f)->w(), H = window_of(f)->h();
  std::vector<unsigned char> rgb = ReadRGB(f, 0, 0, W, H);
  FILE* fp = std::fopen(path.c_str(), "wb");
  if (!fp) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // An error in any libpng call below jumps back to this point, where the structures and the file
  // are released. What was written by then stays on disk.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(fp);
    return false;
  }
  png_init_io(png, fp);
  png_set_IHDR(png, info, W, H, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // With W 200, row 2 starts at byte 1200; the cast keeps the product from being computed as an
  // int.
  for (int y = 0; y < H; ++y) png_write_row(png, rgb.data() + static_cast<size_t>(y) * W * 3);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // The last buffered bytes are written only now, so a full disk may show up here first.
  return std::fclose(fp) == 0;
}

// Measures as if WordWrap were set, at the label's current width, whatever the label's own
// setting.
Box WrappedTextSize(TLabel* label) {
  fl_font(label->Font().Bold ? FL_HELVETICA_BOLD : FL_HELVETICA,
          vcl_detail::font_px(label->Font().Size, vcl_detail::scale_of(label)));
  int w = widget_of(label)->w(), h = 0;
  fl_measure(label->Caption().c_str(), w, h, 0);
  return Box{0, 0, w, h};
}

// The connection, the covering windows still open, and what the destructor has to undo.
// had_resources tells a property that was absent, to be deleted again, from one to be written
// back.
struct OtherClient::Impl {
  Display* dpy = nullptr;
  std::vector<Window> own;
  bool set_work_area = false;
  bool set_resources = false;
  bool had_resources = false;
  std::string old_resources;
};

namespace {
// Errors on a window that is gone are what some cases expect; nothing to report.
int quiet_errors(Display*, XErrorEvent*) { return 0; }
// An Xlib error handler receives no data of the caller's, so the result is passed through this
// variable; WithholdMaps clears it before each use.
bool refused = false;
int note_refusal(Display*, XErrorEvent*) {
  refused = true;
  return 0;
}
}  // namespace

OtherClient::OtherClient() : impl_(new Impl) {
  impl_->dpy = XOpenDisplay(nullptr);
  // Requests to the window manager are sent to the root window, where this client hears them.
  XSelectInput(impl_->dpy, DefaultRootWindow(impl_->dpy), SubstructureNotifyMask);
}

OtherClient::~OtherClient() {
  // Root window properties outlive the client that set them, so they are undone explicitly while
  // the connection is still open. The covers need no such step: the server destroys a client's
  // windows when its connection closes.
  if (impl_->set_work_area)
    XDeleteProperty(impl_->dpy, DefaultRootWindow(impl_->dpy), XInternAtom(impl_->dpy, "_NET_WORKAREA", False));
  if (impl_->set_resources) {
    if (impl_->had_resources)
      XChangeProperty(impl_->dpy, DefaultRootWindow(impl_->dpy), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(impl_->old_resources.data()),
                      static_cast<int>(impl_->old_resources.size()));
    else
      XDeleteProperty(impl_->dpy, DefaultRootWindow(impl_->dpy), XA_RESOURCE_MANAGER);
  }
  XCloseDisplay(impl_->dpy);
  delete impl_;
}

void OtherClient::Unmap(unsigned long window) {
  // The window belongs to another client, which learns of the change only from the event the
  // server sends it.
  XUnmapWindow(impl_->dpy, window);
  XSync(impl_->dpy, False);
}

void OtherClient::Map(unsigned long window) {
  XMapWindow(impl_->dpy, window);
  XSync(impl_->dpy, False);
}

void OtherClient::Cover(unsigned long window, int width, int height) {
  Display* d = impl_->dpy;
  int x = 0, y = 0;
  Window child;
  // Finds where the window's top left corner lies on the screen, since the cover is a child of the
  // root. Only this corner follows the window; the size is the caller's, and a later move is not
  // tracked.
  XTranslateCoordinates(d, window, DefaultRootWindow(d), 0, 0, &x, &y, &child);
  XSetWindowAttributes a{};
  // Keeps a window manager from framing or moving the cover, so it appears exactly where it was
  // created.
  a.override_redirect = True;
  a.background_pixel = WhitePixel(d, DefaultScreen(d));
  Window cover = XCreateWindow(d, DefaultRootWindow(d), x, y, width, height, 0, CopyFromParent, InputOutput,
                               CopyFromParent, CWOverrideRedirect | CWBackPixel, &a);
  XMapRaised(d, cover);
  impl_->own.push_back(cover);
  XSync(d, False);
}

// When granted, the server turns other clients' requests to map top-level windows into events for
// this client, which leaves them unanswered, so those windows stay unmapped. Returns false when
// another client already holds that right.
bool OtherClient::WithholdMaps() {
  Display* d = impl_->dpy;
  // Errors from earlier requests are delivered now, to the handler still in place, and cannot be
  // mistaken for a refusal.
  XSync(d, False);
  refused = false;
  XErrorHandler previous = XSetErrorHandler(note_refusal);
  // Only one client may redirect the root's children: a running window manager refuses it.
  XSelectInput(d, DefaultRootWindow(d), SubstructureRedirectMask | SubstructureNotifyMask);
  // XSelectInput has no reply, so a refusal arrives only later as an error; waiting here brings it
  // in before the old handler returns.
  XSync(d, False);
  XSetErrorHandler(previous);
  return !refused;
}

// Takes away every cover made so far; with none open it does nothing but sync.
void OtherClient::Uncover() {
  for (Window w : impl_->own) XDestroyWindow(impl_->dpy, w);
  impl_->own.clear();
  XSync(impl_->dpy, False);
}

// Sends what a window manager sends for its close button. The window is not closed by this: the
// program that owns it receives the message and decides.
void OtherClient::RequestClose(unsigned long window) {
  Display* d = impl_->dpy;
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = window;
  ev.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  ev.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, window, False, NoEventMask, &ev);
  XSync(d, False);
}

void OtherClient::Iconify(unsigned long window) {
  // Xlib passes this as a message to the root window, so the window manager does the work; the
  // sync below does not wait for it.
  XIconifyWindow(impl_->dpy, window, DefaultScreen(impl_->dpy));
  XSync(impl_->dpy, False);
}

void OtherClient::Destroy(unsigned long window) {
  XDestroyWindow(impl_->dpy, window);
  XSync(impl_->dpy, False);
}

// Viewable means that the window and all its ancestors are mapped; a window hidden behind another
// still counts. A destroyed window gives false, because the quiet handler replaces Xlib's default,
// which would end the program.
bool OtherClient::Viewable(unsigned long window) {
  XErrorHandler previous = XSetErrorHandler(quiet_errors);
  XWindowAttributes a;
  const bool ok = XGetWindowAttributes(impl_->dpy, window, &a) != 0;
  XSync(impl_->dpy, False);
  XSetErrorHandler(previous);
  return ok && a.map_state == IsViewable;
}

// Returns the names of the states that were asked to be added for this window, in order of
// arrival. Reading empties the queue of client messages, those for other windows included, so a
// second call reports only newer requests.
std::vector<std::string> OtherClient::StateRequests(unsigned long window) {
  Display* d = impl_->dpy;
  XSync(d, False);
  const Atom state = XInternAtom(d, "_NET_WM_STATE", False);
  std::vector<std::string> added;
  XEvent ev;
  while (XCheckTypedEvent(d, ClientMessage, &ev)) {
    const XClientMessageEvent& m = ev.xclient;
    if (m.window != window || m.message_type != state || m.data.l[0] != 1) continue;
    // One message can carry two states, for example both directions of maximizing; an unused place
    // is 0.
    for (int i : {1, 2}) {
      if (!m.data.l[i]) continue;
      char* name = XGetAtomName(d, static_cast<Atom>(m.data.l[i]));
      added.push_back(name);
      XFree(name);
    }
  }
  return added;
}

// Counts the different top-level windows mapped since the last call. A window mapped twice counts
// once, and covers made by this client are included, as they are children of the root too.
int OtherClient::TopLevelMaps() {
  XSync(impl_->dpy, False);
  std::set<Window> mapped;
  XEvent ev;
  while (XCheckTypedEvent(impl_->dpy, MapNotify, &ev)) mapped.insert(ev.xmap.window);
  return static_cast<int>(mapped.size());
}

void OtherClient::SetResources(const std::string& resources) {
  Display* d = impl_->dpy;
  // Only the first call saves the old value. A later one would save this object's own text, and
  // the destructor would then restore that.
  if (!impl_->set_resources) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // The length limit is 262144 units of 4 bytes, or 1 MiB.
    if (XGetWindowProperty(d, DefaultRootWindow(d), XA_RESOURCE_MANAGER, 0, 1 << 18, False, XA_STRING, &type, &format,
                           &count, &after, &data) == Success &&
        data && type == XA_STRING) {
      impl_->had_resources = true;
      impl_->old_resources.assign(reinterpret_cast<const char*>(data), count);
    }
    if (data) XFree(data);
    impl_->set_resources = true;
  }
  XChangeProperty(d, DefaultRootWindow(d), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(resources.data()), static_cast<int>(resources.size()));
  XSync(d, False);
}

void OtherClient::SetWorkArea(int x, int y, int w, int h) {
  Display* d = impl_->dpy;
  // Xlib takes items of format 32 as C longs, even where a long has 64 bits, so an array of int
  // would be read wrongly.
  const long area[4] = {x, y, w, h};
  XChangeProperty(d, DefaultRootWindow(d), XInternAtom(d, "_NET_WORKAREA", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(area), 4);
  impl_->set_work_area = true;
  XSync(d, False);
}

}  // namespace inspect
