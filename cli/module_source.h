// Where `zorvan report` gets a module: a file, a FIFO or a pipe, or standard input; why one
// could not be read; and whether what was read has the shape of a module at all.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "db/moduly.h"

namespace cli {

// More than any module needs: 17 lines of at most 78 characters.
constexpr size_t kMaxModuleBytes = 64 * 1024;

// Reads at most kMaxModuleBytes + 1 bytes of the file at `path`, or of `stdin_fd` for "-".
// A FIFO, or a pipe named through /dev/fd, that gives no byte for `quiet_limit_ms` is given
// up, so a FIFO that no program writes does not hold the report forever; standard input is
// read to its end as any filter reads it. Returns the reason when nothing could be read:
// the system's text for the error, what the path names instead of a file, or that it was empty.
std::optional<std::string> read_module_bytes(const std::string& path, int stdin_fd, int quiet_limit_ms,
                                             std::string& bytes);

// The first line where the bytes leave a module's shape ("line 8: ... is not a decimal
// number"), or nothing when they have it: 17 lines, seven texts of at most 78 characters
// (a longer one moves the later lines into the wrong fields), a nickname, and ten decimal
// numbers of 32 bits. Blank lines after the seventeenth are allowed. Bytes past
// kMaxModuleBytes (read_module_bytes gives one more) say that the file was cut: no module is
// that long, and what is shown of it is still what the window shows, whose reader stops after
// seventeen lines of at most 80 bytes.
std::optional<std::string> shape_problem(std::string_view bytes);

// The record the window's reader makes of these bytes, with both scores.
modul module_from_bytes(const std::string& bytes);

}  // namespace cli
