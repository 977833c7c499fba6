// Every verb's --help documents every option the verb takes, and the option table is held to: an option a
// verb's table lacks is refused on the command line, and a verb that asks for one fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/CliRunner.h"
#include "cli/Command.h"

namespace rzk::testing {
namespace {

using cli::Command;
using cli::RunCommand;
using cli::UsageError;

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::size_t Columns(const std::string& line) {
  return static_cast<std::size_t>(
      std::count_if(line.begin(), line.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The verbs as the main help lists them: the leading lower-case words of each usage line.
std::vector<std::string> ListedVerbs() {
  const CliResult help = RunCli({"--help"});
  EXPECT_EQ(help.exit_code, 0);
  std::vector<std::string> verbs;
  for (const std::string& line : LinesOf(help.out)) {
    if (line.rfind("  ", 0) != 0 || line.size() < 3 || !(line[2] >= 'a' && line[2] <= 'z')) continue;
    std::istringstream words(line);
    std::string verb;
    for (std::string word; words >> word;) {
      if (!std::all_of(word.begin(), word.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || c == '-' || (c >= '0' && c <= '9'); }))
        break;
      verb += (verb.empty() ? "" : " ") + word;
    }
    // A verb with several forms of usage has a line for each.
    if (std::find(verbs.begin(), verbs.end(), verb) == verbs.end()) verbs.push_back(verb);
  }
  return verbs;
}

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// The option names in a text: "-o", "--time-sleep", as they stand in "[--matrix K]" or "--burn]".
std::set<std::string> OptionNames(const std::string& text) {
  std::set<std::string> names;
  for (std::size_t at = 0; (at = text.find('-', at)) != std::string::npos;) {
    const bool starts_word = at == 0 || text[at - 1] == ' ' || text[at - 1] == '[' || text[at - 1] == '|';
    std::size_t end = at;
    while (end < text.size() && ((text[end] >= 'a' && text[end] <= 'z') || text[end] == '-')) ++end;
    if (starts_word && end > at + 1 && text[at + 1] != ' ') names.insert(text.substr(at, end - at));
    at = end > at ? end : at + 1;
  }
  return names;
}

struct VerbHelp {
  std::set<std::string> in_usage;
  std::vector<std::pair<std::string, bool>> documented;  // name, takes a value
  std::vector<std::string> examples;
};

VerbHelp ReadHelp(const std::string& help) {
  VerbHelp read;
  enum { kUsage, kSummary, kOptions, kExample } part = kUsage;
  for (const std::string& line : LinesOf(help)) {
    if (line == "Options:" || line == "Example:") {
      part = line == "Options:" ? kOptions : kExample;
      continue;
    }
    if (part == kUsage &&
        !(line.rfind("Usage:", 0) == 0 || line.rfind("   or:", 0) == 0 || line.rfind("        ", 0) == 0))
      part = kSummary;
    if (part == kUsage) {
      const std::set<std::string> names = OptionNames(line);
      read.in_usage.insert(names.begin(), names.end());
    } else if (part == kOptions && line.rfind("  -", 0) == 0) {
      // "  --name VALUE" and the description two spaces further, or on the next line.
      const std::vector<std::string> head = Words(line.substr(0, line.find("  ", 2)));
      read.documented.emplace_back(head[0], head.size() > 1);
    } else if (part == kExample && !line.empty()) {
      read.examples.push_back(line);
    }
  }
  return read;
}

// The options part of a verb's --help: from "Options:" to the blank line after it.
std::string OptionsPart(const std::string& help) {
  const std::size_t begin = help.find("\nOptions:\n");
  if (begin == std::string::npos) return "";
  const std::size_t from = begin + std::string("\nOptions:\n").size();
  return help.substr(from, help.find("\n\n", from) - from + 1);
}

TEST(CliHelp, EveryVerbDocumentsEveryOptionItTakes) {
  const std::vector<std::string> verbs = ListedVerbs();
  ASSERT_GE(verbs.size(), 20u);
  // The manual page's text: the main help, then each verb's options under a heading of its own.
  const CliResult all = RunCli({"--help-all"});
  ASSERT_EQ(all.exit_code, 0) << all.err;
  for (const std::string& line : LinesOf(all.out)) EXPECT_LT(Columns(line), 80u) << line;
  for (const std::string& verb : verbs) {
    SCOPED_TRACE(verb);
    std::vector<std::string> args = Words(verb);
    args.push_back("--help");
    const CliResult help = RunCli(args);
    ASSERT_EQ(help.exit_code, 0) << help.err;
    // Asked for after other arguments, the same help.
    std::vector<std::string> late = Words(verb);
    late.insert(late.end(), {"IN", "--help"});
    EXPECT_EQ(RunCli(late).out, help.out);
    for (const std::string& line : LinesOf(help.out)) EXPECT_LT(Columns(line), 80u) << line;
    const VerbHelp read = ReadHelp(help.out);
    ASSERT_EQ(read.examples.size(), 1u) << help.out;
    EXPECT_EQ(read.examples[0].rfind("  rzk-cli " + verb + " ", 0), 0u) << read.examples[0];
    std::set<std::string> documented;
    for (const auto& [name, value] : read.documented) documented.insert(name);
    EXPECT_EQ(documented, read.in_usage) << "the usage and the options list differ:\n" << help.out;
    if (!documented.empty()) {
      EXPECT_NE(all.out.find("\nOptions of " + verb + ":\n" + OptionsPart(help.out)), std::string::npos) << all.out;
    }
    // Each documented option gets past the check of the command line, which then stops at one it does
    // not know, before the verb does anything.
    for (const auto& [name, value] : read.documented) {
      std::vector<std::string> probe = Words(verb);
      probe.push_back(name);
      if (value) probe.push_back("x");
      probe.push_back("--no-such-option");
      const CliResult refused = RunCli(probe);
      EXPECT_EQ(refused.exit_code, 2) << name;
      EXPECT_NE(refused.err.find("unknown option '--no-such-option'"), std::string::npos)
          << name << ": " << refused.err;
    }
  }
}

// A verb with one option of each kind, whose run asks for what the test says.
struct Ask {
  std::string name;
  bool flag = false;
};
struct Probe {
  std::vector<Ask> asks;
  std::vector<std::string> taken;  // the values, "yes" or "no" for a flag
  Command command{"probe",
                  "probe [--value V] [-f]",
                  "asks for options",
                  [this](std::vector<std::string>& args) {
                    for (const Ask& ask : asks)
                      taken.push_back(ask.flag ? (cli::TakeFlag(args, ask.name) ? "yes" : "no")
                                               : cli::TakeOption(args, ask.name).value_or("none"));
                    cli::ExpectNoMore(args);
                    return 0;
                  },
                  {{"--value", "V", "a value"}, {"-f", "", "a flag"}},
                  "probe --value 1"};
};

TEST(CliHelp, TheOptionTableIsHeldToOnTheCommandLineAndByTheVerb) {
  struct Case {
    std::vector<std::string> args;
    std::vector<Ask> asks;
    std::vector<std::string> taken;
    std::string refusal;  // empty: it runs
  };
  const Ask value{"--value"};
  const Ask flag{"-f", true};
  const Case cases[] = {
      {{"--value", "1", "-f"}, {value, flag}, {"1", "yes"}, ""},
      {{"--value=-f"}, {value, flag}, {"-f", "no"}, ""},
      {{"--value", "--other"}, {value}, {"--other"}, ""},  // a value, whatever it looks like
      {{"-5"}, {}, {}, "unexpected argument '-5'"},        // a number, not an option
      {{"--other", "1"}, {value}, {}, "unknown option '--other'"},
      {{"--value", "1", "--other=2"}, {value}, {}, "unknown option '--other'"},
      {{"-f=1"}, {flag}, {}, "-f takes no value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    Probe probe;
    probe.asks = c.asks;
    std::vector<std::string> args = c.args;
    std::string refusal;
    try {
      EXPECT_EQ(RunCommand(probe.command, args), 0);
    } catch (const UsageError& e) {
      refusal = e.what();
    }
    EXPECT_EQ(refusal, c.refusal);
    if (c.refusal.empty()) {
      EXPECT_EQ(probe.taken, c.taken);
    }
  }
  // The verb asking for an option its table lacks, or for one of the other kind, is the program's fault.
  for (const Ask& undeclared : {Ask{"--undeclared"}, Ask{"--undeclared", true}, Ask{"--value", true}, Ask{"-f"}}) {
    Probe probe;
    probe.asks = {undeclared};
    std::vector<std::string> args;
    EXPECT_THROW(RunCommand(probe.command, args), std::logic_error) << undeclared.name;
  }
  // Outside a verb the helpers take any name: the table of the last verb no longer holds.
  std::vector<std::string> args = {"--undeclared", "1"};
  EXPECT_EQ(cli::TakeOption(args, "--undeclared"), "1");
}

}  // namespace
}  // namespace rzk::testing
