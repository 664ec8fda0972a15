set(BENCH_CORE_SOURCES bench/cpu_testy.cpp)
set(BENCH_UI_SOURCES bench/Zorvan_test_okno.cpp bench/test_run.cpp bench/command_line_bench.cpp)
