#pragma once
// rzk-cli verbs. Each verb group lives in its own file and registers its verbs with a static
// CommandRegistration, so main() never needs to know them:
//
//   static const rzk::cli::CommandRegistration kPorts{
//       {"ports", "ports [--port SPEC]", "list the parallel ports that answer", &RunPorts}};
//
// A verb gets the arguments after its name and returns the exit code: 0 done, 1 the work failed
// (message on stderr), 2 misuse (throw UsageError, main prints the usage of the verb).
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace rzk::cli {

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Command {
  std::string name;     // "image info": one or two words
  std::string usage;    // "image info IN.bmp"
  std::string summary;  // one line for --help
  std::function<int(std::vector<std::string>& args)> run;
};

struct CommandRegistration {
  explicit CommandRegistration(Command command);
};

const std::vector<Command>& AllCommands();

// Argument helpers. Options may stand anywhere among the arguments. Each one removes what it took.
// TakeOption("--port") gives the value after it (UsageError when the value is missing);
// TakeFlag("--burn") tells whether it was there.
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
