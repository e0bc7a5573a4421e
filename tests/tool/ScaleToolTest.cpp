// The scale subcommands of pdvconf-tool against a simulated scale on a
// pseudo-terminal: output, exit codes, the order of the settings, and the
// simulator as a separate process.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "scale/Balanca.h"
#include "scale/simulator/ScaleSimulator.h"
#include "serial/device/Device.h"
#include "support/OrdinaryUser.h"
#include "tool/ScaleToolCommands.h"
#include "tool/ScaleToolOptions.h"
#include "tool/ScaleToolOutput.h"
#include "tool/ToolCommand.h"

// Declared here because posix_spawn takes the environment explicitly, and the children get this
// process's own.
extern char** environ;

using namespace pdvconf;
using namespace pdvconf::tool;

namespace {

// The exit code and both captured streams of one run, so a test can compare them whole.
struct TRun {
  int Code;
  std::string Out, Err;
};

TRun RunTool(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int code = tool::RunTool(args, out, err);
  return {code, out.str(), err.str()};
}

/// Runs with LC_ALL set to Name for the environment and the process alike,
/// to show that neither moves a weight.
class TLocaleScope {
 public:
  // Saves whether LC_ALL was set, its text, and the process locale, so the destructor restores
  // exactly that and unsets the variable when it was absent.
  explicit TLocaleScope(const char* name) {
    const char* old = std::getenv("LC_ALL");
    FHadEnv = old != nullptr;
    if (old) FOldEnv = old;
    // The string setlocale returns may be overwritten by a later setlocale call, so it is copied
    // at once.
    FOldLocale = std::setlocale(LC_ALL, nullptr);
    ::setenv("LC_ALL", name, 1);
    // The variable is set even when the locale is missing; Applied tells the test whether
    // setlocale accepted the name.
    FApplied = std::setlocale(LC_ALL, name) != nullptr;
  }
  ~TLocaleScope() {
    if (FHadEnv)
      ::setenv("LC_ALL", FOldEnv.c_str(), 1);
    else
      ::unsetenv("LC_ALL");
    std::setlocale(LC_ALL, FOldLocale.c_str());
  }
  bool Applied() const { return FApplied; }

 private:
  bool FHadEnv = false, FApplied = false;
  std::string FOldEnv, FOldLocale;
};

}  // namespace

// The expected reply shows each byte followed by a space, with control bytes written as # and
// their number.
TEST(LerPeso, PrintsTheReadingForAPersonUnderABrazilianLocale) {
  TLocaleScope locale("pt_BR.UTF-8");
  // Skips rather than fails where the locale is absent, since otherwise the run would happen under
  // the old locale.
  if (!locale.Applied()) GTEST_SKIP() << "pt_BR.UTF-8 is not installed";
  TScaleSimulator scale(TScaleSimulator::ForProtocol(balToledo, 1234.5, ssStable));
  const auto run = RunTool({"ler-peso", "--modelo", "toledo", "--porta", scale.SerialPort()});
  EXPECT_EQ(run.Code, 0) << run.Err;
  EXPECT_EQ(run.Out,
            "Modelo:   Toledo\n"
            "Peso:     1.234,500 kg\n"
            "Resposta: #2 1 2 3 4 , 5 0 0 #3 \n"
            "Status:   Leitura OK !\n");
}

// Every case exits with 0 and one JSON line, even an unstable, silent or overweight scale: the
// result is carried in peso and status.
TEST(LerPeso, PrintsOneJsonLineWhateverTheResult) {
  // Names given as DIGITRON or magna still select the model, and the JSON gives its display name.
  struct TCase {
    TBalancaModelo Modelo;
    const char* Nome;
    TSimulatedState Estado;
    std::string Expected;
  } cases[] = {
      {balToledo2180, "Toledo2180", ssStable,
       R"({"modelo": "Toledo 2180", "peso": 12.5, "resposta": "P #96 0 0 0 1 2 5 ", "status": "Leitura OK !"})"},
      {balDigitron, "DIGITRON", ssUnstable,
       R"({"modelo": "Digitron", "peso": -1, "resposta": "#2 I I I I I I #13 ", "status": "Peso Instavel! Tente Nova Leitura"})"},
      {balMagna, "magna", ssSilent,
       R"({"modelo": "Magna", "peso": -9, "resposta": "P e s o   N #227 o   L i d o   ", "status": ""})"},
      {balUrano, "Urano", ssOverweight,
       R"({"modelo": "Urano", "peso": 0, "resposta": "P E S O   L :   S S S S S   k g ", "status": "TimeOut! Coloque o produto sobre a Balança!"})"},
  };
  for (const auto& c : cases) {
    // Each simulator is built with 12.5 kg; only the stable case reports that weight.
    TScaleSimulator scale(TScaleSimulator::ForProtocol(c.Modelo, 12.5, c.Estado));
    const auto run = RunTool(
        {"ler-peso", "--modelo", c.Nome, "--porta", scale.SerialPort(), "--timeout", "300", "--json"});
    EXPECT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(run.Out, c.Expected + "\n") << c.Nome;
  }
}

// Errors raised by the scale component exit with 1 and reach the error stream after the subcommand
// prefix, leaving standard output empty.
TEST(LerPeso, ComponentFailuresExitWithOneAndTheirMessage) {
  TScaleSimulator scale(TScaleSimulator::ForProtocol(balToledo, 1, ssStable));
  // Nenhuma is an accepted model without a weight reader, so the message is the component's own.
  auto run = RunTool({"ler-peso", "--modelo", "Nenhuma", "--porta", scale.SerialPort()});
  EXPECT_EQ(run.Code, 1);
  EXPECT_EQ(run.Out, "");
  EXPECT_EQ(run.Err, "pdvconf-tool ler-peso: Função LePeso não implementada em: Não Definida\n");

  // A line that does not exist: the device it names, and where to look for the lines.
  run = RunTool({"ler-peso", "--modelo", "Toledo", "--porta", "/dev/pts/999999"});
  // A missing device gives the system error, then a line naming the path and one pointing to
  // portas.
  EXPECT_EQ(run.Code, 1);
  EXPECT_EQ(run.Err,
            "pdvconf-tool ler-peso: Communication error 2: No such file or directory\n"
            "/dev/pts/999999 não existe nesta máquina.\n"
            "Use \"pdvconf-tool portas\" para ver as linhas seriais desta máquina.\n");
  // The expected text maps com9 to /dev/ttyS8, so this part only holds where that device is
  // absent.
  if (::access("/dev/ttyS8", F_OK) == 0) GTEST_SKIP() << "this machine has /dev/ttyS8";
  run = RunTool({"ler-peso", "--modelo", "Toledo", "--porta", "com9"});
  EXPECT_EQ(run.Code, 1);
  EXPECT_NE(
      run.Err.find("\nA porta com9 é /dev/ttyS8, que não existe nesta máquina.\nUse \"pdvconf-tool portas\""),
      std::string::npos)
      << run.Err;
}

// A line the user may not open keeps the port's own text, and then says what
// is missing: membership of the group dialout when the line belongs to it,
// else a permission that only the machine's administrator can give.
TEST(LerPeso, ALineTheUserMayNotOpenNamesTheGroupDialoutOnlyWhenItIsTheLinesGroup) {
  // chown to owner 0 needs privileges; the tool itself runs through AsOrdinaryUser so that the
  // mode applies to it.
  const group* dialout = ::getgrnam("dialout");
  if (!dialout) GTEST_SKIP() << "no group dialout on this machine";
  TScaleSimulator scale(TScaleSimulator::ForProtocol(balToledo, 1, ssStable));
  const std::string& port = scale.SerialPort();
  const auto readAsOrdinaryUser = [&] {
    return test::AsOrdinaryUser([&] {
      return RunTool({"ler-peso", "--modelo", "Toledo", "--porta", port}).Err;
    });
  };
  // Group dialout with mode 0660: only group members may open the line, so the message names the
  // group.
  ASSERT_EQ(::chown(port.c_str(), 0, dialout->gr_gid), 0);
  ASSERT_EQ(::chmod(port.c_str(), 0660), 0);
  EXPECT_EQ(readAsOrdinaryUser(),
            "pdvconf-tool ler-peso: Communication error 13: Permission denied\n"
            "Para usar a porta serial, o usuário precisa fazer parte do grupo dialout.\n");

  // Group 0 with mode 0600: dialout gives no access, so the message sends the user to the
  // administrator.
  ASSERT_EQ(::chown(port.c_str(), 0, 0), 0);
  ASSERT_EQ(::chmod(port.c_str(), 0600), 0);
  EXPECT_EQ(readAsOrdinaryUser(),
            "pdvconf-tool ler-peso: Communication error 13: Permission denied\n"
            "Sem permissão de leitura e escrita em " +
                port +
                ", e o grupo dialout não dá acesso a esta linha: peça a permissão a quem administra a "
                "máquina.\n");
}

// The baud is set to 19200 before applying, so the checks show it replaced: by 4800 when --baud is
// given, by 9600 when no line option is.
TEST(ScaleToolOptions, TheLineSettingsComeAfterTheModel) {
  const auto options =
      ParseScaleToolOptions({"--modelo=Filizola", "--porta", "/dev/ttyUSB0", "--baud", "4800", "--data-bits",
                             "7", "--paridade", "EVEN", "--stop-bits", "s1,5", "--handshake", "XON/XOFF"},
                            {});
  TBalanca balanca;
  balanca.Device().SetBaud(19200);
  ApplyScaleToolOptions(options, balanca);
  EXPECT_EQ(balanca.Modelo(), balFilizola);
  EXPECT_EQ(balanca.Device().Baud(), 4800);
  EXPECT_EQ(balanca.Device().Data(), 7);
  EXPECT_EQ(balanca.Device().Parity(), pEven);
  EXPECT_EQ(balanca.Device().Stop(), s1eMeio);
  EXPECT_EQ(balanca.Device().HandShake(), hsXON_XOFF);
  EXPECT_EQ(balanca.Porta(), "/dev/ttyUSB0");

  // Nothing given: the device's own defaults.
  TBalanca padrao;
  padrao.Device().SetBaud(19200);
  // COM2 is kept as written in Porta.
  ApplyScaleToolOptions(ParseScaleToolOptions({"--modelo", "Magna", "--porta", "COM2"}, {}), padrao);
  EXPECT_EQ(padrao.Device().Baud(), 9600);
  EXPECT_EQ(padrao.Porta(), "COM2");
}

// Portuguese first, the panel's English accepted, the stop bits as people write them.
TEST(ScaleToolOptions, TheLineValuesInEitherLanguage) {
  // Builds a valid command line plus one option, so each call tests the reading of that value
  // alone.
  const auto parse = [](const std::string& option, const std::string& value) {
    return ParseScaleToolOptions({"--modelo", "Toledo", "--porta", "COM1", option, value}, {});
  };
  // Parities are accepted with or without accents and in upper, lower or mixed case.
  const std::pair<const char*, TSerialParity> parities[] = {
      {"nenhuma", pNone}, {"ímpar", pOdd},    {"IMPAR", pOdd},    {"par", pEven},
      {"marca", pMark},   {"espaço", pSpace}, {"espaco", pSpace}, {"None", pNone},
      {"odd", pOdd},      {"EVEN", pEven},    {"mark", pMark},    {"space", pSpace}};
  for (const auto& [text, parity] : parities) EXPECT_EQ(parse("--paridade", text).Parity, parity) << text;
  // The half stop bit takes a comma or a dot, with an optional s prefix in either case.
  const std::pair<const char*, TSerialStop> stops[] = {{"1", s1},         {"1,5", s1eMeio}, {"1.5", s1eMeio},
                                                       {"2", s2},         {"s1", s1},       {"S1,5", s1eMeio},
                                                       {"s1.5", s1eMeio}, {"s2", s2}};
  for (const auto& [text, stop] : stops) EXPECT_EQ(parse("--stop-bits", text).StopBits, stop) << text;
  const std::pair<const char*, THandShake> handShakes[] = {{"nenhum", hsNenhum},
                                                           {"none", hsNenhum},
                                                           {"xon/xoff", hsXON_XOFF},
                                                           {"RTS/CTS", hsRTS_CTS},
                                                           {"dtr/dsr", hsDTR_DSR}};
  for (const auto& [text, handShake] : handShakes)
    EXPECT_EQ(parse("--handshake", text).HandShake, handShake) << text;
  EXPECT_EQ(parse("--baud", "115200").Baud, 115200);
  EXPECT_EQ(parse("--data-bits", "5").DataBits, 5);
  // --timeout is refused unless the second argument enables it, as ler-peso's help listing it
  // shows.
  EXPECT_THROW(parse("--timeout", "60000"), EScaleUsage) << "ler-peso's option only";
  EXPECT_EQ(
      ParseScaleToolOptions({"--modelo", "Toledo", "--porta", "COM1", "--timeout=60000"}, {.Timeout = true})
          .Timeout,
      60000);
}

// FormatWeight prints three decimals and groups after rounding: 999.9996 carries to 1.000,000.
TEST(ScaleToolOutput, RegionalSeparators) {
  const auto brasil = TRegionalSettings::Brazilian();
  EXPECT_EQ(FormatWeight(1.25, brasil), "1,250");
  EXPECT_EQ(FormatWeight(1234567.8915, brasil), "1.234.567,892");
  EXPECT_EQ(FormatWeight(-0.5, brasil), "-0,500");
  EXPECT_EQ(FormatWeight(0, brasil), "0,000");
  EXPECT_EQ(FormatWeight(999.9996, brasil), "1.000,000");
  // Swapping the separators in a copy shows that both come from the settings passed.
  auto ingles = brasil;
  ingles.DecimalSeparator = '.';
  ingles.ThousandSeparator = ',';
  EXPECT_EQ(FormatWeight(1234.5, ingles), "1,234.500");
}

// The reply function answers nothing; a thread writes a frame every 30 ms while MonitorCommand
// ticks every 50 ms for two readings.
TEST(Monitorar, PrintsEachReadingAContinuousScaleSends) {
  // Applied is not checked: the expected 1,250 is the same whichever locale is in effect.
  TLocaleScope locale("de_DE.UTF-8");
  TScaleSimulator scale([](char) { return std::string(); });  // never asked
  std::atomic<bool> sending{true};
  std::thread sender([&] {
    while (sending) {
      // Split into two literals so the hex escape ends before the digits that follow.
      scale.Transmit(
          "\x02"
          "01250\x03");
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
  });
  std::ostringstream out, err;
  std::atomic<bool> stop{false};
  const int code = MonitorCommand(
      {"--modelo", "Toledo", "--porta", scale.SerialPort(), "--intervalo", "50", "--leituras", "2"}, out, err,
      stop);
  sending = false;
  sender.join();
  EXPECT_EQ(code, 0) << err.str();
  // Each tick reads what has gathered since the last one: one frame or more.
  std::istringstream lines(out.str());
  std::string line;
  int count = 0;
  // Each line must start with the weight and one frame and end with the status; more frames may
  // sit between them.
  for (; std::getline(lines, line); ++count) {
    EXPECT_EQ(line.rfind("1,250 kg  #2 0 1 2 5 0 #3 ", 0), 0u) << line;
    // 14 is the length of two spaces followed by Leitura OK !.
    EXPECT_EQ(line.substr(line.size() - 14), "  Leitura OK !") << line;
  }
  EXPECT_EQ(count, 2);
  // Monitoring sends no request to the scale.
  EXPECT_EQ(scale.Received(), "");
}

// MonitorCommand returns 0 when the stop flag is raised, 2 on a usage error, and 1 when the driver
// fails to read.
TEST(Monitorar, EndsOnTheStopFlagAndRefusesWhatCannotMonitor) {
  TScaleSimulator scale([](char) { return std::string(); });
  std::ostringstream out, err;
  std::atomic<bool> stop{false};
  // With no bytes from the scale before the flag rises after 150 ms, nothing is printed.
  std::thread stopper([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    stop = true;
  });
  EXPECT_EQ(MonitorCommand({"--modelo", "Toledo", "--porta", scale.SerialPort()}, out, err, stop), 0);
  stopper.join();
  EXPECT_EQ(out.str(), "");

  std::atomic<bool> never{false};
  EXPECT_EQ(MonitorCommand({"--modelo", "Toledo", "--porta", scale.SerialPort(), "--intervalo", "0"}, out,
                           err, never),
            2);
  // Monitoring reads for a fixed time: a --timeout would be ignored, so it is refused.
  std::ostringstream usage;
  EXPECT_EQ(MonitorCommand({"--modelo", "Toledo", "--porta", scale.SerialPort(), "--timeout", "300"}, out,
                           usage, never),
            2);
  EXPECT_NE(usage.str().find("opção desconhecida: --timeout"), std::string::npos) << usage.str();
  // The refusal must not list --timeout among monitorar's options, while ler-peso's help does.
  EXPECT_EQ(usage.str().find("  --timeout"), std::string::npos) << usage.str();
  EXPECT_NE(RunTool({"ler-peso", "--help"}).Out.find("  --timeout MS"), std::string::npos);
  // The base driver cannot read: the first tick with bytes waiting fails.
  std::atomic<bool> sending{true};
  // Bytes keep arriving, so a tick finds data waiting and calls the read that Nenhuma lacks.
  std::thread sender([&] {
    while (sending) {
      scale.Transmit("x");
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
  std::ostringstream err2;
  EXPECT_EQ(MonitorCommand({"--modelo", "Nenhuma", "--porta", scale.SerialPort()}, out, err2, never), 1);
  sending = false;
  sender.join();
  // The waiting line is written before the first read, so it appears even though the run then
  // fails.
  EXPECT_EQ(err2.str(), "pdvconf-tool monitorar: aguardando a balança em " + scale.SerialPort() +
                            " (Ctrl+C termina)\n"
                            "pdvconf-tool monitorar: Procedure LeSerial não implementada em: Não Definida\n");
}

// The simulator is a program of its own; the tool's simular-balanca starts it
// from the tool's folder. Either way the reader gets its answers, and SIGTERM
// ends it with 0.
TEST(SimularBalanca, AnswersTheReaderFromItsOwnProcessAndEndsOnSigterm) {
  // The simulator binary started directly and through simular-balanca must behave the same; the
  // weight is written with a comma.
  const std::vector<std::vector<const char*>> starts{
      {PDVCONF_SIMULATOR_PATH, "--modelo", "LucasTec", "--peso", "3,75", nullptr},
      {PDVCONF_TOOL_PATH, "simular-balanca", "--modelo", "LucasTec", "--peso", "3,75", nullptr}};
  for (const auto& argv : starts) {
    // The child reports its pseudo-terminal path on the first line of its output, which goes into
    // this pipe.
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, argv[0], &actions, nullptr, const_cast<char**>(argv.data()), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    // Reads one byte at a time up to the first newline; closing the write end first lets read
    // return 0 if the child exits early.
    std::string path;
    char c;
    while (::read(pipeFds[0], &c, 1) == 1 && c != '\n') path += c;
    ::close(pipeFds[0]);
    ASSERT_EQ(path.rfind("/dev/pts/", 0), 0u) << argv[1] << ": " << path;

    const auto run = RunTool({"ler-peso", "--modelo", "LucasTec", "--porta", path, "--json"});
    EXPECT_EQ(run.Code, 0) << run.Err;
    // 3,75 on the command line reads back as 3.75 in the JSON.
    EXPECT_NE(run.Out.find("\"peso\": 3.75,"), std::string::npos) << run.Out;

    ::kill(child, SIGTERM);
    // SIGTERM must end the simulator through a normal exit with status 0.
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status)) << argv[1];
    EXPECT_EQ(WEXITSTATUS(status), 0) << argv[1];
  }
}

// A tool installed without the demo package says what to install.
TEST(SimularBalanca, WithoutTheSimulatorTheToolNamesItsPackage) {
  // The tool is copied alone into a new mkdtemp folder, and its error stream is written to a file
  // there.
  char folder[] = "/tmp/pdvconf-tool-XXXXXX";
  ASSERT_NE(::mkdtemp(folder), nullptr);
  const std::string tool = std::string(folder) + "/pdvconf-tool";
  const std::string command = "cp " PDVCONF_TOOL_PATH " " + tool + " && " + tool +
                              " simular-balanca --modelo Toledo 2>" + folder + "/err";
  const int status = std::system(command.c_str());
  std::ifstream in(std::string(folder) + "/err");
  const std::string err((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::system(("rm -rf " + std::string(folder)).c_str());
  // system returns a wait status; the shell's exit code is that of its last command, the tool.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  EXPECT_NE(err.find("não está instalado; ele vem no pacote pdvconf-demo"), std::string::npos) << err;
}

/// pdvconf-tool simular-balanca in a process of its own, as a technician
/// starts it: the path it prints, and its end on SIGTERM.
class TSimulatorProcess {
 public:
  // The tool path and subcommand are prepended to args. If the pipe fails there is no child and
  // the path stays empty; if spawning fails, FChild is 0.
  explicit TSimulatorProcess(std::vector<std::string> args) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    args.insert(args.begin(), {PDVCONF_TOOL_PATH, "simular-balanca"});
    std::vector<char*> argv;
    // argv points into args, which stays alive until the spawn.
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    if (posix_spawn(&FChild, PDVCONF_TOOL_PATH, &actions, nullptr, argv.data(), environ) != 0) FChild = 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    // Blocks until the child writes its first line or closes its output.
    char c;
    while (::read(pipeFds[0], &c, 1) == 1 && c != '\n') FPath += c;
    ::close(pipeFds[0]);
  }
  // Stops only a started child; Stop clears FChild, so a later destruction does nothing.
  ~TSimulatorProcess() {
    if (FChild > 0) Stop();
  }
  const std::string& Path() const { return FPath; }
  /// SIGTERM, then the exit status as waitpid gives it.
  int Stop() {
    ::kill(FChild, SIGTERM);
    int status = -1;
    ::waitpid(FChild, &status, 0);
    FChild = 0;
    return status;
  }

 private:
  pid_t FChild = 0;
  std::string FPath;
};

// The README's try-it for monitorar: a continuous scale simulated, followed
// without a request, and the wait said once on the error stream.
TEST(SimularBalanca, AContinuousScaleIsFollowedByMonitorar) {
  // Frames every 40 ms, read by ticks every 100 ms for three readings.
  TSimulatorProcess simulator({"--modelo", "Toledo", "--peso", "2,5", "--continuo", "--intervalo", "40"});
  ASSERT_EQ(simulator.Path().rfind("/dev/pts/", 0), 0u) << simulator.Path();
  std::ostringstream out, err;
  std::atomic<bool> stop{false};
  const int code = MonitorCommand(
      {"--modelo", "Toledo", "--porta", simulator.Path(), "--intervalo", "100", "--leituras", "3"}, out, err,
      stop);
  EXPECT_EQ(code, 0) << err.str();
  // On success the error stream holds the wait message once and nothing else.
  EXPECT_EQ(err.str(),
            "pdvconf-tool monitorar: aguardando a balança em " + simulator.Path() + " (Ctrl+C termina)\n");
  std::istringstream lines(out.str());
  std::string line;
  int count = 0;
  // Each line need only contain 500 kg followed by the frame somewhere.
  for (; std::getline(lines, line); ++count)
    EXPECT_NE(line.find("500 kg  #2 0 2 5 0 0 #3 "), std::string::npos) << line;
  EXPECT_EQ(count, 3);
}

// Nobody reading: the frames are lost as on a real line, and the simulator
// still ends at once instead of blocking on a full terminal queue.
TEST(SimularBalanca, AContinuousScaleNobodyReadsLosesItsFrames) {
  // The frame a stable 1 kg Toledo scale sends, used both to feed the simulator and to size the
  // bounds.
  const std::string frame = TScaleSimulator::Reply(balToledo, 1, ssStable);
  std::string waiting;
  {
    // The second argument has the simulator send the frame every millisecond with nobody reading.
    TScaleSimulator scale([](char) { return std::string(); }, {frame, std::chrono::milliseconds(1)});
    std::this_thread::sleep_for(std::chrono::milliseconds(600));  // far more than the queue holds
    // Non-blocking, so the loop drains what is queued and ends when read stops returning bytes.
    const int fd = ::open(scale.SerialPort().c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY);
    ASSERT_GE(fd, 0);
    char buffer[8192];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
      waiting.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
  }
  // The upper bound shows that frames sent while nobody read were dropped rather than all kept.
  EXPECT_GE(waiting.size(), frame.size());
  EXPECT_LE(waiting.size(), 1024 + 2 * frame.size());
}

// stop starts raised, so a case that got past parsing would end at once; each must still return 2.
TEST(SimularBalanca, UsageErrors) {
  std::atomic<bool> stop{true};
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{},
                                             {"--modelo", "Nenhuma"},
                                             {"--modelo", "Toledo", "--peso", "-1"},
                                             {"--modelo", "Toledo", "--mudo", "--instavel"},
                                             {"--modelo", "Toledo", "--peso"},
                                             {"--velocidade"}}) {
    std::ostringstream out, err;
    EXPECT_EQ(SimulateScaleCommand(args, out, err, stop), 2) << (args.empty() ? "" : args.back());
  }
}
