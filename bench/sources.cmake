set(BENCH_CORE_SOURCES bench/cpu_testy.cpp)
set(BENCH_UI_SOURCES)
