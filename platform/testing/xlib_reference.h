// The request streams of the six drawing tests sent with bare Xlib calls, the yardstick that
// shows what the canvas adds on top of the X server's own work. No toolkit header here.
#pragma once

#include <cstdint>
#include <memory>

class TForm;

namespace xlib_reference {

enum Kind { kObdelniky, kElipsy, kPixely, kHorizontaly, kVertikaly, kRotace };

// Draws on a shown form's window with a GC of its own (thin lines, end point left out), as a
// loop written straight against Xlib would: the window size is read once, the foreground is set
// before every primitive, and nothing is flushed until Sync.
class Loop {
 public:
  explicit Loop(TForm& form);
  ~Loop();
  Loop(const Loop&) = delete;
  Loop& operator=(const Loop&) = delete;

  // False when the form had no window when the loop was made.
  bool ready() const;
  // Sends what the test of that kind sends until its clock has been consulted `checks` times,
  // the clearings inside the loop and the final one included; returns the primitives drawn,
  // which is the test's step counter less one.
  uint32_t draw(Kind kind, int checks);
  // Returns once the X server has carried out every request sent so far, the canvas's included.
  void Sync();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace xlib_reference
