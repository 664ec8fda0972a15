// The program's entry point: the application object, the main window, the
// hidden test window, and the message loop.
#include <stdexcept>

#include "app/Zorvan.h"
#include "app/zorvan_icon.xpm"
#include "bench/Zorvan_test_okno.h"

int main() {
  try {
    Application->Initialize();
    Application->Title = "Zorvan Benchmark";
    Application->SetIcon(zorvan_icon_xpm);
    Application->CreateForm(Form1);
    Application->CreateForm(Form2);
    Application->Run();
  } catch (const std::exception& e) {
    Application->ShowException(e);
  } catch (...) {
    Application->ShowException(std::runtime_error(""));
  }
  return 0;
}
