set(CLI_SOURCES cli/cli.cpp cli/format.cpp cli/machine.cpp)
