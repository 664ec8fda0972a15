// The two settings the window names its makers by; where modules are sent is the module
// file's (db/module_file.h).
#pragma once

#include "platform/translation.h"

// Shown in the window caption and on the tab "O programu", through tr().
inline constexpr const char* jmeno_autora = N_("vývojáři projektu Zorvan");
// The program's web page; the .example domain is reserved and belongs to no one,
// so no user is sent to somebody else's site.
inline constexpr const char* adresa_stranky = "https://zorvan.example/";