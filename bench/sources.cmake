set(BENCH_CORE_SOURCES bench/cpu_testy.cpp bench/interference.cpp bench/runner.cpp bench/run_status.cpp)
# The test window and the machine a run works on; they need the window library.
set(BENCH_UI_SOURCES bench/Zorvan_test_okno.cpp bench/test_window_bench.cpp)
