// The seven texts that describe a computer, in the order a module file keeps them: where the
// record holds each, its name on the command line and in reports, how many characters the
// window's box takes, and whether saving a module needs it (with the window's message when
// it is empty). The window, the module file, the command line and the reports all walk it.
#pragma once
#include <cstddef>

#include "db/modul.h"
#include "platform/translation.h"

struct ModuleText {
  char (modul::*field)[80];
  const char* key;    // command line option without "--", and the CSV and JSON key
  const char* label;  // English row name of the text report
  const char* what;   // English name in the command line's messages
  int limit;          // characters the window's box takes
  bool required;
  const char* missing;  // the window's message when a required text is empty, else nullptr; shown through tr()
};

constexpr int kModuleTextCount = 7;

inline constexpr ModuleText kModuleTexts[kModuleTextCount] = {
    {&modul::prezdivka, "nickname", "nickname", "nickname", 20, true, N_("Vyplňte prosím svojí přezdívku.")},
    {&modul::jmeno, "name", "name", "name", 50, false, nullptr},
    {&modul::email, "email", "e-mail", "e-mail address", 50, false, nullptr},
    {&modul::procesor, "cpu", "processor", "processor", 40, true, N_("Vyplňte prosím kolonku procesor.")},
    {&modul::gfxkarta, "gpu", "graphics card", "graphics card", 40, true, N_("Vyplňte prosím kolonku grafická karta.")},
    {&modul::pamet, "memory", "memory", "memory size", 20, true, N_("Vyplňte prosím kolonku operační paměť.")},
    {&modul::system, "os", "system", "operating system", 75, true, N_("Vyplňte prosím kolonku operační systém.")},
};
