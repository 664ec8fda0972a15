set(CLI_SOURCES cli/cli.cpp cli/args.cpp cli/run_command.cpp cli/run_request.cpp cli/report_command.cpp cli/history_command.cpp cli/run_history.cpp cli/module_source.cpp
    cli/model.cpp cli/reporter.cpp cli/text_reporter.cpp cli/csv_reporter.cpp cli/json_reporter.cpp
    cli/html_reporter.cpp cli/format.cpp cli/interrupt.cpp)
