/*
 * Collects the verbs that registrations add during static initialisation, hands them out sorted by
 * name, and takes a verb's argument vector apart. A verb takes its options and flags first, then
 * its positionals, and calls ExpectNoMore last. The order matters, because an option's value still
 * in the vector would pass for a positional. Misuse is thrown as UsageError.
 */
#include "cli/Command.h"

#include <algorithm>

#include "base/DecimalText.h"
#include "base/NumberText.h"

namespace rzk::cli {
namespace {

// A function-local static is built on first use, so a registration in another source file can run
// before this file's own statics are initialised.
std::vector<Command>& Registry() {
  static std::vector<Command> commands;
  return commands;
}

}  // namespace

CommandRegistration::CommandRegistration(Command command) { Registry().push_back(std::move(command)); }

const std::vector<Command>& AllCommands() {
  auto& commands = Registry();
  std::sort(commands.begin(), commands.end(), [](const Command& a, const Command& b) { return a.name < b.name; });
  return commands;
}

std::optional<std::string> TakeOption(std::vector<std::string>& args, const std::string& name) {
  // Only the first occurrence is taken; a repeated option stays behind for ExpectNoMore to refuse.
  for (auto it = args.begin(); it != args.end(); ++it) {
    if (*it == name) {
      if (it + 1 == args.end()) throw UsageError(name + " needs a value");
      std::string value = *(it + 1);
      args.erase(it, it + 2);
      return value;
    }
    if (it->rfind(name + "=", 0) == 0) {
      std::string value = it->substr(name.size() + 1);
      args.erase(it);
      return value;
    }
  }
  return std::nullopt;
}

bool TakeFlag(std::vector<std::string>& args, const std::string& name) {
  auto it = std::find(args.begin(), args.end(), name);
  if (it == args.end()) return false;
  args.erase(it);
  return true;
}

std::string TakePositional(std::vector<std::string>& args, const std::string& what) {
  for (auto it = args.begin(); it != args.end(); ++it) {
    // A dash before a digit starts a number, so -5 is taken and -x skipped; a lone dash is taken
    // too.
    if (it->size() > 1 && (*it)[0] == '-' && !((*it)[1] >= '0' && (*it)[1] <= '9')) continue;
    std::string value = *it;
    args.erase(it);
    return value;
  }
  throw UsageError(what + " is missing");
}

void ExpectNoMore(const std::vector<std::string>& args) {
  if (!args.empty()) throw UsageError("unexpected argument '" + args.front() + "'");
}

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
  // A single number is split at NUL, which no argument contains, so 0,5 stays whole; with two
  // wanted, 1,5;2 splits into 1,5 and 2.
  const char between = text.find(';') != std::string::npos ? ';' : count == 1 ? '\0' : ',';
  std::vector<std::string> parts = Split(text, between);
  if (parts.size() != count)
    throw UsageError(option + " '" + text + "' needs " + std::to_string(count) +
                     " numbers separated by ';' (or by ',' with '.' in the decimals)");
  for (std::string& part : parts) {
    part = DecimalArgument(part);
    double ignored = 0;
    if (!TryStrToFloat(part, ignored)) throw UsageError(option + ": '" + part + "' is not a number");
  }
  return parts;
}

}  // namespace rzk::cli
