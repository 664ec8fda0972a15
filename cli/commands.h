// The two commands of the command line; argv starts after the command's name.
#pragma once
#include "cli/args.h"
#include "cli/cli.h"

namespace cli {

Exit run_command(int argc, char** argv, Io& io);
Exit report_command(int argc, char** argv, Io& io);
Exit history_command(int argc, char** argv, Io& io);

}  // namespace cli
