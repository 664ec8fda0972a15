// The desktop's scale factor, by which the main window and its dialogs are drawn: from the
// environment and the X resource database, without the toolkit, so that the rules are tested
// without a display.
#pragma once

#include <optional>
#include <string>

namespace desktop_scale {

// Smaller factors would make the fixed layout unreadable; larger ones no screen needs.
constexpr double kMinFactor = 1.0;
constexpr double kMaxFactor = 4.0;
// The resolution that the layout's pixels were drawn for.
constexpr double kBaseDpi = 96.0;

enum class Source { kZorvanScale, kGdkScale, kXftDpi, kNone };

struct Factor {
  double value = 1.0;
  Source source = Source::kNone;
};

// The value of Xft.dpi in the text of a RESOURCE_MANAGER property ("Xft.dpi:\t192\n"); the
// last one counts, as in the resource database. Nothing when it is missing or no positive number.
std::optional<double> xft_dpi(const std::string& resources);

// The first usable of ZORVAN_SCALE (a decimal number), GDK_SCALE (a whole number, as GTK reads
// it) and Xft.dpi / 96, held within kMinFactor and kMaxFactor; 1 when none is. A null or empty
// variable is unset; one that holds no such number is passed over.
Factor choose(const char* zorvan_scale, const char* gdk_scale, const std::string& resources);

// The factor held to what fits the screen: a window whose layout is layout_w × layout_h units
// must lie within a work area of screen_w × screen_h pixels. A factor that fits is kept; a
// larger one becomes the largest quarter step that fits (the layout is checked at quarter
// steps), never less than kMinFactor, which a screen smaller than the layout keeps.
double fitting(double factor, int layout_w, int layout_h, int screen_w, int screen_h);

// A length of the layout in pixels at the factor. Both edges of a control go through it, so
// neighbours that touch in the layout touch on screen.
int pixels(int units, double factor);
// A font's size in pixels at the factor: rounded down, so that a text never outgrows the box
// drawn for it.
int font_pixels(int size, double factor);
// The fewest layout units that hold a length in pixels.
int units_holding(int pixel_length, double factor);

}  // namespace desktop_scale
