# Sourced by perf/timed_code.sh and scripts/check_loop_placement.sh: the timed functions of
# bench/timed_tests.def as objdump -C names them, one a line, and each as an extended regular
# expression of the whole name ('*' in a name stands for any text).
timed_function_names() { grep -o '"[^"]*"' "$(dirname "${BASH_SOURCE[0]}")/../bench/timed_tests.def" | tr -d '"'; }
timed_function_patterns() { timed_function_names | sed -e 's/[][()<>.+?^$|{}\\]/\\&/g' -e 's/\*/.*/g'; }
