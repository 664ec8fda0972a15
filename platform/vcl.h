// A small window library in the shape the program's forms are written against:
// an application object, forms, a page control, labels, buttons, edits, colour
// boxes, gauges and a drawing canvas. It is implemented over FLTK in platform/*.cpp;
// no toolkit type appears here: a control holds its toolkit widget as an opaque handle
// that only platform/ can open (platform/fltk_glue.h).
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl_types.h"

namespace vcl_detail {
class Native;  // a toolkit widget, opened by platform/fltk_glue.h only
struct Access;
}  // namespace vcl_detail

class TObject {
 public:
  virtual ~TObject() = default;
};

// An event handler takes the control that raised the event.
using TNotifyEvent = std::function<void(TObject* Sender)>;

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

// The window font is an 11-pixel sans; bold is its bold.
struct TFont {
  TColor Color = clBlack;
  int Size = 11;  // layout units, as every coordinate and size of a control
  bool Bold = false;
};

class TWinControl;
class TCGauge;

class TControl : public TObject {
 public:
  ~TControl() override;
  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  TWinControl* Parent() const { return parent_; }

  bool Enabled() const;
  void SetEnabled(bool on);
  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& hint);
  // With ShowHint false the hint text is kept but never shown.
  bool ShowHint() const { return show_hint_; }
  void SetShowHint(bool on);
  int TabOrder() const { return tab_order_; }
  // Repaints the control at once, without waiting for the message loop.
  void Update();

  // Absolute position in the window, in layout units. Positions and sizes of controls are given
  // in these; on screen each is the application's Scale() times as large (TForm).
  int WindowX() const;
  int WindowY() const;

 protected:
  TControl(TWinControl* parent, int left, int top, int width, int height);
  // Takes ownership of the toolkit widget and puts it into the parent at the mapped position.
  void attach(vcl_detail::Native* widget);
  void place();
  void set_size(int width, int height);
  void set_left(int left);
  virtual void on_hint_changed();
  // Marks the control for repainting; what lies under a see-through control is repainted too.
  virtual void invalidate();

  TWinControl* parent_;
  int left_, top_, width_, height_;
  int tab_order_ = 0;
  std::string hint_;
  bool show_hint_ = true;
  vcl_detail::Native* widget_ = nullptr;

  friend class TWinControl;
  friend struct vcl_detail::Access;
};

// A control that holds others; their positions are relative to its client origin.
class TWinControl : public TControl {
 public:
  // Window coordinates of the point that children call (0, 0).
  virtual int ClientX() const;
  virtual int ClientY() const;
  // Keyboard order of the children follows their TabOrder.
  void SetTabOrder(TControl* child, int order);
  const std::vector<TControl*>& Controls() const { return children_; }

 protected:
  TWinControl(TWinControl* parent, int left, int top, int width, int height);
  void add_child(TControl* c) { children_.push_back(c); }
  void apply_tab_order();
  std::vector<TControl*> children_;
  friend class TControl;
};

class TLabel : public TControl {
 public:
  // A label given without a size sizes itself to its caption (AutoSize).
  TLabel(TWinControl* parent, int left, int top, const std::string& caption);
  TLabel(TWinControl* parent, int left, int top, int width, int height, const std::string& caption);
  const std::string& Caption() const { return caption_; }
  // Drawn literally: no symbol or shortcut characters are interpreted.
  void SetCaption(const std::string& caption);
  TFont& Font() { return font_; }
  const TFont& Font() const { return font_; }
  void SetFontColor(TColor c);
  void SetFont(const TFont& f);
  bool AutoSize() const { return auto_size_; }
  void SetAlignment(TAlignment a);
  TAlignment Alignment() const { return alignment_; }
  void SetWordWrap(bool on);
  bool WordWrap() const { return word_wrap_; }
  // Whether a caption would be shown whole: word-wrapped at the label's width when it wraps,
  // and no wider or taller than the label.
  bool Fits(const std::string& caption) const;
  void SetTransparent(bool on);
  bool Transparent() const { return transparent_; }
  // A see-through label over a bar: where its text lies over the bar's filled part it is drawn in
  // `colour`, elsewhere in its font's colour. The bar must outlive the label.
  void SetColourOverBar(const TCGauge* bar, TColor colour);
  const TCGauge* Bar() const { return bar_; }  // the bar it is drawn over, if any
  TColor ColourOverBar() const { return colour_over_bar_; }
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;

 private:
  void fit();
  void repaint();
  void invalidate() override;
  std::string caption_;
  TFont font_;
  bool auto_size_;
  TAlignment alignment_ = taLeftJustify;
  bool word_wrap_ = false;
  bool transparent_ = false;
  const TCGauge* bar_ = nullptr;  // the bar under it, if any
  TColor colour_over_bar_ = clBlack;
  int right_edge_ = 0;  // where a right-justified auto-size label keeps its right edge
};

class TButton : public TControl {
 public:
  TButton(TWinControl* parent, int left, int top, int width, int height, const std::string& caption);
  const std::string& Caption() const { return caption_; }
  void SetBold(bool on);
  // Presses the button as a click would.
  void Click();
  TNotifyEvent OnClick;

 protected:
  std::string caption_;
};

// A button with a picture: the standard cancel glyph, a red cross.
class TBitBtn : public TButton {
 public:
  TBitBtn(TWinControl* parent, int left, int top, int width, int height, const std::string& caption);
};

class TCheckBox : public TControl {
 public:
  TCheckBox(TWinControl* parent, int left, int top, int width, int height, const std::string& caption);
  const std::string& Caption() const { return caption_; }
  bool Checked() const;
  void SetChecked(bool on);

 private:
  std::string caption_;
};

class TEdit : public TControl {
 public:
  TEdit(TWinControl* parent, int left, int top, int width, int height);
  std::string Text() const;
  // The box shows the text from its beginning.
  void SetText(const std::string& text);
  // In characters, as the user types them.
  void SetMaxLength(int n);
  int MaxLength() const { return max_length_; }
  void SetReadOnly(bool on);
  bool ReadOnly() const { return read_only_; }
  void SetFocus();
  bool Focused() const;

 private:
  int max_length_ = 0;
  bool read_only_ = false;
};

// An editable drop-down list with fixed items that also takes any typed text.
class TComboBox : public TControl {
 public:
  TComboBox(TWinControl* parent, int left, int top, int width, int height, const std::vector<std::string>& items);
  std::string Text() const;
  void SetText(const std::string& text);
  void SetMaxLength(int n);
  int MaxLength() const { return max_length_; }
  const std::vector<std::string>& Items() const { return items_; }
  // Replaces the items; the text stays as it is.
  void SetItems(const std::vector<std::string>& items);
  void SetFocus();
  bool Focused() const;

 private:
  std::vector<std::string> items_;
  int max_length_ = 0;
};

class TGroupBox : public TWinControl {
 public:
  TGroupBox(TWinControl* parent, int left, int top, int width, int height, const std::string& caption);
  const std::string& Caption() const { return caption_; }

 private:
  std::string caption_;
};

// A horizontal line at the top of its area.
class TBevel : public TControl {
 public:
  TBevel(TWinControl* parent, int left, int top, int width, int height);
};

class TColorBox : public TControl {
 public:
  TColorBox(TWinControl* parent, int left, int top, int width, int height);
  // A value that is not in the list leaves no entry selected; the box then reports
  // that value until it has first been displayed, and clNoSelection afterwards.
  TColor Selected() const;
  void SetSelected(TColor c);
  int ItemIndex() const;  // -1 when no entry is selected
  bool Displayed() const;

 private:
  TColor pending_ = clBlack;
};

enum TCGaugeKind { gkHorizontalBar };

// A bar gauge: frame, background and a filled part of Progress between MinValue and MaxValue.
class TCGauge : public TControl {
 public:
  TCGauge(TWinControl* parent, int left, int top, int width, int height);
  int MinValue() const { return min_; }
  int MaxValue() const { return max_; }
  int Progress() const { return progress_; }
  // Clamped into [MinValue, MaxValue] as they stand now.
  void SetProgress(int value);
  // A maximum below the current Progress lowers Progress to it.
  void SetMaxValue(int value);
  void SetMinValue(int value);
  TColor ForeColor() const { return fore_; }
  void SetForeColor(TColor c);
  TColor BackColor() const { return back_; }
  void SetBackColor(TColor c);
  bool ShowText() const { return show_text_; }
  void SetShowText(bool on);
  TCGaugeKind Kind() const { return gkHorizontalBar; }
  // floor(100 * (Progress - MinValue) / (MaxValue - MinValue)), 0 when the range is empty.
  int PercentDone() const;
  // Width in pixels of the filled part inside the frame, as drawn at the form's scale.
  int FilledWidth() const;

 private:
  void repaint();
  void invalidate() override;
  int min_ = 0, max_ = 100, progress_ = 0;
  TColor fore_ = clBlack, back_ = clWhite;
  bool show_text_ = true;
};

class TTabSheet;

class TPageControl : public TWinControl {
 public:
  TPageControl(TWinControl* parent, int left, int top, int width, int height);
  TTabSheet* AddSheet(const std::string& caption);
  int PageCount() const { return static_cast<int>(sheets_.size()); }
  TTabSheet* Pages(int i) const { return sheets_[i]; }
  TTabSheet* ActivePage() const;
  // Brings a sheet to the front as a click on its tab would, firing its OnShow.
  void SetActivePage(TTabSheet* sheet);

 private:
  void changed();
  std::vector<TTabSheet*> sheets_;
  TTabSheet* shown_ = nullptr;
};

class TTabSheet : public TWinControl {
 public:
  const std::string& Caption() const { return caption_; }
  int ClientX() const override;
  int ClientY() const override;
  // Fired each time the sheet is brought to the front.
  TNotifyEvent OnShow;

 private:
  TTabSheet(TPageControl* parent, const std::string& caption);
  std::string caption_;
  friend class TPageControl;
};

// Makes the application handle every waiting window message, then returns.
class TIdAntiFreeze : public TObject {
 public:
  void Process();
};

// Draws straight onto a form's window: every primitive is one request, no buffer.
class TCanvas {
 public:
  explicit TCanvas(class TForm* owner);
  ~TCanvas();
  TPen* Pen;
  TBrush* Brush;
  // Right and bottom edges excluded; uses no pen.
  void FillRect(const TRect& r);
  // Filled with the brush; outlined with the pen unless its style is psClear.
  void Ellipse(int x1, int y1, int x2, int y2);
  void SetPixel(int x, int y, TColor c);
  TColor GetPixel(int x, int y);
  void MoveTo(int x, int y);
  // The end point itself is not drawn; it becomes the current position.
  void LineTo(int x, int y);

  // Canvas->Pixels[x][y] = colour
  struct PixelRef {
    TCanvas* c;
    int x, y;
    PixelRef& operator=(TColor col) {
      c->SetPixel(x, y, col);
      return *this;
    }
    operator TColor() const { return c->GetPixel(x, y); }
  };
  struct PixelColumn {
    TCanvas* c;
    int x;
    PixelRef operator[](int y) const { return PixelRef{c, x, y}; }
  };
  struct PixelsProp {
    TCanvas* c;
    PixelColumn operator[](int x) const { return PixelColumn{c, x}; }
  } Pixels;

 private:
  bool prepare();
  unsigned long pixel(TColor c) const;
  void set_foreground(TColor c);
  friend class TForm;
  TForm* owner_;
  TPen pen_;
  TBrush brush_;
  int pen_x_ = 0, pen_y_ = 0;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

struct TFormStyle {
  bool border = true;  // false: no frame and no caption bar
  bool stay_on_top = false;
  // Covers the whole screen that holds the main window, panels included, and asks the
  // window manager for full-screen state.
  bool full_screen = false;
  bool double_buffered = true;
  // false: the close box and the window manager's close request are ignored, as Escape is.
  bool closable = true;
};

class OnScreenWatch;  // platform/on_screen_watch.h

// A form's client size and its controls' places are in layout units, drawn at the desktop's
// scale (TApplication::Scale) as it stood when the form was made: a unit is that many pixels.
// A full-screen form is the screen's own size in pixels and never scales.
class TForm : public TWinControl {
 public:
  TForm(int client_width, int client_height, const TFormStyle& style);
  ~TForm() override;
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  void SetColor(TColor c);
  // A form that an OnScreenWatch follows is also waited for until it is wholly on screen.
  void Show();
  void Hide();
  bool Visible() const;
  // The X window id; 0 before the form is shown.
  unsigned long Handle() const;
  // Outer size in pixels, read afresh.
  int Width() const;
  int Height() const;
  TCanvas* Canvas;
  int ClientX() const override { return 0; }
  int ClientY() const override { return 0; }
  // The user asked to close the window (its close box or the window manager) since it was shown.
  bool CloseRequested() const { return close_requested_; }
  TNotifyEvent OnCreate;
  // Components that are not shown (dialogs and the like) live as long as the form.
  template <class T>
  T* Own(T* component) {
    components_.emplace_back(component);
    return component;
  }

 private:
  std::string caption_;
  TFormStyle style_;
  bool close_requested_ = false;
  OnScreenWatch* watch_ = nullptr;  // that follows it, if any
  // Takes away (or gives back) the "stay on top" of the program's other windows while a
  // full-screen form is shown, so that none of them covers it.
  void keep_others_on_top(bool on);
  void close_request();
  std::unique_ptr<TCanvas> canvas_;
  std::vector<std::unique_ptr<TObject>> components_;
  double scale_ = 1.0;
  friend struct vcl_detail::Access;
};

// Brings a window to the front and gives it the keyboard.
bool SetForegroundWindow(unsigned long handle);

// Shows a message box with the application's title; returns when it is closed.
void ShowMessage(const std::string& text);

struct TOpenDialogOptions {
  bool hide_read_only = false, path_must_exist = false, file_must_exist = false, enable_sizing = false;
};

class TFileDialog : public TObject {
 public:
  std::string InitialDir;
  std::string FileName;
  std::string Filter;      // "Zorvan modul|*.zvn"
  std::string DefaultExt;  // appended with a dot to a name given without an extension
  std::string Title;
  TOpenDialogOptions Options;
  // True when the user confirmed a file; FileName then holds its full path. With
  // Options.file_must_exist a name that is no existing file is refused with a message and
  // the dialog shown again. Without a Title the dialog is titled "Otevřít" or "Uložit jako".
  bool Execute();
  virtual bool IsSave() const = 0;
};

class TOpenDialog : public TFileDialog {
 public:
  bool IsSave() const override { return false; }
};

class TSaveDialog : public TFileDialog {
 public:
  bool IsSave() const override { return true; }
};

class TApplication {
 public:
  void Initialize();
  std::string Title = "";
  // Creates a form that the application owns; the first form created is the main form,
  // shown by Run. Forms live until Run returns: nothing is written when the program ends.
  template <class T>
  void CreateForm(T*& ref) {
    ref = new T();
    register_form(ref);
  }
  // Handles messages until the main form is closed, then destroys the forms it created.
  void Run();
  void ShowException(const std::exception& e);
  int HintPause() const { return hint_pause_; }
  void SetHintPause(int ms);
  int HintHidePause() const { return hint_hide_pause_; }
  void SetHintHidePause(int ms);
  std::string ExeName() const;
  // The desktop's scale factor, read by Initialize: ZORVAN_SCALE, else GDK_SCALE, else Xft.dpi
  // of the X resource database / 96, else 1 (platform/desktop_scale.h).
  double Scale() const;
  TForm* MainForm() const { return main_form_; }
  void SetIcon(const char* const* xpm);
  // Runs an event handler; an exception that escapes it is shown and the program goes on.
  void Dispatch(const TNotifyEvent& handler, TObject* sender);
  // While busy (a test run, which handles events between its tests), nothing of the program's
  // own may appear over its windows: hints are hidden and not shown, and the handlers of clicks
  // and message boxes wait, in order, until the message loop runs after it.
  void SetBusy(bool on);
  bool Busy() const { return busy_; }
  // Does it now, or once the application is no longer busy; what waits on a form's behalf is
  // dropped when the form is destroyed.
  void WhenFree(std::function<void()> action, const TForm* on_behalf_of = nullptr);

 private:
  void register_form(TForm* form);
  static void run_waiting(void* application);
  std::vector<std::unique_ptr<TForm>> forms_;
  void forget(const TForm* form);
  bool busy_ = false;
  struct Waiting {
    const TForm* form;
    std::function<void()> action;
  };
  std::vector<Waiting> waiting_;  // what came while busy
  friend class TForm;
  TForm* main_form_ = nullptr;
  int hint_pause_ = 500;
  int hint_hide_pause_ = 2500;
};

extern TApplication* Application;

// The folder part of a path, with its trailing separator.
std::string ExtractFilePath(const std::string& path);
