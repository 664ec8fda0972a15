#include "platform/display.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <X11/Xlib.h>

#include <cstdlib>

#include "platform/socket_peer.h"

bool open_x_display(std::string& why) {
  if (fl_display) return true;
  const char* name = std::getenv("DISPLAY");
  if (!name || !*name) {
    why = "no X display: DISPLAY is not set";
    return false;
  }
  // The toolkit keeps this connection for good: closing a probe connection would let a test
  // server without -noreset reset itself just as the toolkit connects.
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    why = std::string("cannot open the X display \"") + name + "\" named by DISPLAY";
    return false;
  }
  fl_open_display(d);
  return true;
}

namespace {

// Found once: the connection stays open for the life of the process, and finding its peer may
// walk every process's open files.
struct ServerLookup {
  bool done = false;
  DisplayServer found;
};

const DisplayServer& lookup() {
  static ServerLookup l;
  if (fl_display && !l.done) {
    l.found = display_server_of_connection(ConnectionNumber(fl_display));
    l.done = true;
  }
  return l.found;
}

}  // namespace

std::optional<int> x_server_pid() { return lookup().x_server; }

std::optional<int> x_server_compositor_pid() { return lookup().compositor; }

std::string x_server_name() {
  const std::optional<int> pid = x_server_pid();
  return pid ? process_name("/proc", *pid) : "";
}
