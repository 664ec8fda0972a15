// The X server is the process holding the other end of the display connection, whoever
// listened: a /proc tree of a Wayland session, and a real connection held by another process.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/socket_peer.h"
#include "tests/support/temp_folder.h"

namespace {

class SocketPeer : public TempFolderTest {
 protected:
  // A process with its name, its parent and, unless `fds` is nothing, open files that are
  // these sockets.
  void process(int pid, const std::string& name, std::optional<std::vector<uint64_t>> fds, int parent = 1) {
    const std::string p = path("proc/" + std::to_string(pid));
    std::filesystem::create_directories(p);
    std::ofstream(p + "/comm") << name << "\n";
    std::ofstream(p + "/stat") << pid << " (" << name << ") S " << parent << " " << pid << " 0 0 -1\n";
    if (!fds) return;
    std::filesystem::create_directories(p + "/fd");
    std::filesystem::create_symlink("/dev/null", p + "/fd/0");
    int fd = 3;
    for (uint64_t inode : *fds)
      std::filesystem::create_symlink("socket:[" + std::to_string(inode) + "]", p + "/fd/" + std::to_string(fd++));
  }
};

// weston listened (SO_PEERCRED names it) and handed the socket to Xwayland, which accepted our
// connection; a root-owned Xorg's open files cannot be listed; xkbcomp inherited Xvfb's socket.
TEST_F(SocketPeer, TheHolderOfThePeerSocketNotTheListener) {
  process(10, "weston", std::vector<uint64_t>{100});
  process(20, "Xwayland", std::vector<uint64_t>{100, 222}, 10);
  process(30, "Xorg", std::nullopt);
  process(40, "Xvfb", std::vector<uint64_t>{333});
  process(41, "xkbcomp", std::vector<uint64_t>{333});
  process(50, "sway", std::nullopt);
  const struct {
    const char* name;
    std::optional<uint64_t> peer;
    std::optional<int> listener, server;
  } cases[] = {
      {"Xwayland accepted what weston listened for", 222, 10, 20},
      {"the listener holds it too", 222, 20, 20},
      {"no listener known", 222, std::nullopt, 20},
      {"two holders: the X server of them", 333, std::nullopt, 40},
      {"the listener holds it: no search further", 333, 40, 40},
      {"nobody visible holds it, the listener lacks it", 999, 10, std::nullopt},
      {"nobody visible holds it, the listener is an X server that cannot be searched", 999, 30, 30},
      {"a compositor that cannot be searched is never taken", 999, 50, std::nullopt},
      {"no sock_diag: an X server listener", std::nullopt, 20, 20},
      {"no sock_diag: a compositor listener", std::nullopt, 10, std::nullopt},
      {"no sock_diag and no listener", std::nullopt, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(x_server_process(path("proc"), c.peer, c.listener), c.server);
  }
  EXPECT_EQ(process_name(path("proc"), 20), "Xwayland");
  EXPECT_EQ(process_name(path("proc"), 77), "");
}

// The compositor that listened for Xwayland and started it composes what Xwayland draws; a
// listener that did not start the server, or the server itself, is no compositor.
TEST_F(SocketPeer, TheCompositorIsTheListenerThatStartedTheServer) {
  process(10, "weston", std::nullopt);
  process(20, "Xwayland", std::nullopt, 10);
  process(40, "Xvfb", std::nullopt);
  process(60, "a (b) c", std::nullopt, 40);  // a name with spaces and parentheses
  EXPECT_EQ(compositor_of(path("proc"), 20, 10), 10);
  EXPECT_EQ(compositor_of(path("proc"), 40, 10), std::nullopt) << "weston did not start Xvfb";
  EXPECT_EQ(compositor_of(path("proc"), 40, 40), std::nullopt) << "Xvfb listened itself";
  EXPECT_EQ(compositor_of(path("proc"), 20, std::nullopt), std::nullopt);
  EXPECT_EQ(compositor_of(path("proc"), std::nullopt, 10), std::nullopt);
  EXPECT_EQ(parent_process(path("proc"), 60), 40);
  EXPECT_EQ(parent_process(path("proc"), 77), std::nullopt);
}

// A socket pair made here and handed to a child: SO_PEERCRED still names this process, which
// made both ends, but the kernel's peer inode leads to the child that holds the other end.
TEST(SocketPeerReal, TheKernelNamesThePeerAndProcFindsItsHolder) {
  int pair[2], go[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
  ASSERT_EQ(pipe(go), 0);
  const std::optional<uint64_t> ours = socket_inode(pair[0]), theirs = socket_inode(pair[1]);
  ASSERT_TRUE(ours && theirs);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pair[0]);
    close(go[1]);
    char c;
    (void)!read(go[0], &c, 1);  // until the parent has looked
    _exit(0);
  }
  close(pair[1]);
  close(go[0]);
  EXPECT_EQ(unix_peer_inode(*ours), theirs);
  EXPECT_EQ(processes_holding("/proc", *theirs, getpid()), std::vector<int>{child});
  const DisplayServer found = display_server_of_connection(pair[0]);
  EXPECT_EQ(found.x_server, child);
  EXPECT_EQ(found.compositor, std::nullopt) << "this process listened and started the child, but it is the client";
  close(go[1]);
  close(pair[0]);
  int status = 0;
  EXPECT_EQ(waitpid(child, &status, 0), child);
  int fd[2];
  ASSERT_EQ(pipe(fd), 0);
  EXPECT_FALSE(socket_inode(fd[0])) << "a pipe is no socket";
  close(fd[0]);
  close(fd[1]);
}

}  // namespace
