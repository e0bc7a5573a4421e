// The scale test window beside plain Qt programs doing the same work:
//  - raw mode, one character from the far end of a pseudo-terminal to the
//    memo updated (through the event-driven port and the Qt dispatcher),
//    against QSerialPort's readyRead appending to a QPlainTextEdit;
//  - raw mode, 1 MiB and 256 KiB streamed: throughput and processor time per
//    byte, against the same QSerialPort program;
//  - component mode, one reading of a simulated scale, against the scale
//    component read directly as the command-line reader does.
// Prints figures and ratios; asserts nothing.

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QSerialPort>

#include <pty.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "data/DataModule.h"
#include "scale/Balanca.h"
#include "scale/simulator/ScaleSimulator.h"
#include "support/MessageRecorder.h"
#include "support/TestDatabase.h"
#include "ui/scaletest/ChecaBalanca.h"

using namespace pdvconf;

namespace {

// Adds user and system processor time for the whole process in milliseconds, so the sender thread
// in Stream is counted too; seconds are scaled by 1e3 and microseconds divided by 1e3.
double CpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// Sorts its own copy and returns the upper middle value for an even count (of 200 values it
// returns the 101st smallest); it needs at least one value.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// A pseudo-terminal pair: receivers open the slave by Path as if it were a serial port, and the
// benchmark writes at Master to play the far end.
struct TPty {
  int Master = -1, Slave = -1;
  std::string Path;
  TPty() {
    char name[256] = {};
    openpty(&Master, &Slave, name, nullptr, nullptr);
    termios mode{};
    tcgetattr(Slave, &mode);
    // Raw mode on the slave so every byte reaches the reader at once and unchanged, with no line
    // buffering or echo.
    cfmakeraw(&mode);
    tcsetattr(Slave, TCSANOW, &mode);
    Path = name;
  }
  ~TPty() {
    close(Master);
    close(Slave);
  }
  // Writes until every byte is out; when a write takes nothing, as when the terminal's buffer is
  // full, it waits 100 µs and tries again, so a slow reader only slows the sender.
  void Send(const std::string& bytes) const {
    std::size_t at = 0;
    while (at < bytes.size()) {
      const ssize_t n = write(Master, bytes.data() + at, bytes.size() - at);
      if (n > 0)
        at += static_cast<std::size_t>(n);
      else
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
  }
};

// Runs the event loop until Done; a receiver that stops receiving ends the run.
void LoopUntil(const std::function<bool()>& done, const std::function<std::size_t()>& count = {}) {
  QElapsedTimer clock;
  clock.start();
  // The 20 s limit counts from the call, not from the last byte; on expiry it prints count() when
  // given, or 0, and ends the process with status 1.
  while (!done()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (clock.elapsed() > 20000) {
      std::fprintf(stderr, "nothing more arrived in 20 s (%zu bytes)\n", count ? count() : 0);
      std::exit(1);
    }
  }
}

// What the reference does with what arrives: QPlainTextEdit's own append
// (a paragraph per chunk, so its layout never grows with the text).
void Append(QPlainTextEdit& memo, const QByteArray& bytes) {
  // fromLatin1 maps each byte to one character, so the reference holds as many characters as
  // bytes.
  memo.appendPlainText(QString::fromLatin1(bytes));
}

// A receiver under test: opens on a line, reports how many bytes it holds.
struct TReceiver {
  // Open must run before Received; Close destroys what Open made, so the next pseudo-terminal
  // starts fresh.
  std::function<void(const std::string&)> Open;
  std::function<std::size_t()> Received;
  std::function<void()> Close;
};

// The first 20 of rounds + 20 single characters are warm-up and dropped; each timed round runs
// from the write until the receiver's count grows.
double CharacterLatencyUs(TReceiver& r, int rounds) {
  TPty pty;
  r.Open(pty.Path);
  std::vector<double> us;
  for (int i = 0; i < rounds + 20; ++i) {
    const std::size_t before = r.Received();
    QElapsedTimer clock;
    clock.start();
    pty.Send("x");
    LoopUntil([&] { return r.Received() > before; });
    // Nanoseconds divided by 1e3 give microseconds.
    if (i >= 20) us.push_back(clock.nsecsElapsed() / 1e3);
  }
  r.Close();
  return Median(us);
}

struct TStream {
  double MiBPerS, CpuNsPerByte;
};

// A sender thread writes 4096-byte blocks while this thread runs the event loop until total bytes
// arrived; 256 KiB is 64 blocks, 1 MiB is 256.
TStream Stream(TReceiver& receiver, std::size_t total) {
  TPty pty;
  receiver.Open(pty.Path);
  const double cpu0 = CpuMs();
  QElapsedTimer clock;
  clock.start();
  std::thread sender([&] {
    const std::string block(4096, 'a');
    for (std::size_t sent = 0; sent < total; sent += block.size()) pty.Send(block);
  });
  LoopUntil([&] { return receiver.Received() >= total; }, [&] { return receiver.Received(); });
  // Taken before the join, so the time ends when the last byte is received.
  const double ms = clock.nsecsElapsed() / 1e6;
  sender.join();
  const double cpu = CpuMs() - cpu0;
  receiver.Close();
  // For example 1 MiB in 500 ms gives 1 / 0.5 = 2 MiB/s, and 250 ms of processor time over 1048576
  // bytes gives about 238 ns per byte.
  return {total / 1048576.0 / (ms / 1e3), cpu * 1e6 / total};
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  test::TTestDatabase db(
      "INSERT INTO PARAMETROS_DIV2 (ORDEM, VALOR) VALUES ('2.99', '20');"
      "INSERT INTO PARAMETROS_DIV2 (ORDEM, VALOR) VALUES ('1.04', '3');"
      "INSERT INTO PARAMETROS_DIV2 (ORDEM, VALOR) VALUES ('1.045', '2');"
      "INSERT INTO PARAMETROS_DIV2 (ORDEM, VALOR) VALUES ('1.12', '2000');");
  TMessageRecorder messages;
  TDados dados(messages);
  // The alias is set before any window is made, so every window built on dados opens this test
  // database.
  dados.Database1.SetAliasName(db.Alias());

  // Held by pointer so Close can destroy the window between runs.
  std::unique_ptr<Tcheca_balanca> window;
  TReceiver ours{[&](const std::string& port) {
                   TScalePanelSettings panel;
                   panel.ModelIndex = 7;
                   panel.Port = port;
                   panel.BaudIndex = 6;
                   panel.DataBitsText = '8';
                   panel.ParityIndex = 0;
                   panel.StopBitsIndex = 0;
                   window = std::make_unique<Tcheca_balanca>(panel, dados, messages);
                   window->show();
                 },
                 [&] { return window->RawText().size(); }, [&] { window.reset(); }};

  std::unique_ptr<QSerialPort> port;
  std::unique_ptr<QPlainTextEdit> memo;
  std::size_t referenceBytes = 0;
  // Each Open starts a new memo and port and sets the byte count back to zero; a failed open is
  // only printed, and the run then ends through LoopUntil's 20 s limit.
  TReceiver reference{[&](const std::string& portName) {
                        memo = std::make_unique<QPlainTextEdit>();
                        memo->setReadOnly(true);
                        memo->show();
                        referenceBytes = 0;
                        port = std::make_unique<QSerialPort>(QString::fromStdString(portName));
                        port->setBaudRate(9600);
                        if (!port->open(QIODevice::ReadOnly))
                          std::fprintf(stderr, "QSerialPort: %s\n", qPrintable(port->errorString()));
                        // Each readyRead takes everything buffered, counts it and appends it as
                        // one paragraph.
                        QObject::connect(port.get(), &QSerialPort::readyRead, [&] {
                          const QByteArray bytes = port->readAll();
                          referenceBytes += static_cast<std::size_t>(bytes.size());
                          Append(*memo, bytes);
                        });
                      },
                      [&] { return referenceBytes; },
                      [&] {
                        // The port goes first, and its connection with it, so no readyRead can
                        // reach a memo already destroyed.
                        port.reset();
                        memo.reset();
                      }};

  const double oursUs = CharacterLatencyUs(ours, 200);
  const double refUs = CharacterLatencyUs(reference, 200);
  // Unbuffered, so each figure appears as soon as it is printed.
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  std::printf("raw, one character to the memo: window %.1f us, QSerialPort %.1f us, ratio %.2f (limit 1.5)\n",
              oursUs, refUs, oursUs / refUs);

  // 256 KiB (256 << 10 = 262144 bytes), then 1 MiB (1 << 20 = 1048576 bytes), each side in turn.
  for (const std::size_t total : {std::size_t{256} << 10, std::size_t{1} << 20}) {
    const TStream o = Stream(ours, total);
    const TStream r = Stream(reference, total);
    std::printf(
        "raw, %zu KiB streamed: window %.2f MiB/s %.0f ns cpu/byte, QSerialPort %.2f MiB/s %.0f ns "
        "cpu/byte, throughput ratio %.2f (at least 0.5)\n",
        total >> 10, o.MiBPerS, o.CpuNsPerByte, r.MiBPerS, r.CpuNsPerByte, o.MiBPerS / r.MiBPerS);
  }

  // Component mode: the window's reading against the component read directly.
  TScaleSimulator scale(TScaleSimulator::ForProtocol(balToledo, 1.25, ssStable));
  std::vector<double> direct, viaWindow;
  {
    // Its block ends the direct reader's life before the window is made on the same simulated
    // port.
    TBalanca balanca;
    balanca.SetModelo(balToledo);
    balanca.SetPorta(scale.SerialPort());
    balanca.Ativar();
    // Eleven readings each side; the medians are compared.
    for (int i = 0; i < 11; ++i) {
      QElapsedTimer clock;
      clock.start();
      balanca.LePeso(2000);
      direct.push_back(clock.nsecsElapsed() / 1e6);
    }
  }
  {
    TScalePanelSettings panel;
    panel.ModelIndex = balToledo;
    panel.Port = scale.SerialPort();
    panel.BaudIndex = 6;
    panel.BaudText = "9600";
    panel.DataBitsText = '8';
    panel.ParityIndex = panel.StopBitsIndex = panel.HandshakeIndex = 0;
    Tcheca_balanca checa(panel, dados, messages);
    checa.show();
    // Events from showing the window are handled before any reading is timed.
    QCoreApplication::processEvents();
    for (int i = 0; i < 11; ++i) {
      QElapsedTimer clock;
      clock.start();
      checa.SpeedButton1Click();
      // Events the click leaves behind are handled inside the timed span.
      QCoreApplication::processEvents();
      viaWindow.push_back(clock.nsecsElapsed() / 1e6);
    }
  }
  std::printf(
      "component, one reading: window %.2f ms, command-line reader %.2f ms, difference %.2f ms (limit 5)\n",
      Median(viaWindow), Median(direct), Median(viaWindow) - Median(direct));
  // Only the first recorded message is printed.
  if (!messages.Messages.empty()) std::printf("messages: %s\n", messages.Messages.front().Text.c_str());
  return 0;
}
