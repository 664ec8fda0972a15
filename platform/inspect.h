// What tests and benchmarks may ask of the window library beyond what the
// program itself uses: where things landed on screen, what was painted, and a
// way to feed events. Keeps them free of toolkit types.
#pragma once

#include <string>
#include <vector>

#include "platform/vcl.h"

namespace inspect {

struct Box {
  int x, y, w, h;
};

// Where the toolkit put a control, in its window's coordinates.
Box Bounds(const TControl* c);
// Whether a child comes before another in its container's keyboard order.
int KeyboardIndex(const TControl* child);
bool HasFocus(const TControl* c);
int ItemCount(const TColorBox* box);

std::string WindowTitle(const TForm* f);
Box WindowBounds(const TForm* f);
bool Resizable(const TForm* f);
bool HasBorder(const TForm* f);
Box ScreenWorkArea();
Box Screen();
float TooltipDelay();

// Handles every waiting event and paints what needs painting.
void Settle();
// Repaints the whole form.
void RedrawAll(TForm* f);
// The pointer entering or leaving a control.
void MouseEnter(TControl* c);
void MouseLeave(TControl* c);

// The keyboard: a key with modifiers, handled as if the window had the keyboard.
enum class Key { Tab, Return, Space };
enum Modifiers { kNoModifier = 0, kShift = 1, kCtrl = 2 };
void PressKey(TForm* f, Key key, int modifiers = kNoModifier);
// Gives a control the keyboard focus, as a click would.
void Focus(TControl* c);
// Whether the control itself, not one of its children, has the keyboard focus.
bool FocusIsOn(const TControl* c);

// The size a label's caption takes in its font: one line, or wrapped at the label's width.
Box CaptionExtent(const TLabel* l);

// Moves the real pointer to a point of the form, as a user's mouse would.
void MovePointer(TForm* f, int x, int y);
// Handles events for the given time.
void RunFor(double seconds);
bool TooltipShown();
// The text of the tooltip on screen, empty when none is shown.
std::string ShownTooltip();

// Pixels as painted on screen, RGB bytes row by row.
std::vector<unsigned char> ReadRGB(TForm* f, int x, int y, int w, int h);
TColor PixelAt(TForm* f, int x, int y);
// A text drawn by hand, with symbols and shortcuts off, in the window's sans of the given
// pixel size on the face colour.
std::vector<unsigned char> RenderReference(const std::string& text, int w, int h, int size);
// Writes the form's client area to a PNG file; false when it cannot.
bool SavePNG(TForm* f, const std::string& path);

}  // namespace inspect
