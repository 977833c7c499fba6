// The drop from root through fake system calls: what is taken before it, the order of the drop, the refusal
// to go on when a step fails, and nothing at all for a program that is not root.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <map>

#include "host/Privileges.h"

namespace rzk {
namespace {

using ::testing::ElementsAre;
using Failure = PrivilegeOutcome::Failure;
using Kind = PrivilegeOutcome::Kind;

// Records every call that changes something, in order; each may be told to fail.
class FakeCalls : public PrivilegeCalls {
 public:
  // Root by default, so a test takes the full path of grants and drop unless it sets another id.
  unsigned euid = 0;
  // The default is a sudo session of user 1000 that still has root's HOME, which lets a test see
  // whether the drop got as far as changing it.
  std::map<std::string, std::string> env = {{"SUDO_UID", "1000"}, {"SUDO_GID", "1000"}, {"HOME", "/root"}};
  // The key is the name without its argument, so "ioperm" fails for both port ranges at once.
  std::map<std::string, int> fails;  // call name -> errno
  bool regains_root = false;
  std::vector<std::string> calls;

  unsigned EffectiveUid() override { return euid; }
  // A variable set to empty text comes back as a value, not as nullopt; the case with an empty
  // SUDO_GID depends on that difference.
  std::optional<std::string> Environment(const char* name) override {
    const auto it = env.find(name);
    return it == env.end() ? std::nullopt : std::optional<std::string>(it->second);
  }
  // Only the name goes into the call list; the value is checked through env.
  void SetEnvironment(const char* name, const std::string& value) override {
    calls.push_back(std::string("setenv ") + name);
    env[name] = value;
  }
  // These two are the only accounts there are: another name or uid gives nullopt, which is how the
  // tests get an unknown user.
  std::optional<UserEntry> UserNamed(const std::string& name) override {
    if (name == "anna") return UserEntry{"anna", 1000, 1000, "/home/anna"};
    if (name == "boris") return UserEntry{"boris", 1001, 1001, "/home/boris"};
    return std::nullopt;
  }
  std::optional<UserEntry> UserWithId(unsigned uid) override {
    return uid == 1000 ? UserNamed("anna") : uid == 1001 ? UserNamed("boris") : std::nullopt;
  }
  // The user's own gid comes first, then one supplementary group, so a test can tell that the
  // whole list reached SetGroups.
  std::vector<unsigned> GroupsOf(const UserEntry& user) override { return {user.gid, 7 /* lp */}; }
  int GrantPortIo(const PortIoRange& range) override { return Call("ioperm " + std::to_string(range.from)); }
  int RaiseRealTimeLimits() override { return Call("setrlimit"); }
  int KeepCapabilitiesAcrossUserChange() override { return Call("keepcaps"); }
  int LimitCapabilitiesToRealTime() override { return Call("capset"); }
  int SetGroups(const std::vector<unsigned>& groups) override {
    groups_set = groups;
    return Call("setgroups");
  }
  int SetGid(unsigned gid) override { return Call("setgid " + std::to_string(gid)); }
  int SetUid(unsigned uid) override { return Call("setuid " + std::to_string(uid)); }
  // Recorded without Call because the answer is a bool, not an errno; the entry shows that the
  // check was made and at which point.
  bool CanRegainRoot() override {
    calls.push_back("setuid 0?");
    return regains_root;
  }
  // Reading changes nothing, so it leaves no entry in calls.
  std::vector<std::string> Capabilities() override { return caps; }

  std::vector<unsigned> groups_set;
  std::vector<std::string> caps;

 private:
  // Records first and then looks up the failure, so a failing call is still the last entry. The
  // lookup cuts at the first space: "setgid 1000" is found as "setgid", while "setrlimit" has no
  // space and is taken whole.
  int Call(const std::string& what) {
    calls.push_back(what);
    const std::string name = what.substr(0, what.find(' '));
    const auto it = fails.find(name);
    return it == fails.end() ? 0 : it->second;
  }
};

// Asks for two ranges of three ports. They appear in the call list in decimal, 0x378 as "ioperm
// 888" and 0x278 as "ioperm 632", and in the messages as first and last port, $378-$37A.
PrivilegeRequest DirectPort(bool realtime = false, std::string user = "") {
  PrivilegeRequest request;
  request.port_io = {{0x378, 3}, {0x278, 3}};
  request.realtime = realtime;
  request.user = std::move(user);
  return request;
}

TEST(Privileges, TakesPortAndRealTimeFirstThenDropsToTheSudoUser) {
  FakeCalls calls;
  const PrivilegeOutcome out = TakeRightsAndDrop(DirectPort(true), calls);
  EXPECT_EQ(out.failure, Failure::None);
  EXPECT_EQ(out.kind, Kind::Dropped);
  // The order matters: port access and raised limits need root, and groups and gid must change
  // while the process is still root, so setuid comes after them. The attempt to get root back
  // follows, and the environment changes only once that attempt has failed. With the limits
  // raised, neither keepcaps nor capset is called.
  EXPECT_THAT(calls.calls, ElementsAre("ioperm 888", "ioperm 632", "setrlimit", "setgroups", "setgid 1000",
                                       "setuid 1000", "setuid 0?", "setenv HOME", "setenv USER", "setenv LOGNAME"));
  EXPECT_THAT(calls.groups_set, ElementsAre(1000, 7));  // the operator keeps the group of the port devices
  EXPECT_EQ(calls.env["HOME"], "/home/anna");
  EXPECT_EQ(out.port_io, (std::vector<PortIoRange>{{0x378, 3}, {0x278, 3}}));
  EXPECT_TRUE(out.realtime_limits);
  const std::vector<std::string> lines = RightsLines(out);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0],
            "Запущено от root, работает от пользователя anna (uid 1000, gid 1000); права root оставлены: порт "
            "$378-$37A, порт $278-$27A, реальное время и закреплённая память");
}

// The fallback when setrlimit fails. Linux clears the capabilities on a change from root to
// another uid unless keepcaps was set before it, so keepcaps precedes setuid and capset, which
// narrows what was kept, follows it. If keepcaps itself fails there is nothing to narrow and
// capset is left out. None of these failures stops the drop.
TEST(Privileges, WhereRootMayNotRaiseTheLimitsTheRealTimeCapabilitiesAloneAreKept) {
  struct Case {
    const char* what;
    std::map<std::string, int> fails;
    std::vector<std::string> calls;
    bool caps;
    const char* kept;
  };
  const Case cases[] = {
      {"limits refused",
       {{"setrlimit", EPERM}},
       {"setrlimit", "keepcaps", "setgroups", "setgid 1000", "setuid 1000", "capset", "setuid 0?"},
       true,
       "реальное время и закреплённая память (CAP_SYS_NICE, CAP_IPC_LOCK)"},
      {"capabilities refused too",
       {{"setrlimit", EPERM}, {"capset", EPERM}},
       {"setrlimit", "keepcaps", "setgroups", "setgid 1000", "setuid 1000", "capset", "setuid 0?"},
       false,
       "нет"},
      {"nothing kept",
       {{"setrlimit", EPERM}, {"keepcaps", EINVAL}},
       {"setrlimit", "keepcaps", "setgroups", "setgid 1000", "setuid 1000", "setuid 0?"},
       false,
       "нет"},
  };
  for (const Case& c : cases) {
    FakeCalls calls;
    calls.fails = c.fails;
    PrivilegeRequest request;
    request.realtime = true;
    const PrivilegeOutcome out = TakeRightsAndDrop(request, calls);
    EXPECT_EQ(out.kind, Kind::Dropped) << c.what;
    std::vector<std::string> expected = c.calls;
    // The three variables are set in each case, since losing real time still ends in a completed
    // drop.
    for (const char* env : {"setenv HOME", "setenv USER", "setenv LOGNAME"}) expected.push_back(env);
    EXPECT_EQ(calls.calls, expected) << c.what;
    EXPECT_EQ(out.realtime_caps, c.caps) << c.what;
    // A refusal is reported exactly when neither the limits nor the capabilities were obtained; a
    // successful fallback does not count as one.
    EXPECT_EQ(out.realtime_refused.has_value(), !c.caps) << c.what;
    const std::vector<std::string> lines = RightsLines(out);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find(std::string("права root оставлены: ") + c.kept), std::string::npos) << lines[0];
  }
}

// Covers the choice of the target user: the requested name wins over SUDO_UID, SUDO_GID wins over
// the account's own group (boris has gid 1001 but gets 1000), and with no name and no SUDO_UID, or
// with SUDO_UID 0, the process stays root.
TEST(Privileges, WhoItBecomes) {
  struct Case {
    const char* what;
    std::map<std::string, std::string> env;
    std::string user;
    Kind kind;
    std::vector<std::string> drop;  // the drop's calls after the grants
  };
  const Case cases[] = {
      {"--user before sudo's",
       {{"SUDO_UID", "1000"}},
       "boris",
       Kind::Dropped,
       {"setrlimit", "setgroups", "setgid 1001", "setuid 1001", "setuid 0?", "setenv HOME", "setenv USER",
        "setenv LOGNAME"}},
      {"sudo's group",
       {{"SUDO_UID", "1001"}, {"SUDO_GID", "1000"}},
       "",
       Kind::Dropped,
       {"setrlimit", "setgroups", "setgid 1000", "setuid 1001", "setuid 0?", "setenv HOME", "setenv USER",
        "setenv LOGNAME"}},
      // Root needs no raised limits: they are raised only for the user it becomes.
      {"a root login", {}, "", Kind::StayedRoot, {}},
      {"sudo from root", {{"SUDO_UID", "0"}, {"SUDO_GID", "0"}}, "", Kind::StayedRoot, {}},
  };
  for (const Case& c : cases) {
    FakeCalls calls;
    calls.env = c.env;
    const PrivilegeOutcome out = TakeRightsAndDrop(DirectPort(true, c.user), calls);
    EXPECT_EQ(out.failure, Failure::None) << c.what;
    EXPECT_EQ(out.kind, c.kind) << c.what;
    if (c.kind == Kind::StayedRoot) {
      EXPECT_THAT(RightsLines(out),
                  ElementsAre("Работает от root: не указан --user и нет SUDO_UID; файлы будут принадлежать root"));
      // A root login that opens no port by port I/O is told nothing.
      FakeCalls quiet;
      quiet.env = c.env;
      PrivilegeRequest no_port;
      no_port.realtime = true;
      EXPECT_TRUE(RightsLines(TakeRightsAndDrop(no_port, quiet)).empty()) << c.what;
      EXPECT_TRUE(quiet.calls.empty()) << c.what;
    }
    // The ports are requested even when the process stays root, so these two calls lead each list.
    std::vector<std::string> expected = {"ioperm 888", "ioperm 632"};
    expected.insert(expected.end(), c.drop.begin(), c.drop.end());
    EXPECT_EQ(calls.calls, expected) << c.what;
  }
}

// Each step of the drop is made to fail in turn, and the expected list ends with the failing call.
// The last case has no failing call: the drop succeeds, but root can be regained, which counts as
// a failure too.
TEST(Privileges, RefusesToGoOnWhenTheDropFails) {
  struct Case {
    const char* what;
    std::map<std::string, int> fails;
    bool regains_root;
    Failure failure;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"groups", {{"setgroups", EPERM}}, false, Failure::Groups, {"setgroups"}},
      {"group", {{"setgid", EPERM}}, false, Failure::Group, {"setgroups", "setgid 1000"}},
      {"user", {{"setuid", EAGAIN}}, false, Failure::User, {"setgroups", "setgid 1000", "setuid 1000"}},
      {"root comes back", {}, true, Failure::RootRegained, {"setgroups", "setgid 1000", "setuid 1000", "setuid 0?"}},
  };
  for (const Case& c : cases) {
    FakeCalls calls;
    calls.fails = c.fails;
    calls.regains_root = c.regains_root;
    const PrivilegeOutcome out = TakeRightsAndDrop(DirectPort(), calls);
    EXPECT_EQ(out.failure, c.failure) << c.what;
    // DirectPort asks for no real time here, so only the port grants precede the drop.
    std::vector<std::string> expected = {"ioperm 888", "ioperm 632"};
    expected.insert(expected.end(), c.calls.begin(), c.calls.end());
    EXPECT_EQ(calls.calls, expected) << c.what;  // nothing after the failure, HOME left as it was
    EXPECT_EQ(calls.env["HOME"], "/root") << c.what;
    EXPECT_NE(FailureText(out), "") << c.what;
  }
}

// The target user is settled before the first grant, so the call list must stay empty. An id has
// to be a number as a whole: "10x" and empty text are bad ids, while 4242 is a valid number with
// no account behind it.
TEST(Privileges, AnUnknownOperatorStopsItBeforeAnythingIsTaken) {
  struct Case {
    std::map<std::string, std::string> env;
    std::string user;
    Failure failure;
    std::string text;
  };
  const Case cases[] = {
      {{},
       "nobody-here",
       Failure::UnknownUser,
       "Пользователь 'nobody-here' не найден: программа не будет работать от root"},
      {{{"SUDO_UID", "4242"}},
       "",
       Failure::UnknownUser,
       "Пользователь '4242' не найден: программа не будет работать от root"},
      {{{"SUDO_UID", "10x"}},
       "",
       Failure::BadSudoIds,
       "SUDO_UID=10x не является номером: программа не будет работать от root"},
      {{{"SUDO_UID", "1000"}, {"SUDO_GID", ""}},
       "",
       Failure::BadSudoIds,
       "SUDO_GID= не является номером: программа не будет работать от root"},
  };
  for (const Case& c : cases) {
    FakeCalls calls;
    calls.env = c.env;
    const PrivilegeOutcome out = TakeRightsAndDrop(DirectPort(true, c.user), calls);
    EXPECT_EQ(out.failure, c.failure) << c.text;
    EXPECT_EQ(FailureText(out), c.text);
    EXPECT_EQ(calls.calls, std::vector<std::string>{}) << c.text;
  }
}

// Unlike a failed step of the drop, a refused port is not fatal: the outcome is still Dropped, and
// the refusal is told in a second line.
TEST(Privileges, APortRefusedIsToldAndTheDropGoesOn) {
  FakeCalls calls;
  calls.fails = {{"ioperm", EPERM}};
  const PrivilegeOutcome out = TakeRightsAndDrop(DirectPort(), calls);
  EXPECT_EQ(out.kind, Kind::Dropped);
  EXPECT_TRUE(out.port_io.empty());
  ASSERT_TRUE(out.port_io_refused);
  const std::vector<std::string> lines = RightsLines(out);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("права root оставлены: нет"), std::string::npos) << lines[0];
  // A result of 0 from rfind with start 0 means that the line begins with this text; what follows
  // it is left open.
  EXPECT_EQ(lines[1].rfind("Ввод-вывод порта не получен: ", 0), 0u) << lines[1];
}

// With another effective uid no call that changes something is made, although ports and real time
// were requested. The first run has no capabilities and so reports nothing; the second lists them
// in the order given.
TEST(Privileges, NotRootDropsNothingAndNamesTheFileCapabilities) {
  FakeCalls calls;
  calls.euid = 1000;
  EXPECT_TRUE(RightsLines(TakeRightsAndDrop(DirectPort(true), calls)).empty());
  calls.caps = {"CAP_SYS_RAWIO", "CAP_SYS_NICE"};
  const PrivilegeOutcome out = TakeRightsAndDrop(DirectPort(true), calls);
  EXPECT_EQ(out.kind, Kind::NotRoot);
  EXPECT_EQ(calls.calls, std::vector<std::string>{});
  EXPECT_THAT(RightsLines(out), ElementsAre("Права программы (файловые capabilities): CAP_SYS_RAWIO, CAP_SYS_NICE"));
}

TEST(Privileges, ArgumentsOfBothPrograms) {
  struct Case {
    std::vector<std::string> args;
    std::string port, user;
    bool realtime;
  };
  // Both "--name value" and "--name=value" are read, and a leading word such as "jog" is passed
  // over. Reading ends at "--", so the port after it is ignored and "sim" stays.
  const Case cases[] = {
      {{}, "sim", "", false},
      {{"jog", "--port", "direct", "--user", "anna", "--realtime"}, "direct", "anna", true},
      {{"--port=direct", "--user=boris"}, "direct", "boris", false},
      {{"--port"}, "sim", "", false},  // no value: the program itself refuses it
      {{"run", "--", "--port", "direct"}, "sim", "", false},
  };
  for (const Case& c : cases) {
    const RightsArguments asked = RightsArgumentsOf(c.args);
    EXPECT_EQ(asked.port, c.port);
    EXPECT_EQ(asked.user, c.user);
    EXPECT_EQ(asked.realtime, c.realtime);
  }
}

}  // namespace
}  // namespace rzk
