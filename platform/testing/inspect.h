// What tests and benchmarks may ask of the window library beyond what the
// program itself uses: where things landed on screen, what was painted, and a
// way to feed events. Keeps them free of toolkit types.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/vcl.h"

namespace inspect {

struct Box {
  int x, y, w, h;
};

// Where the toolkit put a control, in its window's pixels.
Box Bounds(const TControl* c);
// The scale at which forms made from now on, message boxes and hints are drawn, as the
// application would have read it from the desktop.
void SetScale(double factor);
// What the desktop asks for now (the environment and the root window's resources), read afresh.
double DesktopScale();
// Whether a child comes before another in its container's keyboard order.
int KeyboardIndex(const TControl* child);
bool HasFocus(const TControl* c);
int ItemCount(const TColorBox* box);

std::string WindowTitle(const TForm* f);
Box WindowBounds(const TForm* f);
bool Resizable(const TForm* f);
bool HasBorder(const TForm* f);
// What a window manager reads to name and match a shown window.
struct WindowNames {
  std::string res_name, res_class;  // WM_CLASS
  std::string wm_name_type;         // type of WM_NAME: STRING, COMPOUND_TEXT, UTF8_STRING...
  std::string wm_name;              // WM_NAME decoded from that type to UTF-8
  std::string net_wm_name;          // _NET_WM_NAME, UTF-8 bytes as stored
  std::string wm_icon_name_type;    // the same three for the name of the window's icon
  std::string wm_icon_name;
  std::string net_wm_icon_name;
};
WindowNames WindowManagerNames(const TForm* f);
Box ScreenWorkArea();
// Shows the program's own message box (not the seam that tests put in its place) with the text,
// and closes it once it is shown: where it lay on the screen.
Box ShownMessageBox(const std::string& text);
// The whole first screen, panels included.
Box Screen();

// Handles every waiting event and paints what needs painting.
void Settle();
// Repaints the whole form.
void RedrawAll(TForm* f);
// The pointer entering or leaving a control.
void MouseEnter(TControl* c);
void MouseLeave(TControl* c);

// A user's left click on the middle of a control, through the X server's input (XTest), the
// pointer left resting there; it is handled when the program next handles events.
void PointerClick(TControl* c);
// The same at a point of a form, in its window's pixels.
void PointerClickAt(const TForm* f, int x, int y);
// Puts a left click on the middle of a control into the X server's queue for its
// window, as a user's click while the program is busy; nothing is handled here.
void QueueClick(TControl* c);
// The keyboard: a key with modifiers, handled as if the window had the keyboard.
enum class Key { Tab, Return, Space, Up, Down };
enum Modifiers { kNoModifier = 0, kShift = 1, kCtrl = 2 };
void PressKey(TForm* f, Key key, int modifiers = kNoModifier);
// Gives a control the keyboard focus, as a click would.
void Focus(TControl* c);
// Whether the control itself, not one of its children, has the keyboard focus.
bool FocusIsOn(const TControl* c);

// The size in pixels a label's caption takes in its font at its form's scale: one line, or
// wrapped at the label's width on screen.
Box CaptionExtent(const TLabel* l);

// Where a control's caption is drawn and the room the control gives it, in its window's pixels,
// measured in the caption's own font: a label's text in its box (an auto-size label's room is
// the client area of its container, since it grows with its text), a check box's text right of
// its box, a button's text and glyph inside its frame, a group box's caption on its frame's top
// line, a tab sheet's caption inside its tab. `text` is empty for a control without a caption.
struct CaptionSpace {
  std::string text;
  Box drawn;
  Box room;
};
CaptionSpace CaptionPlace(const TControl* c);

// Moves the real pointer to the screen's bottom right corner, away from every window a
// test opens, so that where an earlier test left it cannot send enter or leave events.
void ParkPointer();
// Moves the real pointer to a point of the form, as a user's mouse would; the next Settle
// handles the motion.
void MovePointer(TForm* f, int x, int y);
// Whether a window manager that follows the desktop conventions runs on the screen.
bool WindowManagerRunning();
// Handles events until the condition holds or the time is up; true when it holds.
// Only a bound against a hang: no test depends on how soon it returns.
bool RunUntil(const std::function<bool()>& done, double max_seconds = 10);
bool TooltipShown();
// The hint's pending show and hide timers: their delays in seconds, negative when none is armed.
double HintShowDelay();
double HintHideDelay();
// Lets the hide timer expire now instead of waiting for it.
void ExpireHintHideTimer();
// The text of the hint on screen, empty when none is shown.
std::string ShownTooltip();
// Where the hint on screen stands, in screen pixels; false when none is shown.
bool ShownHintBounds(Box& b);
// Where a control stands on the screen, in pixels.
Box ScreenBounds(const TControl* c);

// Pixels as painted on screen, RGB bytes row by row.
std::vector<unsigned char> ReadRGB(TForm* f, int x, int y, int w, int h);
TColor PixelAt(TForm* f, int x, int y);
// A text drawn by hand, with symbols and shortcuts off, in the window's sans of the given
// pixel size on the face colour.
std::vector<unsigned char> RenderReference(const std::string& text, int w, int h, int size);
// Writes the form's client area to a PNG file; false when it cannot.
bool SavePNG(TForm* f, const std::string& path);

// Width and height of a text word-wrapped at the label's width, in the label's font, both on
// screen.
Box WrappedTextSize(TLabel* label);

// Another X client acting on a form's window, as a window manager or another program would;
// each action has reached the server when the call returns. The window is named by the
// handle it had when shown, so a destroyed window can still be asked about.
class OtherClient {
 public:
  OtherClient();
  ~OtherClient();  // disconnects: the windows it made disappear
  OtherClient(const OtherClient&) = delete;
  OtherClient& operator=(const OtherClient&) = delete;
  void Unmap(unsigned long window);
  void Map(unsigned long window);
  // Maps a window of its own over the top-left part of the given one.
  void Cover(unsigned long window, int width, int height);
  // Takes away the windows Cover made.
  void Uncover();
  // Acts as a window manager that takes every new window on and never maps it; false when a
  // window manager runs already.
  bool WithholdMaps();
  // A close request, as the window manager sends for Alt+F4 or the close box.
  void RequestClose(unsigned long window);
  // Asks the window manager to minimise the window, as its button or a taskbar does.
  void Iconify(unsigned long window);
  void Destroy(unsigned long window);
  // Mapped and viewable, as the server sees it; false for a window that no longer exists.
  bool Viewable(unsigned long window);
  // The states a window asked the window manager to add since this client connected.
  std::vector<std::string> StateRequests(unsigned long window);
  // How many top-level windows were mapped since the last call (or since connecting), each
  // counted once however often it was mapped.
  int TopLevelMaps();
  // Announces a work area as a desktop with panels does; it is taken away on disconnecting.
  void SetWorkArea(int x, int y, int w, int h);
  // Puts resources on the root window as xrdb does ("Xft.dpi:\t192\n"); the ones that were
  // there come back on disconnecting.
  void SetResources(const std::string& resources);

 private:
  struct Impl;
  Impl* impl_;
};

}  // namespace inspect
