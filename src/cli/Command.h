#pragma once
// rzk-cli verbs. Each verb group lives in its own file and registers its verbs with a static
// CommandRegistration, so main() never needs to know them:
//
//   static const rzk::cli::CommandRegistration kPorts{
//       {"ports", "ports [--port SPEC]", "list the parallel ports that answer", &RunPorts,
//        {{"--port", "SPEC", "the port to test: sim, direct or /dev/parportN (default: sim)"}},
//        "ports --port /dev/parport0"}};
//
// A verb gets the arguments after its name and returns the exit code: 0 done, 1 the work failed
// (message on stderr), 2 misuse (throw UsageError, main prints the usage of the verb).
//
// The option table is the verb's --help: every option a verb takes is declared there, with its unit and
// default. The command line is checked against the table before the verb runs (an option it does not
// declare is a usage error), and TakeOption and TakeFlag refuse, in every build, a name the running verb's
// table lacks; so an option cannot be taken without being documented.
#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace rzk::cli {

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Option {
  std::string name;   // "--time-sleep", "-o"
  std::string value;  // what follows it ("N", "FILE.ini"); empty for a flag
  std::string text;   // what it does, in what unit, and what holds without it
};

struct Command {
  std::string name;     // "image info": one or two words
  std::string usage;    // "image info IN.bmp"; further forms on lines of their own
  std::string summary;  // one sentence for --help
  std::function<int(std::vector<std::string>& args)> run;
  std::vector<Option> options = {};
  std::string example = {};  // one command line, without "rzk-cli "
};

struct CommandRegistration {
  explicit CommandRegistration(Command command);
};

const std::vector<Command>& AllCommands();

// Options that several verbs take, in one wording. `without`: what holds when the option is not given.
Option PortOption();                                 // --port SPEC
Option TimeSleepOption(const std::string& without);  // --time-sleep N

// Runs `command` on `args`: UsageError for an option that its table does not declare, else its exit code
// (or what it throws). The option helpers below hold to the table while it runs. Main thread only.
int RunCommand(const Command& command, std::vector<std::string>& args);

// The summary with the window's captions it names, in quotes or in brackets ("По вертикали",
// (Автокалибровка по КВ)), as the window shows them in the language in use; the rest is English.
std::string ShownText(const std::string& text);
// A verb's --help: its usage, summary, options and example, in lines of less than 80 columns.
void PrintCommandHelp(std::ostream& out, const Command& command);
// A verb's line in the list of verbs: its usage, and its summary below it.
void PrintCommandLine(std::ostream& out, const Command& command);
// Only the option lines of that help, as the manual page lists them under each verb.
void PrintCommandOptions(std::ostream& out, const Command& command);

// Argument helpers. Options may stand anywhere among the arguments. Each one removes what it took.
// TakeOption("--port") gives the value after it (UsageError when the value is missing);
// TakeFlag("--burn") tells whether it was there. While a verb runs, each throws std::logic_error for a name
// that the verb's table does not declare (or declares as the other kind).
std::optional<std::string> TakeOption(std::vector<std::string>& args, const std::string& name);
bool TakeFlag(std::vector<std::string>& args, const std::string& name);
// The next positional argument; UsageError "<what> is missing" when there is none.
std::string TakePositional(std::vector<std::string>& args, const std::string& what);
// UsageError when anything is left over.
void ExpectNoMore(const std::vector<std::string>& args);

// The parts of `text` between the `separator`s ("a,,b" gives "a", "", "b"); one part when there is none.
std::vector<std::string> Split(const std::string& text, char separator);

// Decimals on the command line are taken with '.' and with ',' alike, whatever the machine's custom; the
// text given back has this machine's separator, as the edits and the files take it. A text that is no number
// comes back as it is, for the verb to refuse in its own words.
std::string DecimalArgument(const std::string& text);
// `count` decimals, "A;B;C" with either separator, or "A,B,C" with '.' in the decimals (a single number may
// use ','). UsageError naming `option` when the count is wrong or one is no number.
std::vector<std::string> DecimalList(const std::string& option, const std::string& text, std::size_t count);

}  // namespace rzk::cli
