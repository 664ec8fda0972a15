// Plain value types of the window library: colours, pen, brush, rectangles.
// No toolkit header here, so logic and its tests can use them without a display.
#pragma once
#include <cstdint>

// A colour in the layout 0x00BBGGRR, a signed 32-bit value as the files store it.
using TColor = int32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clMoneyGreen = 0xC0DCC0;
constexpr TColor clSkyBlue = 0xF0CAA6;
constexpr TColor clCream = 0xF0FBFF;
constexpr TColor clMedGray = 0xA4A0A0;
struct ColorBoxEntry {
  TColor value;
  const char* name;  // shown beside the swatch
};
// The twenty colours a colour box offers, in their order.
inline constexpr ColorBoxEntry kColorBoxColors[20] = {
    {clBlack, "Black"},
    {clMaroon, "Maroon"},
    {clGreen, "Green"},
    {clOlive, "Olive"},
    {clNavy, "Navy"},
    {clPurple, "Purple"},
    {clTeal, "Teal"},
    {clGray, "Gray"},
    {clSilver, "Silver"},
    {clRed, "Red"},
    {clLime, "Lime"},
    {clYellow, "Yellow"},
    {clBlue, "Blue"},
    {clFuchsia, "Fuchsia"},
    {clAqua, "Aqua"},
    {clWhite, "White"},
    {clMoneyGreen, "Money Green"},
    {clSkyBlue, "Sky Blue"},
    {clCream, "Cream"},
    {clMedGray, "Med Gray"},
};

// What a colour box with no selected entry reports once it has been displayed.
constexpr TColor clNoSelection = static_cast<TColor>(0xFF000000u);

// The colour a value is drawn in, 0x00BBGGRR. A value whose top byte is 0xFF names a system
// colour of the classic desktop by its low byte, drawn as that desktop showed it: the scroll bar
// grey stands in for all but the window (white) and its text (black). Other bits above the 24
// colour bits are ignored.
constexpr TColor shown_colour(TColor c) {
  const uint32_t v = static_cast<uint32_t>(c);
  if ((v >> 24) != 0xFF) return static_cast<TColor>(v & 0xFFFFFF);
  switch (v & 0xFF) {
    case 5:
      return clWhite;  // window
    case 8:
      return clBlack;  // window text
    default:
      return 0xC8D0D4;  // scroll bar, button face
  }
}

enum TPenStyle { psSolid, psClear };
enum TPenMode { pmCopy };

// Read by the canvas at every primitive; setting a field sends nothing by itself.
struct TPen {
  TColor Color = clBlack;
  TPenStyle Style = psSolid;
  int Width = 1;
  TPenMode Mode = pmCopy;
};

struct TBrush {
  TColor Color = clWhite;
};

struct TRect {
  int Left, Top, Right, Bottom;
};

constexpr TRect Rect(int left, int top, int right, int bottom) { return TRect{left, top, right, bottom}; }
