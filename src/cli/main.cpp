// rzk-cli: the RZK pipeline without a window, for scripts and for machines without a display.
#include <iostream>
#include <string>
#include <vector>

#include "base/Error.h"
#include "base/Interruption.h"
#include "base/NumberText.h"
#include "cli/Command.h"

namespace {

using rzk::cli::AllCommands;
using rzk::cli::Command;

void PrintHelp(std::ostream& out) {
  out << "Usage: rzk-cli VERB [ARGS...]\n"
         "RZK mosaic machine controller, headless.\n\n"
         "Verbs:\n";
  for (const Command& command : AllCommands()) out << "  " << command.usage << "\n      " << command.summary << "\n";
  out << "\n  --help     this text\n  --version  the program version\n";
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

}  // namespace

int main(int argc, char** argv) {
  // First, before any thread: SIGINT and SIGTERM then remove the temporary file of a write in flight.
  rzk::InstallInterruption("rzk-cli");
  rzk::InitDecimalSeparatorFromLocale();
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    PrintHelp(std::cerr);
    return 2;
  }
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    PrintHelp(std::cout);
    return 0;
  }
  if (args[0] == "--version") {
    std::cout << "rzk-cli " << RZK_VERSION << "\n";
    return 0;
  }
  std::size_t words = 0;
  const Command* command = FindCommand(args, words);
  if (!command) {
    std::cerr << "rzk-cli: unknown verb '" << args[0] << "'. Try 'rzk-cli --help'.\n";
    return 2;
  }
  args.erase(args.begin(), args.begin() + static_cast<std::ptrdiff_t>(words));
  rzk::SetInterruptedProgram("rzk-cli " + command->name);
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << "Usage: rzk-cli " << command->usage << "\n" << command->summary << "\n";
    return 0;
  }
  try {
    return command->run(args);
  } catch (const rzk::cli::UsageError& e) {
    std::cerr << "rzk-cli " << command->name << ": " << e.what() << "\nUsage: rzk-cli " << command->usage << "\n";
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "rzk-cli " << command->name << ": " << e.what() << "\n";
    return 1;
  }
}
