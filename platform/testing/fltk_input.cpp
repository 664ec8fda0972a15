// Synthetic input for tests: keys, focus, the pointer and clicks, handled by the toolkit or
// sent through the X server as a user's.
#include "platform/testing/inspect.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <X11/extensions/XTest.h>

#include "platform/fltk_glue.h"

using vcl_detail::widget_of;
using vcl_detail::window_of;

namespace inspect {

// The event goes straight to the widget's handler; the real pointer stays where it is.
void MouseEnter(TControl* c) { widget_of(c)->handle(FL_ENTER); }
void MouseLeave(TControl* c) { widget_of(c)->handle(FL_LEAVE); }

void PressKey(TForm* f, Key key, int modifiers) {
  // Static, since Fl::e_text still points to it after the return.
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
  // FLTK keeps the current event in these globals, where handlers look up key, modifiers and text,
  // so they are set before Fl::handle and cleared after it.
  Fl::e_keysym = sym;
  Fl::e_state = ((modifiers & kShift) ? FL_SHIFT : 0) | ((modifiers & kCtrl) ? FL_CTRL : 0);
  Fl::e_text = text;
  Fl::e_length = 1;
  Fl::handle(FL_KEYBOARD, window_of(f));
  Fl::e_keysym = 0;
  Fl::e_state = 0;
  Fl::e_length = 0;
  Settle();
}

void Focus(TControl* c) {
  // A click on the row of tabs gives the keyboard to the row itself, not to the sheet.
  if (dynamic_cast<TPageControl*>(c))
    Fl::focus(widget_of(c));
  else
    widget_of(c)->take_focus();
}
bool FocusIsOn(const TControl* c) { return Fl::focus() == widget_of(c); }

void ParkPointer() {
  Window root = RootWindow(fl_display, fl_screen);
  // With None as the source window the warp is unconditional. The target is the last pixel: 1919,
  // 1079 on a 1920 by 1080 screen.
  XWarpPointer(fl_display, None, root, 0, 0, 0, 0, DisplayWidth(fl_display, fl_screen) - 1,
               DisplayHeight(fl_display, fl_screen) - 1);
  XSync(fl_display, False);
}

void MovePointer(TForm* f, int x, int y) {
  XWarpPointer(fl_display, None, fl_xid(window_of(f)), 0, 0, 0, 0, x, y);
  // This sends the request without waiting for the server to carry it out.
  XFlush(fl_display);
}

void PointerClick(TControl* c) {
  Fl_Widget* w = widget_of(c);
  int x = 0, y = 0;
  Window child;
  // Widget positions are relative to their window, so the middle of the control is turned into
  // root coordinates: a control at x 10 and 80 wide is clicked at 50 within its window.
  XTranslateCoordinates(fl_display, fl_xid(w->window()), RootWindow(fl_display, fl_screen), w->x() + w->w() / 2,
                        w->y() + w->h() / 2, &x, &y, &child);
  // The hand is another client: a window manager treats its clicks as a user's.
  Display* hand = XOpenDisplay(nullptr);
  if (!hand) return;
  // Starting one pixel aside makes the next line a real motion even when the pointer already rests
  // on the target.
  XTestFakeMotionEvent(hand, -1, x + 1, y, CurrentTime);
  XTestFakeMotionEvent(hand, -1, x, y, CurrentTime);
  XSync(hand, False);
  XTestFakeButtonEvent(hand, 1, True, CurrentTime);
  // Waits until the server has processed the press before the release is sent.
  XSync(hand, False);
  XTestFakeButtonEvent(hand, 1, False, CurrentTime);
  XSync(hand, False);
  XCloseDisplay(hand);
}

// Sends both button events directly to the control's window, with no pointer movement. Nothing is
// handled here: they wait for the toolkit's next round of events.
void QueueClick(TControl* c) {
  Fl_Widget* w = widget_of(c);
  Window xid = fl_xid(w->window());
  XEvent ev{};
  ev.xbutton.display = fl_display;
  ev.xbutton.window = xid;
  ev.xbutton.root = RootWindow(fl_display, fl_screen);
  ev.xbutton.x = w->x() + w->w() / 2;
  ev.xbutton.y = w->y() + w->h() / 2;
  ev.xbutton.x_root = w->window()->x() + ev.xbutton.x;
  ev.xbutton.y_root = w->window()->y() + ev.xbutton.y;
  ev.xbutton.button = Button1;
  ev.xbutton.same_screen = True;
  ev.type = ButtonPress;
  XSendEvent(fl_display, xid, False, ButtonPressMask, &ev);
  ev.type = ButtonRelease;
  // In X the state field holds the buttons down just before the event, so it is empty for the
  // press and has button 1 for the release.
  ev.xbutton.state = Button1Mask;
  XSendEvent(fl_display, xid, False, ButtonReleaseMask, &ev);
  XSync(fl_display, False);
}
}  // namespace inspect
