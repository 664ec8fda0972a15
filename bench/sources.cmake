set(BENCH_CORE_SOURCES bench/cpu_testy.cpp bench/interference.cpp bench/runner.cpp bench/run_status.cpp)
set(BENCH_UI_SOURCES bench/Zorvan_test_okno.cpp bench/test_run.cpp bench/test_window_bench.cpp)
