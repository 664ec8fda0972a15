// How the windows meet the desktop: the class and names a window manager reads (platform/forms.cpp).
#include "tests/gui/gui_support.h"  // GoogleTest before the X headers and their macros

#include <string>

#include "app/autor.h"
#include "bench/Zorvan_test_okno.h"

using gui::GuiTest;

TEST_F(GuiTest, WindowsCarryTheDesktopClassAndLegacyNamesThatAreNotRawUtf8) {
  // The caption has letters outside Latin-1 (ř), so WM_NAME cannot simply be STRING.
  const std::string caption = std::string("Zorvan Benchmark - ") + jmeno_autora;
  auto test_window = std::make_unique<TForm2>();
  test_window->Show();
  inspect::Settle();
  struct Case {
    const char* name;
    TForm* window;
    std::string caption;
  };
  for (const Case& c : {Case{"main window", form.get(), caption}, Case{"test window", test_window.get(), "Zorvan Test"},
                        Case{"renamed main window", form.get(), "Příliš žluťoučký kůň"}}) {
    SCOPED_TRACE(c.name);
    if (c.caption != inspect::WindowTitle(c.window)) c.window->SetCaption(c.caption);
    const inspect::WindowNames names = inspect::WindowManagerNames(c.window);
    EXPECT_EQ("zorvan", names.res_name);
    EXPECT_EQ("Zorvan", names.res_class);
    EXPECT_EQ(c.caption, names.net_wm_name);
    EXPECT_EQ(c.caption, names.net_wm_icon_name);
    // Decoded by its own type each reads as the caption: not UTF-8 bytes labelled as Latin-1.
    for (const auto& [type, text] :
         {std::pair{names.wm_name_type, names.wm_name}, std::pair{names.wm_icon_name_type, names.wm_icon_name}}) {
      EXPECT_TRUE(type == "STRING" || type == "COMPOUND_TEXT") << type;
      EXPECT_EQ(c.caption, text);
    }
  }
  test_window.reset();
  inspect::Settle();
}
