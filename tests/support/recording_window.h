// A window whose canvas only writes down what it is asked to draw, for the drawing tests.
#pragma once
#include <vector>

#include "platform/vcl_types.h"

struct Call {
  enum Kind { Fill, Ellipse, Pixel, MoveTo, LineTo, Clock } kind;
  int a = 0, b = 0, c = 0, d = 0;
  TColor color = 0;  // brush for Fill/Ellipse, the pixel's, the pen's for MoveTo/LineTo
  TPenStyle style = psClear;
};

// The scribble colour is written into the brush or pen after each primitive when `scribble`
// is on, so a test that does not set its colour on every step draws in it.
constexpr TColor kScribble = 0x00ABCDEF;

struct RecordingCanvas {
  TPen pen;
  TBrush brush;
  TPen* Pen = &pen;
  TBrush* Brush = &brush;
  std::vector<Call>* log;
  bool scribble = false;

  explicit RecordingCanvas(std::vector<Call>* l) : log(l) {}
  RecordingCanvas(const RecordingCanvas&) = delete;

  void FillRect(const TRect& r) {
    log->push_back({Call::Fill, r.Left, r.Top, r.Right, r.Bottom, Brush->Color, Pen->Style});
    if (scribble) Brush->Color = kScribble;
  }
  void Ellipse(int x1, int y1, int x2, int y2) {
    log->push_back({Call::Ellipse, x1, y1, x2, y2, Brush->Color, Pen->Style});
    if (scribble) Brush->Color = kScribble;
  }
  void SetPixel(int x, int y, TColor c) { log->push_back({Call::Pixel, x, y, 0, 0, c, Pen->Style}); }
  void MoveTo(int x, int y) { log->push_back({Call::MoveTo, x, y, 0, 0, Pen->Color, Pen->Style}); }
  void LineTo(int x, int y) {
    log->push_back({Call::LineTo, x, y, 0, 0, Pen->Color, Pen->Style});
    if (scribble) Pen->Color = kScribble;
  }
};

// Prepared as the program prepares its test window: pen black and clear, brush sky blue.
struct RecordingWindow {
  std::vector<Call> log;
  RecordingCanvas canvas{&log};
  RecordingCanvas* Canvas = &canvas;
  int w, h;

  RecordingWindow(int width, int height) : w(width), h(height) {
    canvas.pen.Color = clBlack;
    canvas.pen.Style = psClear;
    canvas.pen.Width = 1;
    canvas.pen.Mode = pmCopy;
    canvas.brush.Color = clSkyBlue;
  }
  RecordingWindow(const RecordingWindow&) = delete;

  int Width() { return w; }
  int Height() { return h; }
};
