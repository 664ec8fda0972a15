#include "platform/display.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <X11/Xlib.h>

#include <sys/socket.h>

#include <cstdlib>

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

std::optional<int> x_server_pid() {
  if (!fl_display) return std::nullopt;
  ucred peer{};
  socklen_t size = sizeof peer;
  // A TCP peer, or one in a process namespace this one cannot see, comes back as process 0.
  if (getsockopt(ConnectionNumber(fl_display), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.pid <= 0)
    return std::nullopt;
  return static_cast<int>(peer.pid);
}
