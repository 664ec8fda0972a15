set(DB_CORE_SOURCES db/moduly.cpp db/cp1250.cpp db/text_reader.cpp db/module_file.cpp db/settings_file.cpp db/safe_save.cpp db/settings_place.cpp)
set(DB_UI_SOURCES db/module_handlers.cpp db/settings_handlers.cpp db/database_view.cpp)
