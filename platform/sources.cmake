# Sockets, /proc and the texts' language, without the toolkit: unit-tested on their own.
set(PLATFORM_CORE_SOURCES platform/socket_peer.cpp platform/desktop_scale.cpp platform/translation.cpp)
set(PLATFORM_SOURCES
  platform/fltk_application.cpp
  platform/fltk_controls.cpp
  platform/fltk_colorbox_gauge.cpp
  platform/fltk_forms.cpp
  platform/fltk_screen_watch.cpp
  platform/fltk_canvas.cpp
  platform/fltk_display.cpp)
# platform/testing/: screen inspection, PNG snapshots, the seams and the bare-Xlib yardstick, for
# tests and perf only; the shipped program never links them.
set(PLATFORM_TESTING_SOURCES
  platform/testing/xlib_reference.cpp
  platform/testing/fltk_inspect.cpp
  platform/testing/fltk_input.cpp
  platform/testing/fltk_capture.cpp
  platform/testing/xlib_other_client.cpp)
