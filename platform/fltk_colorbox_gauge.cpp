/*
 * Paints the colour box and the gauge as toolkit widgets, each owned by a control that the program
 * talks to. The colour box fills its menu from kColorBoxColors in table order, so a menu index is
 * also a table index, and a label type of its own finds each colour by the item's name. The gauge
 * control keeps the range and progress and asks for a repaint on every change; its widget reads
 * them back through user_data when drawn.
 */
#include <FL/Fl.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Menu_Item.H>
#include <FL/fl_draw.H>

#include <cstring>

#include "platform/fltk_glue.h"
#include "platform/vcl.h"

using namespace vcl_detail;

namespace vcl_detail {

void to_rgb(TColor c, unsigned char& r, unsigned char& g, unsigned char& b) {
  uint32_t v = static_cast<uint32_t>(c);
  // A top byte of 0xFF marks a system colour, with its index in the low byte: 0xFF000005 becomes
  // white. In other values the top byte is ignored.
  if ((v >> 24) == 0xFF) {
    // System colours of the classic desktop; the scroll bar grey stands in for all but two.
    switch (v & 0xFF) {
      case 5:
        v = 0xFFFFFF;
        break;  // window
      case 8:
        v = 0x000000;
        break;  // window text
      default:
        // With red in the low byte this is D4 D0 C8, the background that TApplication::Initialize
        // sets.
        v = 0xC8D0D4;
        break;  // scroll bar, button face
    }
  }
  r = v & 0xFF;
  g = (v >> 8) & 0xFF;
  b = (v >> 16) & 0xFF;
}

Fl_Color to_fl(TColor c) {
  unsigned char r, g, b;
  to_rgb(c, r, g, b);
  return fl_rgb_color(r, g, b);
}

}  // namespace vcl_detail

// ---- Colour box ---------------------------------------------------------------

namespace {

constexpr int kItemHeight = 16;
constexpr int kSwatchWidth = 22;
// Must differ from the combo box's literal_labeltype, as both are registered in the toolkit's one
// table.
Fl_Labeltype color_labeltype() { return static_cast<Fl_Labeltype>(FL_FREE_LABELTYPE + 1); }

const ColorBoxEntry* entry_named(const char* name) {
  for (const ColorBoxEntry& e : kColorBoxColors)
    if (name && std::strcmp(e.name, name) == 0) return &e;
  return nullptr;
}

// A menu item of a colour box: a framed swatch, then the colour's name. Colour boxes are drawn
// at the desktop's scale, like the menus they open.
void draw_color_label(const Fl_Label* label, int x, int y, int w, int h, Fl_Align) {
  const ColorBoxEntry* e = entry_named(label->value);
  if (!e) return;
  const double s = ui_scale();
  const int swatch = px(kSwatchWidth, s), frame_h = px(10, s);
  int sy = y + (h - frame_h) / 2;
  fl_color(FL_BLACK);
  fl_rect(x + px(2, s), sy, swatch - px(6, s), frame_h);
  fl_color(to_fl(e->value));
  // One pixel in on each side, so the black frame stays visible.
  fl_rectf(x + px(2, s) + 1, sy + 1, swatch - px(6, s) - 2, frame_h - 2);
  fl_color(label->color);
  fl_font(label->font, label->size);
  draw_literal(e->name, x + swatch, y, w - swatch, h, FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
}

void measure_color_label(const Fl_Label* label, int& w, int& h) {
  const double s = ui_scale();
  fl_font(label->font, label->size);
  w = px(kSwatchWidth, s) + static_cast<int>(fl_width(label->value));
  h = px(kItemHeight, s);
}

class ZColorBox : public Fl_Choice {
 public:
  ZColorBox() : Fl_Choice(0, 0, 1, 1) {
    static bool registered = false;
    // The registration holds for the whole toolkit, so the first box makes it for all.
    if (!registered) {
      Fl::set_labeltype(color_labeltype(), draw_color_label, measure_color_label);
      registered = true;
    }
    for (const ColorBoxEntry& e : kColorBoxColors) {
      // add() would read characters such as '/' in a name as a menu path, while replace() takes
      // the text as it is. Renaming at once also keeps the next add() from matching this "x".
      int i = add("x");
      replace(i, e.name);
    }
    const int font_size = font_px(kFontSize, ui_scale());
    // The table, and so the menu, must hold at least 20 entries, here and in SetSelected.
    for (int i = 0; i < 20; ++i) {
      Fl_Menu_Item* m = const_cast<Fl_Menu_Item*>(menu()) + i;
      m->labeltype(color_labeltype());
      m->labelsize(font_size);
    }
    textsize(font_size);
  }
  void draw() override {
    // Stays true after the first draw; TColorBox::Selected answers differently from then on.
    displayed = true;
    Fl_Choice::draw();
  }
  bool displayed = false;
};

}  // namespace

TColorBox::TColorBox(TWinControl* parent, int left, int top, int width, int height)
    : TControl(parent, left, top, width, height) {
  attach(native(new ZColorBox()));
  SetSelected(clBlack);
}

int TColorBox::ItemIndex() const {
  auto* c = static_cast<ZColorBox*>(fl(widget_));
  return c->mvalue() ? c->value() : -1;
}

bool TColorBox::Displayed() const { return static_cast<ZColorBox*>(fl(widget_))->displayed; }

TColor TColorBox::Selected() const {
  int i = ItemIndex();
  if (i >= 0) return kColorBoxColors[i].value;
  // With no item chosen, the colour last asked for is returned until the box has been drawn once,
  // and clNoSelection afterwards.
  return Displayed() ? clNoSelection : pending_;
}

void TColorBox::SetSelected(TColor c) {
  auto* box = static_cast<ZColorBox*>(fl(widget_));
  pending_ = c;
  for (int i = 0; i < 20; ++i)
    if (kColorBoxColors[i].value == c) {
      box->value(i);
      box->redraw();
      return;
    }
  // A colour outside the list leaves no item chosen, so ItemIndex gives -1.
  box->value(static_cast<const Fl_Menu_Item*>(nullptr));
  box->redraw();
}

// ---- Gauge ------------------------------------------------------------------

namespace {

class ZGauge : public Fl_Widget {
 public:
  // Without visible focus the gauge is no keyboard stop, and apply_tab_order keeps it among the
  // painted-only controls.
  ZGauge() : Fl_Widget(0, 0, 1, 1) { clear_visible_focus(); }
  void draw() override {
    auto* g = static_cast<TCGauge*>(user_data());
    fl_color(FL_BLACK);
    fl_rect(x(), y(), w(), h());
    fl_color(to_fl(g->BackColor()));
    fl_rectf(x() + 1, y() + 1, w() - 2, h() - 2);
    int filled = g->FilledWidth();
    if (filled > 0) {
      fl_color(to_fl(g->ForeColor()));
      fl_rectf(x() + 1, y() + 1, filled, h() - 2);
    }
    if (g->ShowText()) {
      fl_font(FL_HELVETICA, font_px(kFontSize, scale_of(g)));
      fl_color(FL_BLACK);
      draw_literal(std::to_string(g->PercentDone()) + "%", x(), y(), w(), h(), FL_ALIGN_CENTER);
    }
  }
  // The toolkit shows a widget's tooltip only when the widget accepts the pointer's entry.
  int handle(int event) override {
    switch (event) {
      case FL_ENTER:
      case FL_LEAVE:
      case FL_MOVE:
        return 1;
    }
    return Fl_Widget::handle(event);
  }
};

}  // namespace

TCGauge::TCGauge(TWinControl* parent, int left, int top, int width, int height)
    : TControl(parent, left, top, width, height) {
  attach(native(new ZGauge()));
}

// Damages the parent's area, so a label lying over the gauge is redrawn with it.
void TCGauge::repaint() { damage_area(fl(widget_)); }
void TCGauge::invalidate() { repaint(); }

void TCGauge::SetProgress(int value) {
  if (value < min_) value = min_;
  if (value > max_) value = max_;
  progress_ = value;
  repaint();
}

// Lowering the maximum pulls the progress down with it; raising it again does not restore the old
// progress.
void TCGauge::SetMaxValue(int value) {
  max_ = value;
  if (progress_ > max_) progress_ = max_;
  repaint();
}

void TCGauge::SetMinValue(int value) {
  min_ = value;
  if (progress_ < min_) progress_ = min_;
  repaint();
}

void TCGauge::SetForeColor(TColor c) {
  fore_ = c;
  repaint();
}

void TCGauge::SetBackColor(TColor c) {
  back_ = c;
  repaint();
}

void TCGauge::SetShowText(bool on) {
  show_text_ = on;
  repaint();
}

int TCGauge::PercentDone() const {
  int64_t range = static_cast<int64_t>(max_) - min_;
  if (range == 0) return 0;
  // Multiplied in 64 bits, as 100 times a large progress would overflow an int. The division drops
  // the fraction: 2 of 0 to 3 gives 66.
  return static_cast<int>(100 * (static_cast<int64_t>(progress_) - min_) / range);
}

// Works from the whole percentage, inside the frame: a widget 202 wide at 66 % fills 132 pixels.
// ZLabelWidget splits its caption's colours at the same width.
int TCGauge::FilledWidth() const { return (fl(widget_)->w() - 2) * PercentDone() / 100; }
