// rzk-cli: the RZK pipeline without a window, for scripts and for machines without a display.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <iostream>
#include <optional>
#include <streambuf>
#include <string>
#include <vector>

#include "base/Error.h"
#include "base/Interruption.h"
#include "base/Messages.h"
#include "base/NumberText.h"
#include "base/SystemError.h"
#include "cli/Command.h"
#include "form/RootRights.h"
#include "lptio/PortBackendFactory.h"

namespace {

using rzk::cli::AllCommands;
using rzk::cli::Command;

void PrintHelp(std::ostream& out) {
  out << "Usage: rzk-cli VERB [ARGS...]\n"
         "RZK mosaic machine controller, headless.\n\n"
         "Verbs:\n";
  for (const Command& command : AllCommands()) rzk::cli::PrintCommandLine(out, command);
  out << "\n'rzk-cli VERB --help' gives the options of a verb, their units and defaults,\n"
         "and an example.\n"
         "\nOptions:\n"
         "  --help        this text\n"
         "  --help-all    this text and the options of every verb\n"
         "  --version     the program version\n"
         "  --lang ru|en  before the verb: the language of the messages (by default the\n"
         "                locale's: English under an English locale such as en_GB.UTF-8,\n"
         "                Russian otherwise)\n"
         "  --user NAME   started as root (sudo): the user to work as once the port's\n"
         "                registers and real time are taken (by default the one sudo\n"
         "                names, SUDO_UID); the files written are that user's\n"
         "\nNumbers: a decimal on the command line may be written 2.5 or 2,5; a list of\n"
         "decimals is A;B;C (or A,B,C with points). Files are written with this machine's\n"
         "decimal separator (the one of LC_NUMERIC: ',' under ru_RU.UTF-8 or de_DE.UTF-8,\n"
         "'.' under C); a profile or project written with the other separator is read as\n"
         "well, and a value that is no number either way is refused with the file, the\n"
         "key or element and the attribute named. Reports separate their items by \"; \".\n"
         "\nSIGINT or SIGTERM stops a verb: a file being written is left as it was (its\n"
         "temporary file removed), one line says what was stopped and what was kept, and\n"
         "the exit code is 130 or 143.\n";
}

// The longest verb name that the arguments begin with ("image info" before "image").
const Command* FindCommand(const std::vector<std::string>& args, std::size_t& words) {
  const Command* found = nullptr;
  words = 0;
  for (const Command& command : AllCommands()) {
    std::size_t n = 0;
    std::string name;
    for (; n < args.size(); ++n) {
      name += (n ? " " : "") + args[n];
      if (name == command.name) break;
      if (command.name.rfind(name + " ", 0) != 0) {
        n = args.size();
        break;
      }
    }
    if (n < args.size() && n + 1 > words) {
      found = &command;
      words = n + 1;
    }
  }
  return found;
}

// The verb named by the arguments, run; its exit code. `program` becomes the name its messages start with.
int RunArguments(std::vector<std::string>& args, std::string& program) {
  if (args.empty()) {
    PrintHelp(std::cerr);
    return 2;
  }
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    PrintHelp(std::cout);
    return 0;
  }
  // The manual page: the help, then each verb's options under a heading of its own.
  if (args[0] == "--help-all") {
    PrintHelp(std::cout);
    for (const Command& command : AllCommands()) {
      if (command.options.empty()) continue;
      std::cout << "\nOptions of " << command.name << ":\n";
      rzk::cli::PrintCommandOptions(std::cout, command);
    }
    return 0;
  }
  if (args[0] == "--version") {
    std::cout << "rzk-cli " << RZK_VERSION << "\n";
    return 0;
  }
  std::size_t words = 0;
  const Command* command = FindCommand(args, words);
  if (!command) {
    // "image --help": the verbs of the group, as the main help lists them.
    std::vector<const Command*> group;
    for (const Command& c : AllCommands())
      if (c.name.rfind(args[0] + " ", 0) == 0) group.push_back(&c);
    const bool asks_help = args.size() > 1 && (args[1] == "--help" || args[1] == "-h");
    if (!group.empty() && (args.size() == 1 || asks_help)) {
      std::ostream& out = asks_help ? std::cout : std::cerr;
      out << "Verbs of rzk-cli " << args[0] << ":\n";
      for (const Command* c : group) rzk::cli::PrintCommandLine(out, *c);
      return asks_help ? 0 : 2;
    }
    if (args[0].rfind("-", 0) == 0)
      std::cerr << "rzk-cli: unknown option '" << args[0] << "'. Try 'rzk-cli --help'.\n";
    else
      std::cerr << "rzk-cli: unknown verb '" << args[0] << "'. Try 'rzk-cli --help'.\n";
    return 2;
  }
  args.erase(args.begin(), args.begin() + static_cast<std::ptrdiff_t>(words));
  program = "rzk-cli " + command->name;
  rzk::SetInterruptedProgram(program);
  // --help anywhere among the verb's arguments, as "rzk-cli run wall.rzk --help" is typed; -h first only.
  if (std::find(args.begin(), args.end(), "--help") != args.end() || (!args.empty() && args[0] == "-h")) {
    rzk::cli::PrintCommandHelp(std::cout, *command);
    return 0;
  }
  const auto misused = [command](const std::exception& e) {
    std::cerr << "rzk-cli " << command->name << ": " << e.what() << "\nUsage: rzk-cli " << command->usage << "\n";
    return 2;
  };
  try {
    return rzk::cli::RunCommand(*command, args);
  } catch (const rzk::cli::UsageError& e) {
    return misused(e);
  } catch (const rzk::PortSpecError& e) {
    return misused(e);  // a --port value that names no port is a slip of the command line, as any other
  } catch (const std::exception& e) {
    std::cerr << "rzk-cli " << command->name << ": " << e.what() << "\n";
    return 1;
  }
}

// Standard output written straight to file descriptor 1, keeping the first failure. After a failure the rest
// of the report is dropped: the work goes on to its end and writes its files, and the failure is told once.
class ReportBuffer : public std::streambuf {
 public:
  ReportBuffer() { setp(buffer_, buffer_ + sizeof buffer_); }
  ~ReportBuffer() override { sync(); }
  int Failure() const { return failure_; }

 protected:
  int overflow(int c) override {
    if (sync() != 0) return traits_type::eof();
    if (c != traits_type::eof()) sputc(static_cast<char>(c));
    return traits_type::not_eof(c);
  }
  int sync() override {
    const char* next = pbase();
    while (failure_ == 0 && next < pptr()) {
      const ssize_t n = ::write(STDOUT_FILENO, next, static_cast<std::size_t>(pptr() - next));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) failure_ = n < 0 ? errno : EIO;
      if (n > 0) next += n;
    }
    setp(buffer_, buffer_ + sizeof buffer_);
    return failure_ == 0 ? 0 : -1;
  }

 private:
  char buffer_[8192];
  int failure_ = 0;
};

// A report that did not reach its reader (a full disk, a reader gone) fails the command, however well the
// work went: a script must not take a missing report for an empty one.
int ReportReached(ReportBuffer& report, const std::string& program, int code) {
  std::cout.flush();
  if (report.Failure() == 0) return code;
  std::cerr << rzk::Tr("%1: отчёт не выведен: %2", {program, rzk::SystemErrorText(report.Failure())}) << "\n";
  return code ? code : 1;
}

// "--lang ru|en" before the verb, else the locale, chooses the language of the messages. A missing English
// table is told, and the messages stay Russian.
int ChooseLanguage(std::vector<std::string>& args) {
  std::optional<rzk::Language> language = rzk::SystemLanguage();
  const bool spaced = !args.empty() && args[0] == "--lang";
  if (spaced || (!args.empty() && args[0].rfind("--lang=", 0) == 0)) {
    const std::string name = spaced ? (args.size() > 1 ? args[1] : "") : args[0].substr(7);
    language = rzk::LanguageNamed(name);
    if (!language) {
      std::cerr << "rzk-cli: --lang takes ru or en, not '" << name << "'\n";
      return 2;
    }
    args.erase(args.begin(), args.begin() + (spaced && args.size() > 1 ? 2 : 1));
  }
  try {
    rzk::UseLanguage(*language);
  } catch (const std::exception& e) {
    std::cerr << "rzk-cli: " << e.what() << "\n";
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // Started as root: the port and real time taken, then the operator's user, before any thread or file.
  const rzk::PrivilegeOutcome rights = rzk::DropRootRights(args);
  rzk::RemoveUserOption(args);
  // Before any thread: SIGINT and SIGTERM then remove the temporary file of a write in flight.
  rzk::InstallInterruption("rzk-cli");
  rzk::InitDecimalSeparatorFromLocale();
  if (const int code = ChooseLanguage(args)) return code;
  if (rights.failure != rzk::PrivilegeOutcome::Failure::None) {
    std::cerr << "rzk-cli: " << rzk::FailureText(rights) << "\n";
    return 1;
  }
  for (const std::string& line : rzk::RightsLines(rights)) std::cerr << "rzk-cli: " << line << "\n";
  // A reader that goes away (| head) gives a failed write instead of SIGPIPE, so the verb still writes its
  // files; the failure is told at the end.
  std::signal(SIGPIPE, SIG_IGN);
  ReportBuffer report;
  std::streambuf* const standard = std::cout.rdbuf(&report);
  std::string program = "rzk-cli";
  const int code = ReportReached(report, program, RunArguments(args, program));
  std::cout.rdbuf(standard);
  return code;
}
