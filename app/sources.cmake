set(APP_SOURCES app/Zorvan.cpp)
