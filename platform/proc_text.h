// Reads the small text files of /proc, /sys and the cgroup file system without ever blocking
// and without taking in more than a known amount: what is not a regular file (a FIFO, a
// device bound over it) or is longer than the limit is unreadable.
#pragma once
#include <cstddef>
#include <optional>
#include <string>

// A file of a few numbers or lines: schedstat, stat of a thread, status, comm, cpu.stat, cgroup.
constexpr size_t kSmallProcText = 64 * 1024;
// /proc/stat: 8192 processors of about 140 bytes per "cpuN" line and the "intr" line's ~75,000
// counters stay below 2 MiB; twice that leaves room.
constexpr size_t kProcStatText = 4 * 1024 * 1024;
// /proc/self/mountinfo: a container host with 10,000 mounts of 150 bytes each is 1.5 MiB.
constexpr size_t kMountInfoText = 4 * 1024 * 1024;

// The whole file, or nothing when it cannot be opened, is no regular file, cannot be read at
// once or holds more than `limit` bytes.
std::optional<std::string> read_proc_text(const std::string& path, size_t limit = kSmallProcText);
