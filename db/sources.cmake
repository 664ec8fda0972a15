set(DB_CORE_SOURCES db/modul.cpp db/moduly.cpp db/cp1250.cpp db/text_reader.cpp db/module_file.cpp db/settings_file.cpp
    db/safe_save.cpp db/settings_place.cpp db/catalogue_place.cpp db/database_view.cpp db/utf8_text.cpp
    db/machine.cpp db/pci_ids.cpp db/json_text.cpp db/history.cpp)
# nacti_modul shows its own message box.
set(DB_UI_SOURCES db/moduly_ui.cpp)
