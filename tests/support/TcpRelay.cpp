/*
 * Forwards TCP connections from a loopback port to a target loopback port on a background thread.
 * Listen binds a socket (port 0 picks a free one), stores the port actually bound in FPort and
 * starts Run. Run polls the stop pipe, the listener and both ends of every link, copying bytes to
 * the other end. Cut wakes Run through the pipe, joins it and closes the listener. Resume binds
 * FPort again.
 */
#include "TcpRelay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <vector>

namespace pdvconf::test {

namespace {
sockaddr_in Loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}
}  // namespace

TTcpRelay::TTcpRelay(int targetPort) : FTargetPort(targetPort) {
  if (pipe(FStop) != 0) throw std::runtime_error("relay: no pipe");
  Listen(0);
}

TTcpRelay::~TTcpRelay() {
  Cut();
  for (int fd : {FStop[0], FStop[1]}) close(fd);
}

void TTcpRelay::Listen(int port) {
  FListen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int reuse = 1;
  // SO_REUSEADDR lets Resume bind the same port again while recently closed connections may still
  // hold it.
  setsockopt(FListen, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
  sockaddr_in address = Loopback(port);
  if (bind(FListen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(FListen, 4) != 0)
    throw std::runtime_error("relay: cannot listen");
  socklen_t length = sizeof address;
  getsockname(FListen, reinterpret_cast<sockaddr*>(&address), &length);
  FPort = ntohs(address.sin_port);
  FThread = std::thread([this] { Run(); });
}

void TTcpRelay::Cut() {
  if (!FThread.joinable()) return;
  const char stop = 1;
  (void)!write(FStop[1], &stop, 1);
  FThread.join();
  close(FListen);
  FListen = -1;
}

void TTcpRelay::Resume() {
  if (!FThread.joinable()) Listen(FPort);
}

void TTcpRelay::Run() {
  std::vector<std::pair<int, int>> links;  // client, server
  for (;;) {
    // The set is rebuilt each round. Slots 0 and 1 are the stop pipe and the listener; link i has
    // its client at 2+2i and its server at 3+2i.
    std::vector<pollfd> fds = {{FStop[0], POLLIN, 0}, {FListen, POLLIN, 0}};
    for (auto [client, server] : links) {
      fds.push_back({client, POLLIN, 0});
      fds.push_back({server, POLLIN, 0});
    }
    if (poll(fds.data(), fds.size(), -1) < 0) continue;
    if (fds[0].revents) {
      char stop;
      (void)!read(FStop[0], &stop, 1);
      break;
    }
    const std::size_t polled = links.size();  // a link accepted below was not in this poll
    if (fds[1].revents & POLLIN) {
      const int client = accept4(FListen, nullptr, nullptr, SOCK_CLOEXEC);
      const int server = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_in target = Loopback(FTargetPort);
      // If the target refuses the connection, both sockets are closed at once and the client sees
      // its connection end.
      if (connect(server, reinterpret_cast<sockaddr*>(&target), sizeof target) == 0) {
        links.emplace_back(client, server);
      } else {
        close(client);
        close(server);
      }
    }
    for (std::size_t i = 0; i < polled; ++i) {
      for (int side = 0; side < 2; ++side) {
        const pollfd& fd = fds[2 + 2 * i + side];
        // A hung-up or failed end is read too. Only a positive byte count is forwarded to the
        // opposite socket.
        if (!(fd.revents & (POLLIN | POLLHUP | POLLERR))) continue;
        char buffer[65536];
        const ssize_t n = read(fd.fd, buffer, sizeof buffer);
        const int peer = side == 0 ? links[i].second : links[i].first;
        if (n > 0) (void)!write(peer, buffer, static_cast<std::size_t>(n));
      }
    }
  }
  for (auto [client, server] : links) {
    shutdown(client, SHUT_RDWR);
    close(client);
    close(server);
  }
}

}  // namespace pdvconf::test
