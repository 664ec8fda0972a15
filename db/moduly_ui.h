// The result table's side that speaks to the user.
#pragma once

#include <string>

// Loads a module file into slot n (1 to 6); shows its own message when the file cannot be opened.
void nacti_modul(int n, const std::string& path);
