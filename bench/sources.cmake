set(BENCH_CORE_SOURCES bench/cpu_testy.cpp bench/interference.cpp bench/interference_figure.cpp bench/runner.cpp bench/outcome.cpp bench/summary.cpp
                       bench/run_status.cpp bench/cpu_scaling.cpp bench/steadiness.cpp bench/progress.cpp)
# The test window and the machine a run works on, which need the window library, and the timed
# tests compiled in one place (bench/timed_tests.h).
set(BENCH_UI_SOURCES bench/Zorvan_test_okno.cpp bench/window_bench.cpp bench/timed_tests.cpp)

# The timed code: every function starts on a 64-byte boundary, so where each of its loops lies
# within a 64-byte block is decided by this code alone and never by the link; every loop head
# starts on one too, so a loop of up to 64 bytes lies within one block. The threshold lets the
# loop that reads the clock around an inner loop be aligned as well, not only the inner one.
# scripts/check_loop_placement.sh checks the result in the built program. Hardening that Debian's
# build flags turn on would change every timed function (a stack protector's canary and moved
# registers; with newer flags an endbr64 at each entry, which moves the loops): the timed code is
# the same in every build without them (docs/performance.md, "Debian's build flags").
set(TIMED_CODE_FLAGS -falign-functions=64 -falign-loops=64 -falign-jumps=64 --param=align-threshold=65536
                     -fno-stack-protector -fcf-protection=none)
set_source_files_properties(bench/cpu_testy.cpp bench/timed_tests.cpp PROPERTIES COMPILE_OPTIONS "${TIMED_CODE_FLAGS}")
