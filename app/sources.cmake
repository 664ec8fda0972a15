# TForm1: its layout and every handler, each file binding one part of the window to the logic
# of bench/ and db/.
set(APP_SOURCES app/Zorvan.cpp app/run_handlers.cpp app/module_handlers.cpp app/settings_handlers.cpp
    app/database_handlers.cpp)
