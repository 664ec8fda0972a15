set(PLATFORM_SOURCES
  platform/application.cpp
  platform/controls.cpp
  platform/colorbox_gauge.cpp
  platform/forms.cpp
  platform/display.cpp)
# Screen inspection, PNG snapshots and the bare-Xlib yardstick: for tests and perf, never shipped.
set(PLATFORM_TESTING_SOURCES
  platform/xlib_reference.cpp
  platform/inspect.cpp)
