#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Input_Choice.H>
#include <FL/Fl_Pixmap.H>
#include <FL/Fl_Tabs.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

#include "platform/fltk_glue.h"
#include "platform/vcl.h"

using namespace vcl_detail;

namespace vcl_detail {

void damage_area(Fl_Widget* w, int x, int y, int width, int height) {
  Fl_Widget* target = w->parent() ? static_cast<Fl_Widget*>(w->parent()) : w;
  target->damage(FL_DAMAGE_ALL, x, y, width, height);
}

void damage_area(Fl_Widget* w) { damage_area(w, w->x(), w->y(), w->w(), w->h()); }

std::string shown_text(const std::string& text) {
  if (text.size() <= kMaxShownBytes) return text;
  const char kEllipsis[] = "…";
  size_t end = kMaxShownBytes - (sizeof kEllipsis - 1);
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end) + kEllipsis;
}

std::string toolkit_label(const std::string& text, bool shortcuts) {
  std::string out;
  for (const char c : shown_text(text)) {
    if (c == '@' || (shortcuts && c == '&')) out += c;
    out += c;
  }
  return out;
}

void draw_literal(const std::string& text, int x, int y, int w, int h, Fl_Align align) {
  char saved = fl_draw_shortcut;
  fl_draw_shortcut = 0;
  fl_draw(text.c_str(), x, y, w, h, align, nullptr, 0);
  fl_draw_shortcut = saved;
}

double scale_of(const TControl* c) {
  while (c->Parent()) c = c->Parent();
  auto* form = dynamic_cast<const TForm*>(c);
  return form ? Access::scale(form) : ui_scale();
}

void measure_literal(const std::string& text, Fl_Font font, int size, int& w, int& h) {
  fl_font(font, size);
  w = 0;
  h = 0;
  fl_measure(text.c_str(), w, h, 0);
}

}  // namespace vcl_detail

namespace {

Fl_Font font_of(bool bold) { return bold ? FL_HELVETICA_BOLD : FL_HELVETICA; }

// The toolkit widget of a TControl keeps a pointer back to it in user_data.
template <class T>
T* owner_of(Fl_Widget* w) {
  return static_cast<T*>(w->user_data());
}

}  // namespace

// ---- TControl ---------------------------------------------------------------

TControl::TControl(TWinControl* parent, int left, int top, int width, int height)
    : parent_(parent), left_(left), top_(top), width_(width), height_(height) {
  if (parent_) parent_->add_child(this);
}

TControl::~TControl() {
  if (parent_) {
    auto& v = parent_->children_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
  }
  delete fl(widget_);  // a toolkit widget takes itself out of its group when deleted
}

void TControl::attach(Native* handle) {
  widget_ = handle;
  Fl_Widget* w = fl(handle);
  w->user_data(this);
  if (parent_) group_of(parent_)->add(w);
  place();
}

int TControl::WindowX() const { return parent_ ? parent_->ClientX() + left_ : 0; }
int TControl::WindowY() const { return parent_ ? parent_->ClientY() + top_ : 0; }

void TControl::place() {
  if (!widget_ || !parent_) return;
  const double s = scale_of(this);
  const int x = WindowX(), y = WindowY();
  fl(widget_)->resize(px(x, s), px(y, s), px(x + width_, s) - px(x, s), px(y + height_, s) - px(y, s));
}

void TControl::set_size(int width, int height) {
  width_ = width;
  height_ = height;
  place();
}

void TControl::set_left(int left) {
  left_ = left;
  place();
}

bool TControl::Enabled() const { return widget_ && fl(widget_)->active(); }

void TControl::SetEnabled(bool on) {
  if (!widget_) return;
  if (on)
    fl(widget_)->activate();
  else
    fl(widget_)->deactivate();
}

void TControl::SetHint(const std::string& hint) {
  hint_ = hint;
  on_hint_changed();
}

void TControl::SetShowHint(bool on) {
  show_hint_ = on;
  on_hint_changed();
}

void TControl::on_hint_changed() {
  if (!widget_) return;
  const std::string shown = toolkit_label(hint_, false);
  fl(widget_)->copy_tooltip(show_hint_ && !hint_.empty() ? shown.c_str() : nullptr);
}

void TControl::invalidate() { fl(widget_)->redraw(); }

void TControl::Update() {
  if (!widget_) return;
  invalidate();
  Fl::flush();
}

// ---- TWinControl --------------------------------------------------------------

TWinControl::TWinControl(TWinControl* parent, int left, int top, int width, int height)
    : TControl(parent, left, top, width, height) {}

int TWinControl::ClientX() const { return WindowX(); }
int TWinControl::ClientY() const { return WindowY(); }

void TWinControl::SetTabOrder(TControl* child, int order) {
  child->tab_order_ = order;
  apply_tab_order();
}

// The toolkit moves the keyboard focus in the order of a group's children:
// painted-only controls keep their drawing order at the front, the rest follow by TabOrder.
void TWinControl::apply_tab_order() {
  Fl_Group* g = group_of(this);
  if (!g) return;
  std::vector<TControl*> ordered;
  for (TControl* c : children_)
    if (c->widget_) ordered.push_back(c);
  auto tabbable = [](TControl* c) { return dynamic_cast<TWinControl*>(c) || fl(c->widget_)->visible_focus(); };
  std::stable_sort(ordered.begin(), ordered.end(), [&](TControl* a, TControl* b) {
    bool ta = tabbable(a), tb = tabbable(b);
    if (ta != tb) return tb;
    return ta && a->tab_order_ < b->tab_order_;
  });
  for (size_t i = 0; i < ordered.size(); ++i) g->insert(*fl(ordered[i]->widget_), static_cast<int>(i));
}

// ---- TLabel -----------------------------------------------------------------

namespace {

struct Box {
  int x, y, w, h;
};

Box intersect(const Box& a, const Box& b) {
  int x1 = std::max(a.x, b.x), y1 = std::max(a.y, b.y);
  int x2 = std::min(a.x + a.w, b.x + b.w), y2 = std::min(a.y + a.h, b.y + b.h);
  return Box{x1, y1, std::max(0, x2 - x1), std::max(0, y2 - y1)};
}

Box client_box(const TWinControl* c);

// The part of a control that its containers let it paint.
Box visible_box(const TControl* c) {
  Fl_Widget* w = widget_of(c);
  Box b{w->x(), w->y(), w->w(), w->h()};
  for (const TWinControl* p = c->Parent(); p; p = p->Parent()) b = intersect(b, client_box(p));
  return b;
}

class ZLabelWidget : public Fl_Widget {
 public:
  ZLabelWidget() : Fl_Widget(0, 0, 1, 1) { clear_visible_focus(); }
  void draw() override {
    const TLabel* l = owner_of<TLabel>(this);
    // A caption longer than its container (an auto-size label with a long nickname)
    // must not paint over the page frame or the window margin, which nobody repaints.
    Box clip = visible_box(l);
    if (clip.w <= 0 || clip.h <= 0) return;
    fl_push_clip(clip.x, clip.y, clip.w, clip.h);
    if (!l->Transparent()) {
      fl_color(parent() ? parent()->color() : FL_BACKGROUND_COLOR);
      fl_rectf(x(), y(), w(), h());
    }
    Fl_Align a = FL_ALIGN_TOP | FL_ALIGN_INSIDE;
    if (l->Alignment() == taLeftJustify) a |= FL_ALIGN_LEFT;
    if (l->Alignment() == taRightJustify) a |= FL_ALIGN_RIGHT;
    if (l->WordWrap()) a |= FL_ALIGN_WRAP;
    fl_font(font_of(l->Font().Bold), font_px(l->Font().Size, scale_of(l)));
    auto draw_text = [&](TColor c, const Box& part) {
      fl_push_clip(part.x, part.y, part.w, part.h);
      fl_color(active_r() ? to_fl(c) : fl_inactive(to_fl(c)));
      draw_literal(l->Caption(), x(), y(), w(), h(), a);
      fl_pop_clip();
    };
    const Box all{x(), y(), w(), h()};
    const Fl_Widget* bar = l->Bar() ? widget_of(l->Bar()) : nullptr;
    const int filled = bar && bar->visible_r() ? l->Bar()->FilledWidth() : 0;
    if (filled <= 0) {
      draw_text(l->Font().Color, all);
    } else {
      // Each glyph once: the part over the fill in its colour, the rest, round it, in the font's.
      const Box fill = intersect(all, Box{bar->x() + 1, bar->y() + 1, filled, bar->h() - 2});
      draw_text(l->ColourOverBar(), fill);
      for (const Box& rest : {Box{all.x, all.y, fill.x - all.x, all.h},
                              Box{fill.x + fill.w, all.y, all.x + all.w - fill.x - fill.w, all.h},
                              Box{fill.x, all.y, fill.w, fill.y - all.y},
                              Box{fill.x, fill.y + fill.h, fill.w, all.y + all.h - fill.y - fill.h}})
        if (rest.w > 0 && rest.h > 0) draw_text(l->Font().Color, rest);
    }
    fl_pop_clip();
  }
  int handle(int event) override {
    TLabel* l = owner_of<TLabel>(this);
    switch (event) {
      case FL_ENTER:
        pointer_inside_ = true;
        if (l->OnMouseEnter) Application->Dispatch(l->OnMouseEnter, l);
        return 1;
      case FL_LEAVE:
        pointer_inside_ = false;
        if (l->OnMouseLeave) Application->Dispatch(l->OnMouseLeave, l);
        return 1;
      case FL_HIDE:
        // Hiding the sheet under the pointer (a click on another tab that arrives before
        // the pointer's motion) drops the toolkit's record of it without a leave event.
        if (pointer_inside_) {
          pointer_inside_ = false;
          if (l->OnMouseLeave) Application->Dispatch(l->OnMouseLeave, l);
        }
        return 0;
      case FL_MOVE:
        return 1;
    }
    return 0;
  }

 private:
  bool pointer_inside_ = false;
};

}  // namespace

TLabel::TLabel(TWinControl* parent, int left, int top, const std::string& caption)
    : TControl(parent, left, top, 0, kLineHeight), caption_(shown_text(caption)), auto_size_(true) {
  attach(native(new ZLabelWidget()));
  fit();
}

TLabel::TLabel(TWinControl* parent, int left, int top, int width, int height, const std::string& caption)
    : TControl(parent, left, top, width, height), caption_(shown_text(caption)), auto_size_(false) {
  attach(native(new ZLabelWidget()));
}

// An auto-size label takes the size of its caption, 13 units a line; a
// right-justified one keeps its right edge where its first caption ended.
void TLabel::fit() {
  if (!auto_size_) return;
  const double s = scale_of(this);
  int w = 0, h = 0;
  measure_literal(caption_, font_of(font_.Bold), font_px(font_.Size, s), w, h);
  w = desktop_scale::units_holding(w, s);
  int lines = 1 + static_cast<int>(std::count(caption_.begin(), caption_.end(), '\n'));
  int line_height = font_.Size > kFontSize ? desktop_scale::units_holding(h / std::max(lines, 1), s) : kLineHeight;
  if (right_edge_ == 0) right_edge_ = left_ + w;
  if (alignment_ == taRightJustify) left_ = right_edge_ - w;
  set_size(w, std::max(line_height * lines, line_height));
}

void TLabel::repaint() {
  // The area under a label is repainted too, so a shorter or transparent caption leaves nothing
  // behind; the old visible box is all that the last draw could have touched.
  Box old = visible_box(this);
  fit();
  Box now = visible_box(this);
  damage_area(fl(widget_), old.x, old.y, old.w, old.h);
  damage_area(fl(widget_), now.x, now.y, now.w, now.h);
}

void TLabel::invalidate() {
  Box now = visible_box(this);
  damage_area(fl(widget_), now.x, now.y, now.w, now.h);
}

void TLabel::SetCaption(const std::string& caption) {
  const std::string shown = shown_text(caption);
  if (shown == caption_) return;
  caption_ = shown;
  repaint();
}

bool TLabel::Fits(const std::string& caption) const {
  const Fl_Widget* box = fl(widget_);
  fl_font(font_of(font_.Bold), font_px(font_.Size, scale_of(this)));
  int w = word_wrap_ ? box->w() : 0, h = 0;
  fl_measure(caption.c_str(), w, h, 0);
  return w <= box->w() && h <= box->h();
}

void TLabel::SetFontColor(TColor c) {
  font_.Color = c;
  repaint();
}

void TLabel::SetFont(const TFont& f) {
  font_ = f;
  right_edge_ = 0;
  repaint();
}

void TLabel::SetAlignment(TAlignment a) {
  alignment_ = a;
  repaint();
}

void TLabel::SetWordWrap(bool on) {
  word_wrap_ = on;
  repaint();
}

void TLabel::SetTransparent(bool on) {
  transparent_ = on;
  repaint();
}

void TLabel::SetColourOverBar(const TCGauge* bar, TColor colour) {
  bar_ = bar;
  colour_over_bar_ = colour;
  repaint();
}

// ---- Buttons ----------------------------------------------------------------

namespace {

const TForm* form_of(const TControl* c) {
  while (c->Parent()) c = c->Parent();
  return dynamic_cast<const TForm*>(c);
}

void button_cb(Fl_Widget* w, void*) {
  TButton* b = owner_of<TButton>(w);
  if (b->OnClick) Application->WhenFree([b] { Application->Dispatch(b->OnClick, b); }, form_of(b));
}

// The standard cancel glyph: a red cross.
const char* const kCancelGlyph[] = {
    "12 12 3 1",    "  c None",     ". c #C00000",  "+ c #FF2020",  "            ", " ..      .. ",
    " .+.    .+. ", "  .+.  .+.  ", "   .+..+.   ", "    .++.    ", "    .++.    ", "   .+..+.   ",
    "  .+.  .+.  ", " .+.    .+. ", " ..      .. ", "            ",
};

// The glyph at a form's scale, made once for each size.
Fl_Image* cancel_glyph(double scale) {
  static Fl_Pixmap glyph(kCancelGlyph);
  const int size = px(glyph.w(), scale);
  if (size == glyph.w()) return &glyph;
  static std::map<int, std::unique_ptr<Fl_Image>> scaled;
  std::unique_ptr<Fl_Image>& image = scaled[size];
  if (!image) image.reset(glyph.copy(size, size));
  return image.get();
}

class ZButton : public Fl_Button {
 public:
  ZButton() : Fl_Button(0, 0, 1, 1) {}
  // Return on a focused button presses it, as Space does.
  int handle(int event) override {
    int key = Fl::event_key();
    if (event == FL_KEYBOARD && Fl::focus() == this && (key == FL_Enter || key == FL_KP_Enter) &&
        !(Fl::event_state() & (FL_SHIFT | FL_CTRL | FL_ALT | FL_META))) {
      set_changed();
      Fl_Widget_Tracker alive(this);
      simulate_key_action();
      if (!alive.deleted() && (when() & FL_WHEN_RELEASE)) do_callback();
      return 1;
    }
    return Fl_Button::handle(event);
  }
};

}  // namespace

TButton::TButton(TWinControl* parent, int left, int top, int width, int height, const std::string& caption)
    : TControl(parent, left, top, width, height), caption_(caption) {
  auto* b = new ZButton();
  b->copy_label(toolkit_label(caption_, true).c_str());
  b->labelsize(font_px(kFontSize, scale_of(this)));
  b->callback(button_cb);
  attach(native(b));
  b->user_data(this);
}

void TButton::SetBold(bool on) { fl(widget_)->labelfont(font_of(on)); }

void TButton::Click() { button_cb(fl(widget_), nullptr); }

TBitBtn::TBitBtn(TWinControl* parent, int left, int top, int width, int height, const std::string& caption)
    : TButton(parent, left, top, width, height, caption) {
  fl(widget_)->image(cancel_glyph(scale_of(this)));
  fl(widget_)->align(FL_ALIGN_IMAGE_NEXT_TO_TEXT);
  if (caption.empty()) {
    // An empty text still counts as a line of text, which pushes the glyph up by half a line.
    fl(widget_)->label(nullptr);
    fl(widget_)->align(FL_ALIGN_CENTER);
  }
}

TCheckBox::TCheckBox(TWinControl* parent, int left, int top, int width, int height, const std::string& caption)
    : TControl(parent, left, top, width, height), caption_(caption) {
  auto* c = new Fl_Check_Button(0, 0, 1, 1);
  c->copy_label(toolkit_label(caption_, true).c_str());
  c->labelsize(font_px(kFontSize, scale_of(this)));
  c->down_box(FL_DOWN_BOX);
  attach(native(c));
}

bool TCheckBox::Checked() const { return static_cast<Fl_Check_Button*>(fl(widget_))->value() != 0; }

void TCheckBox::SetChecked(bool on) {
  static_cast<Fl_Check_Button*>(fl(widget_))->value(on ? 1 : 0);
  fl(widget_)->redraw();
}

// ---- Edits ------------------------------------------------------------------

TEdit::TEdit(TWinControl* parent, int left, int top, int width, int height)
    : TControl(parent, left, top, width, height) {
  auto* in = new Fl_Input(0, 0, 1, 1);
  in->textsize(font_px(kFontSize, scale_of(this)));
  attach(native(in));
}

std::string TEdit::Text() const { return static_cast<Fl_Input*>(fl(widget_))->value(); }

void TEdit::SetText(const std::string& text) {
  auto* in = static_cast<Fl_Input*>(fl(widget_));
  in->value(text.c_str(), static_cast<int>(text.size()));
  // A text too long for the box shows its beginning, as one that was typed shows its end.
  in->position(0);
}

void TEdit::SetMaxLength(int n) {
  max_length_ = n;
  static_cast<Fl_Input*>(fl(widget_))->maximum_size(n > 0 ? n : 32767);
}

void TEdit::SetReadOnly(bool on) {
  read_only_ = on;
  static_cast<Fl_Input*>(fl(widget_))->readonly(on ? 1 : 0);
  fl(widget_)->color(on ? FL_BACKGROUND_COLOR : FL_BACKGROUND2_COLOR);
}

void TEdit::SetFocus() { fl(widget_)->take_focus(); }
bool TEdit::Focused() const { return Fl::focus() == fl(widget_); }

namespace {

// One keyboard stop: the text field takes the focus and the arrow button is for the mouse.
class ZComboBox : public Fl_Input_Choice {
 public:
  ZComboBox() : Fl_Input_Choice(0, 0, 1, 1) { menubutton()->clear_visible_focus(); }
  // Steps to the item before (-1) or after (1) the one the text names, or to the first
  // when it names none.
  void step(int by) {
    const int count = menubutton()->size() - 1;
    if (count <= 0) return;
    int at = -1;
    for (int i = 0; i < count; ++i)
      if (menubutton()->text(i) && std::strcmp(menubutton()->text(i), value()) == 0) at = i;
    const int next = at < 0 ? 0 : std::clamp(at + by, 0, count - 1);
    if (next == at) return;
    value(menubutton()->text(next));
    input()->position(input()->size(), 0);
    set_changed();
  }
};

}  // namespace

// The text field would take Up and Down for itself; in a drop-down list they step
// through the items, so they reach the list first.
bool vcl_detail::combo_box_key(int event) {
  if (event != FL_KEYBOARD || (Fl::event_state() & (FL_SHIFT | FL_CTRL | FL_ALT | FL_META))) return false;
  const int key = Fl::event_key();
  Fl_Widget* focus = Fl::focus();
  auto* combo = focus ? dynamic_cast<ZComboBox*>(focus->parent()) : nullptr;
  if (!combo || focus != combo->input() || (key != FL_Up && key != FL_Down)) return false;
  combo->step(key == FL_Down ? 1 : -1);
  return true;
}

TComboBox::TComboBox(TWinControl* parent, int left, int top, int width, int height,
                     const std::vector<std::string>& items)
    : TControl(parent, left, top, width, height) {
  auto* c = new ZComboBox();
  c->textsize(font_px(kFontSize, scale_of(this)));
  c->menubutton()->textsize(c->textsize());
  attach(native(c));
  SetItems(items);
}

namespace {

// A list's items are drawn as they are: a system's name read from a file may hold '@' or '&',
// which a menu would take for a symbol or a shortcut. (The colour boxes' type is the one before.)
Fl_Labeltype literal_labeltype() { return static_cast<Fl_Labeltype>(FL_FREE_LABELTYPE + 2); }

void draw_literal_label(const Fl_Label* label, int x, int y, int w, int h, Fl_Align align) {
  fl_font(label->font, label->size);
  fl_color(label->color);
  draw_literal(label->value, x, y, w, h, align);
}

void measure_literal_label(const Fl_Label* label, int& w, int& h) {
  measure_literal(label->value, label->font, label->size, w, h);
}

}  // namespace

void TComboBox::SetItems(const std::vector<std::string>& items) {
  static bool registered = false;
  if (!registered) {
    Fl::set_labeltype(literal_labeltype(), draw_literal_label, measure_literal_label);
    registered = true;
  }
  items_ = items;
  Fl_Menu_Button* menu = static_cast<Fl_Input_Choice*>(fl(widget_))->menubutton();
  menu->clear();
  for (const std::string& item : items_) {
    // Menu paths treat '/', '\\', '&' and '_' specially: each item goes in as a plain label.
    const int i = menu->add("x");
    menu->replace(i, item.c_str());
    const_cast<Fl_Menu_Item*>(menu->menu())[i].labeltype(literal_labeltype());
  }
}

std::string TComboBox::Text() const { return static_cast<Fl_Input_Choice*>(fl(widget_))->value(); }

void TComboBox::SetText(const std::string& text) {
  auto* c = static_cast<Fl_Input_Choice*>(fl(widget_));
  c->value(text.c_str());
  c->input()->position(0);
}

void TComboBox::SetMaxLength(int n) {
  max_length_ = n;
  static_cast<Fl_Input_Choice*>(fl(widget_))->input()->maximum_size(n > 0 ? n : 32767);
}

void TComboBox::SetFocus() { static_cast<Fl_Input_Choice*>(fl(widget_))->input()->take_focus(); }
bool TComboBox::Focused() const { return Fl::focus() == static_cast<Fl_Input_Choice*>(fl(widget_))->input(); }

// ---- Group box and bevel ----------------------------------------------------

namespace {

class ZGroupBox : public Fl_Group {
 public:
  ZGroupBox(const std::string* caption, double scale) : Fl_Group(0, 0, 1, 1), caption_(caption), scale_(scale) {
    end();
    box(FL_NO_BOX);
  }
  void draw() override {
    if (damage() & ~FL_DAMAGE_CHILD) {
      const double s = scale_;
      fl_color(color());
      fl_rectf(x(), y(), w(), h());
      fl_draw_box(FL_ENGRAVED_FRAME, x(), y() + px(kGroupFrameTop, s), w(), h() - px(kGroupFrameTop, s), color());
      if (!caption_->empty()) {
        int tw = 0, th = 0;
        measure_literal(*caption_, FL_HELVETICA, font_px(kFontSize, s), tw, th);
        fl_color(color());
        fl_rectf(x() + px(kGroupCaptionLeft - 2, s), y(), tw + px(4, s), px(kLineHeight, s));
        fl_color(FL_FOREGROUND_COLOR);
        fl_font(FL_HELVETICA, font_px(kFontSize, s));
        draw_literal(*caption_, x() + px(kGroupCaptionLeft, s), y(), tw, px(kLineHeight, s),
                     FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_INSIDE);
      }
      draw_children();
    } else {
      draw_children();
    }
  }

 private:
  const std::string* caption_;
  double scale_;
};

class ZBevel : public Fl_Widget {
 public:
  ZBevel() : Fl_Widget(0, 0, 1, 1) { clear_visible_focus(); }
  void draw() override {
    fl_color(FL_DARK3);
    fl_xyline(x(), y(), x() + w() - 1);
    fl_color(FL_WHITE);
    fl_xyline(x(), y() + 1, x() + w() - 1);
  }
};

}  // namespace

TGroupBox::TGroupBox(TWinControl* parent, int left, int top, int width, int height, const std::string& caption)
    : TWinControl(parent, left, top, width, height), caption_(shown_text(caption)) {
  attach(native(new ZGroupBox(&caption_, scale_of(this))));
}

TBevel::TBevel(TWinControl* parent, int left, int top, int width, int height)
    : TControl(parent, left, top, width, height) {
  attach(native(new ZBevel()));
}

// ---- Page control -----------------------------------------------------------

namespace {

// Where a sheet's client area lies inside its page control: below the row of
// tabs, with the page frame around it.
constexpr int kSheetInsetX = 4;
constexpr int kSheetInsetY = 24;
constexpr int kTabRowHeight = 21;

void tabs_cb(Fl_Widget* w, void*) { owner_of<TPageControl>(w)->SetActivePage(nullptr); }

// The row of tabs takes its turn in the keyboard order: Tab past the last control of
// the sheet in front lands on the row, and Tab from the row enters the sheet (Shift+Tab
// the other way round). Ctrl+Tab and Ctrl+Shift+Tab bring the next or previous sheet
// to the front as a click on its tab would.
class ZTabs : public Fl_Tabs {
 public:
  ZTabs() : Fl_Tabs(0, 0, 1, 1) {}
  int handle(int event) override {
    if ((event == FL_KEYBOARD || event == FL_SHORTCUT) && Fl::event_key() == FL_Tab) {
      int mods = Fl::event_state() & (FL_CTRL | FL_ALT | FL_META);
      bool backwards = Fl::event_state(FL_SHIFT) != 0;
      if (mods == FL_CTRL) return step_sheet(backwards ? -1 : 1);
      if (mods == 0 && event == FL_KEYBOARD) return cycle_focus();
      if (mods == 0 && !Fl::focus()) return focus_row();  // nothing holds the keyboard yet
    }
    return Fl_Tabs::handle(event);
  }

 private:
  int focus_row() {
    if (!visible_focus()) return 0;
    Fl::focus(this);
    redraw_tabs();
    return 1;
  }
  // Reached when no control of the sheet took the Tab itself.
  int cycle_focus() {
    if (Fl::focus() != this) return focus_row();
    // A sheet with nothing to focus keeps the keyboard on the row.
    Fl_Widget* sheet = value();
    if (sheet && sheet->take_focus()) redraw_tabs();
    return 1;
  }
  int step_sheet(int step) {
    int n = children();
    if (n == 0) return 0;
    int i = find(value());
    if (i >= n) i = 0;
    value(child((i + step + n) % n));
    set_changed();
    do_callback();
    // The control that had the keyboard is on the hidden sheet now.
    focus_row();
    return 1;
  }
};

}  // namespace

TPageControl::TPageControl(TWinControl* parent, int left, int top, int width, int height)
    : TWinControl(parent, left, top, width, height) {
  auto* tabs = new ZTabs();
  tabs->end();
  tabs->callback(tabs_cb);
  tabs->when(FL_WHEN_CHANGED);
  attach(native(tabs));
}

TTabSheet* TPageControl::AddSheet(const std::string& caption) {
  auto* sheet = new TTabSheet(this, caption);
  sheets_.push_back(sheet);
  if (!shown_) shown_ = sheet;
  return sheet;
}

TTabSheet* TPageControl::ActivePage() const {
  Fl_Widget* v = static_cast<Fl_Tabs*>(fl(widget_))->value();
  for (TTabSheet* s : sheets_)
    if (widget_of(s) == v) return s;
  return nullptr;
}

void TPageControl::SetActivePage(TTabSheet* sheet) {
  auto* tabs = static_cast<Fl_Tabs*>(fl(widget_));
  if (sheet) tabs->value(widget_of(sheet));
  TTabSheet* now = ActivePage();
  if (now == shown_) return;
  shown_ = now;
  if (now && now->OnShow) Application->Dispatch(now->OnShow, now);
}

namespace {

Box client_box(const TWinControl* c) {
  if (dynamic_cast<const TForm*>(c)) return Box{0, 0, widget_of(c)->w(), widget_of(c)->h()};
  if (dynamic_cast<const TTabSheet*>(c)) {
    // Inside the page frame: the sheet's client origin, with the same inset on the far sides.
    const double s = scale_of(c);
    const int x = c->ClientX(), y = c->ClientY();
    const int w = c->Width() - 2 * kSheetInsetX, h = c->Height() - (kSheetInsetY - kTabRowHeight) - kSheetInsetX;
    return Box{px(x, s), px(y, s), px(x + w, s) - px(x, s), px(y + h, s) - px(y, s)};
  }
  Fl_Widget* w = widget_of(c);
  return Box{w->x(), w->y(), w->w(), w->h()};
}

}  // namespace

TTabSheet::TTabSheet(TPageControl* parent, const std::string& caption)
    : TWinControl(parent, 0, kTabRowHeight, parent->Width(), parent->Height() - kTabRowHeight), caption_(caption) {
  auto* g = new Fl_Group(0, 0, 1, 1);
  g->end();
  g->box(FL_UP_BOX);
  g->copy_label(toolkit_label(caption_, true).c_str());
  g->labelsize(font_px(kFontSize, scale_of(this)));
  attach(native(g));
  if (parent->PageCount() > 0) g->hide();
}

int TTabSheet::ClientX() const { return parent_->ClientX() + kSheetInsetX; }
int TTabSheet::ClientY() const { return parent_->ClientY() + kSheetInsetY; }

void TIdAntiFreeze::Process() { Fl::check(); }
