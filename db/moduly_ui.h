// Module and settings operations that the main window's handlers share.
#pragma once

#include <string>

class TForm1;

// Loads a module file into slot n (1 to 6); shows its own message when the file cannot be opened.
void nacti_modul(int n, const std::string& path);

// Fills the group "Informace o modulu" from slot n (1 to 6).
void zobraz_modul(TForm1* form, int n);
