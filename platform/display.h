// The connection to the X server, opened before any window so that a missing display is
// told in one line instead of the toolkit's exit.
#pragma once
#include <optional>
#include <string>

// Opens the X display named by DISPLAY and hands it to the toolkit, once per process.
// False with a one-line reason that names DISPLAY when there is none.
bool open_x_display(std::string& why);

// The process of the X server at the other end of the display connection: the one holding the
// connection's peer socket (platform/socket_peer.h); nothing when no display is open or the
// server is not local (a TCP connection, or a process this one cannot see).
std::optional<int> x_server_pid();

// Under a Wayland session, the compositor that shows the X server's windows (platform/socket_peer.h).
std::optional<int> x_server_compositor_pid();

// That process's name as the kernel keeps it (Xvfb, Xorg, Xwayland, ...); empty without one.
std::string x_server_name();

// The screen a full-screen window covers when shown now (the one that holds the main window, the
// first while there is none): its size in pixels and the colour depth of the windows drawn on
// it, in bits; nothing while no display is open (platform/fltk_forms.cpp).
struct ScreenSize {
  int width, height, depth;
};
std::optional<ScreenSize> full_screen_size();
