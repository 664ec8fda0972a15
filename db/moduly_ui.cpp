#include "db/moduly_ui.h"

#include "db/moduly.h"
#include "platform/vcl.h"

void nacti_modul(int n, const std::string& path)
{
    if (!load_slot(n, path))
        ShowMessage("Chyba: Nelze otevřít modul " + path);
}
