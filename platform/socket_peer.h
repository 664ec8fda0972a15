// The process at the other end of a local socket connection: the peer socket's inode from
// sock_diag, then the process whose open files hold it. No toolkit here; /proc comes from a
// root so that tests can lay out processes of their own.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The inode of the socket open as `fd`; nothing when it is no socket.
std::optional<uint64_t> socket_inode(int fd);

// The inode of the socket connected to the local (AF_UNIX) socket `inode`, from the kernel's
// sock_diag; nothing when the kernel cannot tell (no unix_diag, or not connected).
std::optional<uint64_t> unix_peer_inode(uint64_t inode);

// The processes under `proc_root` (a /proc) one of whose open files is socket `inode`;
// `likely` is tried first and, when it holds the socket, is the only one returned.
std::vector<int> processes_holding(const std::string& proc_root, uint64_t inode, std::optional<int> likely);

// What /proc/PID/comm says, without its line end; empty when it cannot be read.
std::string process_name(const std::string& proc_root, int pid);

// Xorg, Xvfb, Xwayland and the other X servers by the names they run under.
bool is_x_server_name(const std::string& name);

// The X server of a connection whose peer socket is `peer_inode` (nothing when sock_diag could
// not tell) and whose SO_PEERCRED process, the one that listened, is `listener`. The process
// that holds the peer socket is the server; SO_PEERCRED's process stands in only when no
// visible process holds it, its own open files cannot show it lacks the socket, and its name
// is an X server's: a compositor that listens for Xwayland is never measured in its place.
std::optional<int> x_server_process(const std::string& proc_root, std::optional<uint64_t> peer_inode,
                                    std::optional<int> listener);

// The process that started `pid`; nothing when /proc cannot tell.
std::optional<int> parent_process(const std::string& proc_root, int pid);

// A Wayland compositor that shows an X server's windows: the process that listened on the X
// socket (`listener`) when it is not the server itself but the one that started it, as
// weston, sway, mutter and kwin start Xwayland. It composes every frame the server draws.
std::optional<int> compositor_of(const std::string& proc_root, std::optional<int> x_server,
                                 std::optional<int> listener);

// The local processes that draw for a client of the connected socket `fd`, asking the kernel.
struct DisplayServer {
  std::optional<int> x_server;
  std::optional<int> compositor;
};
DisplayServer display_server_of_connection(int fd, const std::string& proc_root = "/proc");
