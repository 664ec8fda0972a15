set(PLATFORM_SOURCES
  platform/application.cpp
  platform/controls.cpp
  platform/colorbox_gauge.cpp
  platform/forms.cpp
  platform/xlib_reference.cpp
  platform/inspect.cpp
  platform/display.cpp)
