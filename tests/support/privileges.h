// Root reads and writes whatever the permission bits say, so a test of what a refused read or
// write does runs only as an ordinary user: the test command runs those as nobody (their names
// contain "Unprivileged"), and under root they are skipped.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

inline bool running_as_root() { return geteuid() == 0; }

#define SKIP_UNLESS_UNPRIVILEGED() \
  if (running_as_root()) GTEST_SKIP() << "needs an unprivileged user; the test command runs it as nobody"

#define SKIP_UNLESS_ROOT() \
  if (!running_as_root()) GTEST_SKIP() << "needs root to act as two users; the test command runs it as root"
