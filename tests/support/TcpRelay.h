#pragma once
// A relay on 127.0.0.1 between a client and the Firebird server, which the
// test can cut as a network failure or a server crash would, and bring back
// as the server coming back.

#include <string>
#include <thread>

namespace pdvconf::test {

class TTcpRelay {
 public:
  /// Listens on a free port of 127.0.0.1 and relays to targetPort there.
  explicit TTcpRelay(int targetPort);
  ~TTcpRelay();
  int Port() const { return FPort; }
  /// Drops every connection at once and stops listening: a new connection
  /// is refused, as by a machine whose server is down.
  void Cut();
  /// Listens again on the same port, as a server back up.
  void Resume();

 private:
  void Listen(int port);
  void Run();
  int FListen = -1;
  int FPort = 0;
  int FTargetPort;
  int FStop[2] = {-1, -1};
  std::thread FThread;
};

}  // namespace pdvconf::test
