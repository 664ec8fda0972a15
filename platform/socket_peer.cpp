/*
 * Finds which process is the X server at the other end of a connection, and which one, if any,
 * started it as a compositor. The descriptor gives a socket inode, the kernel's socket diagnostics
 * give the peer's inode, and the open file links under proc_root show which processes hold that
 * one. The process named by SO_PEERCRED is tried first and serves as a fallback when the search
 * finds no holder. Doubt, such as several equal candidates, yields an empty result rather than a
 * guess.
 */
#include "platform/socket_peer.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <linux/sock_diag.h>
#include <linux/unix_diag.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

std::optional<int> pid_of(const char* name) {
  char* end = nullptr;
  const long pid = std::strtol(name, &end, 10);
  // A directory name such as "12ab" or "self" is refused; the upper bound keeps the cast within
  // int and also catches the LONG_MAX that strtol returns on overflow.
  if (end == name || *end != '\0' || pid <= 0 || pid > 0x3fffffff) return std::nullopt;
  return static_cast<int>(pid);
}

// True or false when the open files of `pid` can be listed, nothing when they cannot.
std::optional<bool> holds(const std::string& proc_root, int pid, const std::string& link) {
  const std::string dir = proc_root + "/" + std::to_string(pid) + "/fd";
  DIR* d = opendir(dir.c_str());
  if (!d) return std::nullopt;
  bool found = false;
  char target[64];
  while (const dirent* e = readdir(d)) {
    if (e->d_name[0] == '.') continue;
    // readlink writes no terminating zero, so length and bytes are compared. A descriptor closed
    // since readdir gives -1 and is passed over.
    const ssize_t n = readlink((dir + "/" + e->d_name).c_str(), target, sizeof target);
    if (n > 0 && static_cast<size_t>(n) == link.size() && link.compare(0, link.size(), target, n) == 0) {
      found = true;
      break;
    }
  }
  closedir(d);
  return found;
}

}  // namespace

std::optional<uint64_t> socket_inode(int fd) {
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISSOCK(st.st_mode)) return std::nullopt;
  // The same number stands in the /proc link, as in socket:[4711] for inode 4711.
  return static_cast<uint64_t>(st.st_ino);
}

std::optional<uint64_t> unix_peer_inode(uint64_t inode) {
  if (inode > UINT32_MAX) return std::nullopt;  // the request carries 32 bits
  const int nl = socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
  if (nl < 0) return std::nullopt;
  // A kernel that never answers must not hold the program.
  timeval limit{1, 0};
  setsockopt(nl, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  struct {
    nlmsghdr header;
    unix_diag_req request;
  } query{};
  query.header.nlmsg_len = sizeof query;
  query.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
  query.header.nlmsg_flags = NLM_F_REQUEST;
  query.header.nlmsg_seq = 1;
  query.request.sdiag_family = AF_UNIX;
  query.request.udiag_states = ~0u;
  query.request.udiag_ino = static_cast<uint32_t>(inode);
  query.request.udiag_show = UDIAG_SHOW_PEER;
  query.request.udiag_cookie[0] = query.request.udiag_cookie[1] = ~0u;  // any socket of that inode
  sockaddr_nl kernel{};
  kernel.nl_family = AF_NETLINK;
  std::optional<uint64_t> peer;
  if (sendto(nl, &query, sizeof query, 0, reinterpret_cast<sockaddr*>(&kernel), sizeof kernel) ==
      static_cast<ssize_t>(sizeof query)) {
    alignas(nlmsghdr) char buf[8192];
    const ssize_t n = recv(nl, buf, sizeof buf, 0);
    int left = static_cast<int>(n);
    // A timeout gives n = -1 and the loop is not entered, leaving the peer empty.
    for (auto* h = reinterpret_cast<nlmsghdr*>(buf); n > 0 && NLMSG_OK(h, left); h = NLMSG_NEXT(h, left)) {
      // An error reply has another type, and a shorter message could not hold the fields read
      // next.
      if (h->nlmsg_type != SOCK_DIAG_BY_FAMILY || h->nlmsg_len < NLMSG_LENGTH(sizeof(unix_diag_msg))) break;
      const auto* msg = static_cast<const unix_diag_msg*>(NLMSG_DATA(h));
      if (msg->udiag_ino != inode) break;
      // What is left after the header and the fixed part is attributes: a 40-byte message less 16
      // + 16 leaves 8, room for one 32-bit peer.
      int attrs = static_cast<int>(h->nlmsg_len - NLMSG_LENGTH(sizeof *msg));
      for (auto* a = reinterpret_cast<rtattr*>(const_cast<unix_diag_msg*>(msg) + 1); RTA_OK(a, attrs);
           a = RTA_NEXT(a, attrs))
        if (a->rta_type == UNIX_DIAG_PEER && RTA_PAYLOAD(a) >= sizeof(uint32_t)) {
          uint32_t v;
          std::memcpy(&v, RTA_DATA(a), sizeof v);
          if (v != 0) peer = v;
        }
      break;
    }
  }
  close(nl);
  return peer;
}

std::vector<int> processes_holding(const std::string& proc_root, uint64_t inode, std::optional<int> likely) {
  const std::string link = "socket:[" + std::to_string(inode) + "]";
  // The likely process ends the search at once when it holds the socket, so other holders are then
  // not listed.
  if (likely && holds(proc_root, *likely, link).value_or(false)) return {*likely};
  std::vector<int> found;
  DIR* d = opendir(proc_root.c_str());
  if (!d) return found;
  while (const dirent* e = readdir(d)) {
    const std::optional<int> pid = pid_of(e->d_name);
    // A process whose files cannot be listed counts as not holding the socket, so the result may
    // be incomplete.
    if (pid && pid != likely && holds(proc_root, *pid, link).value_or(false)) found.push_back(*pid);
  }
  closedir(d);
  std::sort(found.begin(), found.end());
  return found;
}

std::string process_name(const std::string& proc_root, int pid) {
  const std::string path = proc_root + "/" + std::to_string(pid) + "/comm";
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return "";
  // The kernel keeps 15 bytes of a name; a regular file only, so nothing bound over it can block.
  struct stat st;
  char buf[64];
  const ssize_t n = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? read(fd, buf, sizeof buf) : -1;
  close(fd);
  // A full buffer means the text may have been cut off, so it is not taken as a name.
  if (n <= 0 || static_cast<size_t>(n) == sizeof buf) return "";
  std::string name(buf, static_cast<size_t>(n));
  if (name.back() == '\n') name.pop_back();
  return name;
}

bool is_x_server_name(const std::string& name) {
  static const char* const kNames[] = {"X", "Xorg", "Xvfb", "Xwayland", "Xephyr", "Xnest", "Xvnc", "Xtigervnc"};
  return std::any_of(std::begin(kNames), std::end(kNames), [&name](const char* n) { return name == n; });
}

std::optional<int> x_server_process(const std::string& proc_root, std::optional<uint64_t> peer_inode,
                                    std::optional<int> listener) {
  if (peer_inode) {
    const std::vector<int> holders = processes_holding(proc_root, *peer_inode, listener);
    // A single holder is accepted whatever its name; names matter only when several share the
    // socket.
    if (holders.size() == 1) return holders[0];
    // Shared by a child that inherited it: the X server among them, when there is one.
    std::vector<int> servers;
    for (int pid : holders)
      if (is_x_server_name(process_name(proc_root, pid))) servers.push_back(pid);
    if (servers.size() == 1) return servers[0];
    // Holders were found but no single server among them, so the listener is not guessed instead.
    if (!holders.empty()) return std::nullopt;
  }
  // Without a known holder only the listener is left, and it must bear an X server's name.
  if (!listener || !is_x_server_name(process_name(proc_root, *listener))) return std::nullopt;
  // Open files that can be listed have just been searched for the socket in vain.
  if (peer_inode && holds(proc_root, *listener, "socket:[" + std::to_string(*peer_inode) + "]")) return std::nullopt;
  return listener;
}

std::optional<int> parent_process(const std::string& proc_root, int pid) {
  const std::string path = proc_root + "/" + std::to_string(pid) + "/stat";
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st;
  char buf[1024];
  // One byte stays free for the zero that strrchr and sscanf need.
  const ssize_t n = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? read(fd, buf, sizeof buf - 1) : -1;
  close(fd);
  if (n <= 0) return std::nullopt;
  buf[n] = '\0';
  // "PID (NAME) STATE PPID ...": the name may hold spaces and parentheses, so look past the last ')'.
  const char* close_paren = std::strrchr(buf, ')');
  if (!close_paren) return std::nullopt;
  char state = 0;
  int ppid = 0;
  // For "42 (a) b) S 7" this reads S and 7. A parent of 0 counts as none.
  if (std::sscanf(close_paren + 1, " %c %d", &state, &ppid) != 2 || ppid <= 0) return std::nullopt;
  return ppid;
}

std::optional<int> compositor_of(const std::string& proc_root, std::optional<int> x_server,
                                 std::optional<int> listener) {
  if (!x_server || !listener || *x_server == *listener) return std::nullopt;
  // With listener 100 and X server 120, the answer is 100 only if the parent of 120 is 100. An
  // unreadable parent is empty and so differs from the listener.
  if (parent_process(proc_root, *x_server) != listener) return std::nullopt;
  return listener;
}

DisplayServer display_server_of_connection(int fd, const std::string& proc_root) {
  DisplayServer d;
  const std::optional<uint64_t> inode = socket_inode(fd);
  if (!inode) return d;
  ucred cred{};
  socklen_t size = sizeof cred;
  // For a listening Unix socket the kernel reports whoever called listen, which may be a
  // compositor that handed the socket on to the server.
  std::optional<int> listener;
  // A TCP peer, or one in a process namespace this one cannot see, comes back as process 0.
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) == 0 && cred.pid > 0) listener = cred.pid;
  d.x_server = x_server_process(proc_root, unix_peer_inode(*inode), listener);
  d.compositor = compositor_of(proc_root, d.x_server, listener);
  // A program that started its own server is a client, not a compositor.
  if (d.compositor == getpid()) d.compositor.reset();
  return d;
}
