// Where the window library lets something else stand in for a person at the screen and for the
// system: message boxes, file dialogs and the program's own path. The program never sets them;
// tests do, through platform/testing/seams.h. No toolkit header here.
#pragma once

#include <functional>
#include <string>

namespace vcl_detail {

struct FileDialogRequest {
  bool save;
  std::string title, initial_dir, file_name, filter, default_ext;
};

struct Hooks {
  // Replaces the modal message box; receives the text that would be shown.
  std::function<void(const std::string& title, const std::string& text)> message_box;
  // Replaces the file dialog: return true with a chosen path, or false for a cancel. What it
  // returns is checked as the dialog's own answer would be (an open dialog's file must exist).
  std::function<bool(const FileDialogRequest& request, std::string& chosen)> file_dialog;
  // Replaces /proc/self/exe.
  std::function<std::string()> exe_name;
};

Hooks& hooks();

}  // namespace vcl_detail
