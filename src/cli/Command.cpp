/*
 * Keeps the table of verbs, checks a command line against the chosen verb's option table, and
 * prints help from that same table. Verbs enter the registry through CommandRegistration.
 * RunCommand refuses undeclared options before the verb starts; the verb then removes what it
 * understands from the shared argument vector with the Take helpers, and ExpectNoMore refuses
 * whatever is left. Options with values have to be taken before positionals, since TakePositional
 * cannot tell an option's value from a free argument.
 */
#include "cli/Command.h"

#include <algorithm>
#include <string_view>

#include "base/DecimalText.h"
#include "base/Messages.h"
#include "base/NumberText.h"

namespace rzk::cli {
namespace {

// A function-local static is built on first use, so a registration made during static
// initialization finds the vector ready whichever source file is initialized first.
std::vector<Command>& Registry() {
  static std::vector<Command> commands;
  return commands;
}

// The verb running now, whose option table the helpers hold to; none outside RunCommand.
const Command* running = nullptr;

// "-x" and "--name" are options, "-" and "-5" are not.
bool LooksLikeOption(const std::string& arg) {
  return arg.size() > 1 && arg[0] == '-' && !(arg[1] >= '0' && arg[1] <= '9');
}

const Option* Declared(const Command& command, std::string_view name) {
  for (const Option& option : command.options)
    if (option.name == name) return &option;
  return nullptr;
}

// A verb that takes an option its table lacks is a fault of the program, not of the command line.
void CheckDeclared(const std::string& name, bool with_value) {
  // Outside RunCommand there is no table to hold to, so the helpers then work on any vector
  // unchecked.
  if (!running) return;
  const Option* option = Declared(*running, name);
  if (!option || option->value.empty() == with_value)
    throw std::logic_error(name + (with_value ? " (with a value)" : " (a flag)") +
                           " is taken but not declared in the verb's option table: a fault of rzk-cli");
}

constexpr std::size_t kLineWidth = 79;
constexpr std::size_t kOptionTextColumn = 24;

// Columns of UTF-8 text: one per character.
std::size_t Columns(std::string_view text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// `text` after `first`, its further lines indented by `indent` spaces, broken at spaces outside square
// brackets so that an optional part of a usage stays on one line.
void Wrap(std::ostream& out, const std::string& first, const std::string& text, std::size_t indent) {
  // Starts with one empty word so that back() is valid from the first character; a run of spaces
  // adds no further empty words.
  std::vector<std::string> words(1);
  int depth = 0;
  for (char c : text) {
    depth += c == '[' ? 1 : c == ']' ? -1 : 0;
    if (c == ' ' && depth <= 0) {
      if (!words.back().empty()) words.emplace_back();
    } else {
      words.back() += c;
    }
  }
  std::string line = first;
  bool line_has_word = false;
  for (const std::string& word : words) {
    // The 1 is the joining space: a 70-column line still takes a word of 8 (79) but not one of 9.
    // Without line_has_word, a word wider than the whole line would first push out a line holding
    // only the prefix or indent.
    if (line_has_word && Columns(line) + 1 + Columns(word) > kLineWidth) {
      out << line << "\n";
      line = std::string(indent, ' ');
      line_has_word = false;
    }
    line += (line_has_word ? " " : "") + word;
    line_has_word = true;
  }
  out << line << "\n";
}

// Clears the pointer in its destructor, so it is reset even when the verb throws. It points at the
// caller's Command, which must outlive the run.
class Running {
 public:
  explicit Running(const Command& command) { running = &command; }
  ~Running() { running = nullptr; }
  Running(const Running&) = delete;
  Running& operator=(const Running&) = delete;
};

}  // namespace

CommandRegistration::CommandRegistration(Command command) { Registry().push_back(std::move(command)); }

const std::vector<Command>& AllCommands() {
  auto& commands = Registry();
  // Sorts the registry itself in place, so help does not depend on registration order. Sorting
  // moves elements: a pointer to a Command taken earlier may afterwards show another verb.
  std::sort(commands.begin(), commands.end(), [](const Command& a, const Command& b) { return a.name < b.name; });
  return commands;
}

Option PortOption() {
  return {"--port", "SPEC",
          "the port: sim (the simulated machine), /dev/parportN (a real port through the Linux ppdev driver), "
          "direct or direct:0xADDR (x86 port I/O, at base address ADDR with the second form; root only); "
          "default sim"};
}

Option TimeSleepOption(const std::string& without) {
  return {"--time-sleep", "N",
          "the step pulse length, in wait loops of the busy-wait (profile key SleepTime); default " + without};
}

int RunCommand(const Command& command, std::vector<std::string>& args) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (!LooksLikeOption(args[i])) continue;
    const std::size_t equals = args[i].find('=');
    // Without '=' the position is npos and substr takes the whole argument.
    const std::string name = args[i].substr(0, equals);
    const Option* option = Declared(command, name);
    if (!option) throw UsageError("unknown option '" + name + "'");
    if (option->value.empty() && equals != std::string::npos) throw UsageError(name + " takes no value");
    // A value missing at the very end passes here; TakeOption reports it when the verb asks for
    // the option.
    if (!option->value.empty() && equals == std::string::npos) ++i;  // its value, whatever it looks like
  }
  const Running scope(command);
  return command.run(args);
}

// Hands the text inside quotes, then inside parentheses, to Translated and keeps everything around
// it. The second pass reads the first one's result. Marks do not nest: "(a (b) c)" looks up "a (b"
// and copies " c)" as it is.
std::string ShownText(const std::string& text) {
  auto between = [](const std::string& whole, char open, char close) {
    std::string shown;
    std::size_t from = 0;
    for (;;) {
      const std::size_t begin = whole.find(open, from);
      const std::size_t end = begin == std::string::npos ? begin : whole.find(close, begin + 1);
      if (end == std::string::npos) return shown + whole.substr(from);
      shown += whole.substr(from, begin + 1 - from) +
               Translated(std::string_view(whole).substr(begin + 1, end - begin - 1)) + close;
      from = end + 1;
    }
  };
  return between(between(text, '"', '"'), '(', ')');
}

void PrintCommandLine(std::ostream& out, const Command& command) {
  // Each line of the usage is one form and needs a non-blank character: for a blank line
  // find_first_not_of gives npos and substr throws std::out_of_range.
  for (const std::string& form : Split(command.usage, '\n'))
    Wrap(out, "  ", form.substr(form.find_first_not_of(' ')), 8);
  Wrap(out, "      ", ShownText(command.summary), 6);
}

void PrintCommandOptions(std::ostream& out, const Command& command) {
  for (const Option& option : command.options) {
    std::string head = "  " + option.name + (option.value.empty() ? "" : " " + option.value);
    // Two spaces must separate head and text: "  --time-sleep N" (16) is padded to 24, while a
    // head of 23 gets its own line and the text starts below it, in the same column.
    if (head.size() + 2 > kOptionTextColumn) {
      out << head << "\n";
      head.clear();
    }
    head.resize(kOptionTextColumn, ' ');
    Wrap(out, head, ShownText(option.text), kOptionTextColumn);
  }
}

void PrintCommandHelp(std::ostream& out, const Command& command) {
  const std::vector<std::string> forms = Split(command.usage, '\n');
  for (std::size_t k = 0; k < forms.size(); ++k)
    Wrap(out, k == 0 ? "Usage: rzk-cli " : "   or: rzk-cli ", forms[k].substr(forms[k].find_first_not_of(' ')), 8);
  Wrap(out, "", ShownText(command.summary), 0);
  if (!command.options.empty()) {
    out << "\nOptions:\n";
    PrintCommandOptions(out, command);
  }
  if (!command.example.empty()) {
    out << "\nExample:\n";
    Wrap(out, "  rzk-cli ", command.example, 6);
  }
}

// Takes the first occurrence only, as "--name value" or "--name=value"; a repeated one stays in
// `args` for ExpectNoMore to refuse.
std::optional<std::string> TakeOption(std::vector<std::string>& args, const std::string& name) {
  CheckDeclared(name, true);
  for (auto it = args.begin(); it != args.end(); ++it) {
    if (*it == name) {
      if (it + 1 == args.end()) throw UsageError(name + " needs a value");
      std::string value = *(it + 1);
      args.erase(it, it + 2);
      return value;
    }
    // The "=" belongs to the prefix so that a longer option beginning with the same letters does
    // not match. "--name=" yields an empty string, which differs from nullopt.
    if (it->rfind(name + "=", 0) == 0) {
      std::string value = it->substr(name.size() + 1);
      args.erase(it);
      return value;
    }
  }
  return std::nullopt;
}

bool TakeFlag(std::vector<std::string>& args, const std::string& name) {
  CheckDeclared(name, false);
  auto it = std::find(args.begin(), args.end(), name);
  if (it == args.end()) return false;
  args.erase(it);
  return true;
}

// Call it after the options are taken: with "--time-sleep 5 file" still whole it would return "5".
// "-" and "-5" count as positionals.
std::string TakePositional(std::vector<std::string>& args, const std::string& what) {
  for (auto it = args.begin(); it != args.end(); ++it) {
    if (LooksLikeOption(*it)) continue;
    std::string value = *it;
    args.erase(it);
    return value;
  }
  throw UsageError(what + " is missing");
}

void ExpectNoMore(const std::vector<std::string>& args) {
  if (!args.empty()) throw UsageError("unexpected argument '" + args.front() + "'");
}

// Keeps empty parts: "a,,b" gives three, and an empty text gives one empty part.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts(1);
  for (char c : text) {
    if (c == separator)
      parts.emplace_back();
    else
      parts.back() += c;
  }
  return parts;
}

std::string DecimalArgument(const std::string& text) { return WithMachineSeparator(text); }

std::vector<std::string> DecimalList(const std::string& option, const std::string& text, std::size_t count) {
  // A ';' anywhere wins, leaving commas to the decimals: "1,5;2,5" is two numbers, and so is
  // "1.5,2.5", but "1,5,2,5" splits into four and is refused for a count of 2. For a single number
  // '\0' keeps "1,5" whole.
  const char between = text.find(';') != std::string::npos ? ';' : count == 1 ? '\0' : ',';
  std::vector<std::string> parts = Split(text, between);
  if (parts.size() != count)
    throw UsageError(option + " '" + text + "' needs " + std::to_string(count) +
                     " numbers separated by ';' (or by ',' with '.' in the decimals)");
  for (std::string& part : parts) {
    part = DecimalArgument(part);
    // The parse is only a test; the caller gets the parts back as text.
    double ignored = 0;
    if (!TryStrToFloat(part, ignored)) throw UsageError(option + ": '" + part + "' is not a number");
  }
  return parts;
}

}  // namespace rzk::cli
