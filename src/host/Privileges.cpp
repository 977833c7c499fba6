/*
 * Takes the rights that need root, then gives root up for the operator's account.
 * TakeRightsAndDrop asks OperatorOf whom to become, makes its system calls through PrivilegeCalls
 * and gathers grants and refusals in one PrivilegeOutcome. FailureText and RightsLines turn that
 * outcome into text afterwards, so the drop itself prints nothing. On Linux, LinuxPrivilegeCalls
 * makes the real calls and hands errors back as errno values.
 */
#include "host/Privileges.h"

#include <cerrno>
#include <charconv>

#include "base/Messages.h"
#include "base/NumberText.h"
#include "base/SystemError.h"

#ifdef __linux__
#include <grp.h>
#include <linux/capability.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>

#include "host/ProcText.h"
#endif

namespace rzk {

namespace {

// A decimal id taken whole: "1000" gives 1000, while an empty text, a sign, a trailing blank or a
// number too large for unsigned gives nothing.
std::optional<unsigned> Id(const std::string& text) {
  unsigned value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// The user to become: --user NAME, else the one sudo names.
std::optional<UserEntry> OperatorOf(const PrivilegeRequest& request, PrivilegeCalls& calls, PrivilegeOutcome& out) {
  // An empty result has two meanings, told apart by out.failure: with a failure set the program
  // must end, without one there is nobody to drop to.
  const auto fail = [&out](PrivilegeOutcome::Failure failure, std::string detail) {
    out.failure = failure;
    out.failure_detail = std::move(detail);
    return std::nullopt;
  };
  if (!request.user.empty()) {
    std::optional<UserEntry> user = calls.UserNamed(request.user);
    if (!user) return fail(PrivilegeOutcome::Failure::UnknownUser, request.user);
    return user;
  }
  const std::optional<std::string> uid_text = calls.Environment("SUDO_UID");
  if (!uid_text) return std::nullopt;
  const std::optional<unsigned> uid = Id(*uid_text);
  if (!uid) return fail(PrivilegeOutcome::Failure::BadSudoIds, "SUDO_UID=" + *uid_text);
  if (*uid == 0) return std::nullopt;  // sudo from root: root it is
  std::optional<UserEntry> user = calls.UserWithId(*uid);
  if (!user) return fail(PrivilegeOutcome::Failure::UnknownUser, *uid_text);
  // SUDO_GID replaces the primary group from the user database; without it the database's group
  // stays. The caller uses the result for both the group list and the group ids.
  if (const std::optional<std::string> gid_text = calls.Environment("SUDO_GID")) {
    const std::optional<unsigned> gid = Id(*gid_text);
    if (!gid) return fail(PrivilegeOutcome::Failure::BadSudoIds, "SUDO_GID=" + *gid_text);
    user->gid = *gid;
  }
  return user;
}

// Both ends are inclusive, in upper-case hex: from 0x378 with count 8 the last is 0x378 + 8 - 1 =
// 0x37F, shown as "$378-$37F".
std::string Range(const PortIoRange& range) {
  const auto hex = [](unsigned long value) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value, 16).ptr;
    std::string text(digits, end);
    for (char& c : text) c = static_cast<char>(c >= 'a' && c <= 'f' ? c - 'a' + 'A' : c);
    return "$" + text;
  };
  return hex(range.from) + "-" + hex(range.from + range.count - 1);
}

}  // namespace

// Each step fills in `out` as it goes, so an early return still tells what was granted up to then.
// A failure leaves kind at NotRoot although the process may still be root, so failure has to be
// read before kind.
PrivilegeOutcome TakeRightsAndDrop(const PrivilegeRequest& request, PrivilegeCalls& calls) {
  PrivilegeOutcome out;
  if (calls.EffectiveUid() != 0) {
    out.capabilities = calls.Capabilities();
    return out;
  }
  const std::optional<UserEntry> user = OperatorOf(request, calls, out);
  if (out.failure != PrivilegeOutcome::Failure::None) return out;
  // What only root can give, before anything else.
  for (const PortIoRange& range : request.port_io) {
    // The first refusal ends the loop: ranges granted before it stay listed, later ones are not
    // tried.
    if (const int error = calls.GrantPortIo(range)) {
      out.port_io_refused = error;
      break;
    }
    out.port_io.push_back(range);
  }
  if (!user) {
    out.kind = PrivilegeOutcome::Kind::StayedRoot;  // root needs no raised limits
    return out;
  }
  // Real time for the user: raised limits, or where root may not raise them (a container without
  // CAP_SYS_RESOURCE), the two capabilities it needs kept across the change of user, and no other.
  bool keep_caps = false;
  if (request.realtime) {
    // When the limits are refused, keep_caps becomes true if the capabilities can be kept instead.
    // If not, the comma expression records the errno of the limits, not of the second attempt, and
    // yields false.
    if (const int error = calls.RaiseRealTimeLimits())
      keep_caps = calls.KeepCapabilitiesAcrossUserChange() == 0 || (out.realtime_refused = error, false);
    else
      out.realtime_limits = true;
  }
  // Set before the steps below, because FailureText names this user when one of them fails.
  out.user = *user;
  const auto fail = [&out](PrivilegeOutcome::Failure failure, int error) {
    out.failure = failure;
    out.failure_errno = error;
    return out;
  };
  // Groups first: once the user is no longer root it may change neither.
  if (const int error = calls.SetGroups(calls.GroupsOf(*user))) return fail(PrivilegeOutcome::Failure::Groups, error);
  if (const int error = calls.SetGid(user->gid)) return fail(PrivilegeOutcome::Failure::Group, error);
  if (const int error = calls.SetUid(user->uid)) return fail(PrivilegeOutcome::Failure::User, error);
  // This has to follow SetUid: leaving uid 0 empties the effective set even when the permitted one
  // is kept, so the two capabilities are made effective again here. A refusal costs real time but
  // does not stop the drop.
  if (keep_caps) {
    if (const int error = calls.LimitCapabilitiesToRealTime())
      out.realtime_refused = error;
    else
      out.realtime_caps = true;
  }
  // No errno belongs to this failure, hence the 0. The environment changes only once the check has
  // passed.
  if (calls.CanRegainRoot()) return fail(PrivilegeOutcome::Failure::RootRegained, 0);
  calls.SetEnvironment("HOME", user->home);
  calls.SetEnvironment("USER", user->name);
  calls.SetEnvironment("LOGNAME", user->name);
  out.kind = PrivilegeOutcome::Kind::Dropped;
  return out;
}

std::string FailureText(const PrivilegeOutcome& outcome) {
  using Failure = PrivilegeOutcome::Failure;
  const std::string error = outcome.failure_errno ? SystemErrorText(outcome.failure_errno) : std::string();
  switch (outcome.failure) {
    case Failure::None:
      return {};
    case Failure::UnknownUser:
      return Tr("Пользователь '%1' не найден: программа не будет работать от root", {outcome.failure_detail});
    case Failure::BadSudoIds:
      return Tr("%1 не является номером: программа не будет работать от root", {outcome.failure_detail});
    case Failure::Groups:
      return Tr("Не удалось сменить группы на группы пользователя %1: %2", {outcome.user.name, error});
    case Failure::Group:
      return Tr("Не удалось сменить группу на группу пользователя %1: %2", {outcome.user.name, error});
    case Failure::User:
      return Tr("Не удалось сменить пользователя root на %1: %2", {outcome.user.name, error});
    case Failure::RootRegained:
      return Tr("Права root после смены пользователя на %1 не сброшены: программа не будет работать",
                {outcome.user.name});
  }
  return {};
}

// The kept rights are joined into one text first, since the Dropped line quotes them whole;
// refusals follow as lines of their own.
std::vector<std::string> RightsLines(const PrivilegeOutcome& outcome) {
  std::vector<std::string> lines;
  std::string kept;
  const auto keep = [&kept](const std::string& right) { kept += (kept.empty() ? "" : ", ") + right; };
  for (const PortIoRange& range : outcome.port_io) keep(Tr("порт %1", {Range(range)}));
  if (outcome.realtime_limits) keep(Tr("реальное время и закреплённая память"));
  if (outcome.realtime_caps) keep(Tr("реальное время и закреплённая память (CAP_SYS_NICE, CAP_IPC_LOCK)"));
  if (kept.empty()) kept = Tr("нет");
  switch (outcome.kind) {
    case PrivilegeOutcome::Kind::NotRoot:
      if (!outcome.capabilities.empty()) {
        std::string caps;
        for (const std::string& cap : outcome.capabilities) caps += (caps.empty() ? "" : ", ") + cap;
        lines.push_back(Tr("Права программы (файловые capabilities): %1", {caps}));
      }
      return lines;
    case PrivilegeOutcome::Kind::Dropped:
      lines.push_back(Tr("Запущено от root, работает от пользователя %1 (uid %2, gid %3); права root оставлены: %4",
                         {outcome.user.name, IntToStr(outcome.user.uid), IntToStr(outcome.user.gid), kept}));
      break;
    case PrivilegeOutcome::Kind::StayedRoot:
      // Said where root was wanted for the port; any other work of a root login is its own affair.
      if (outcome.port_io.empty() && !outcome.port_io_refused) return lines;
      lines.push_back(Tr("Работает от root: не указан --user и нет SUDO_UID; файлы будут принадлежать root"));
      break;
  }
  if (outcome.port_io_refused)
    lines.push_back(Tr("Ввод-вывод порта не получен: %1", {SystemErrorText(*outcome.port_io_refused)}));
  if (outcome.realtime_refused)
    lines.push_back(Tr("Пределы реального времени не подняты: %1", {SystemErrorText(*outcome.realtime_refused)}));
  return lines;
}

// Unknown arguments are passed over, and a repeated option takes its last value. A trailing --port
// with no value keeps "sim", while "--port=" sets an empty text.
RightsArguments RightsArgumentsOf(const std::vector<std::string>& args) {
  RightsArguments request;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--") break;
    // The separate form moves i past the value, but `arg` still refers to the option, so the value
    // is not itself read as an option: "--user --realtime" names a user "--realtime" and leaves
    // realtime false.
    const auto value = [&](const std::string& name, std::string& into) {
      if (arg == name && i + 1 < args.size())
        into = args[++i];
      else if (arg.rfind(name + "=", 0) == 0)
        into = arg.substr(name.size() + 1);
    };
    value("--port", request.port);
    value("--user", request.user);
    if (arg == "--realtime") request.realtime = true;
  }
  return request;
}

#ifdef __linux__
namespace {

std::optional<UserEntry> EntryOf(const passwd* entry) {
  if (!entry) return std::nullopt;
  return UserEntry{entry->pw_name, entry->pw_uid, entry->pw_gid, entry->pw_dir};
}

class LinuxPrivilegeCalls : public PrivilegeCalls {
 public:
  explicit LinuxPrivilegeCalls(int (*grant_port_io)(unsigned long, unsigned long)) : grant_port_io_(grant_port_io) {}
  unsigned EffectiveUid() override { return ::geteuid(); }
  std::optional<std::string> Environment(const char* name) override {
    // Copied into a string, since the pointer from getenv may not survive a later setenv.
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
  }
  void SetEnvironment(const char* name, const std::string& value) override { ::setenv(name, value.c_str(), 1); }
  // Before any thread: getpwnam and the like may keep static buffers.
  std::optional<UserEntry> UserNamed(const std::string& name) override { return EntryOf(::getpwnam(name.c_str())); }
  std::optional<UserEntry> UserWithId(unsigned uid) override { return EntryOf(::getpwuid(uid)); }
  std::vector<unsigned> GroupsOf(const UserEntry& user) override {
    int count = 64;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    // A negative result means the array was too short, with count set to the size needed: for 70
    // groups the second call fills 70. For 3 groups count comes back as 3 and the last resize cuts
    // the array to it.
    if (::getgrouplist(user.name.c_str(), user.gid, groups.data(), &count) < 0) {
      groups.resize(static_cast<std::size_t>(count));
      ::getgrouplist(user.name.c_str(), user.gid, groups.data(), &count);
    }
    groups.resize(static_cast<std::size_t>(count));
    return {groups.begin(), groups.end()};
  }
  int GrantPortIo(const PortIoRange& range) override { return grant_port_io_(range.from, range.count); }
  int RaiseRealTimeLimits() override {
    const rlimit rtprio{99, 99};
    const rlimit memlock{RLIM_INFINITY, RLIM_INFINITY};
    // The second call is skipped when the first fails, so errno belongs to the limit that was
    // refused.
    if (::setrlimit(RLIMIT_RTPRIO, &rtprio) != 0 || ::setrlimit(RLIMIT_MEMLOCK, &memlock) != 0) return errno;
    return 0;
  }
  int KeepCapabilitiesAcrossUserChange() override { return ::prctl(PR_SET_KEEPCAPS, 1, 0, 0, 0) == 0 ? 0 : errno; }
  int LimitCapabilitiesToRealTime() override {
    // Pid 0 is the calling thread. Version 3 splits the sets into 32-bit words; both capability
    // numbers are below 32, so word 0 holds them, and the zeros elsewhere drop the other
    // capabilities.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    data[0].effective = data[0].permitted = (1u << CAP_SYS_NICE) | (1u << CAP_IPC_LOCK);
    // The errno is saved before the prctl below, which could overwrite it.
    const int error = ::syscall(SYS_capset, &header, data) == 0 ? 0 : errno;
    ::prctl(PR_SET_KEEPCAPS, 0, 0, 0, 0);
    return error;
  }
  int SetGroups(const std::vector<unsigned>& groups) override {
    const std::vector<gid_t> ids(groups.begin(), groups.end());
    return ::setgroups(ids.size(), ids.data()) == 0 ? 0 : errno;
  }
  int SetGid(unsigned gid) override { return ::setresgid(gid, gid, gid) == 0 ? 0 : errno; }
  // The saved id changes too: with a saved uid of 0 the process could switch back to root.
  int SetUid(unsigned uid) override { return ::setresuid(uid, uid, uid) == 0 ? 0 : errno; }
  // This is a real attempt, not a query: where it succeeds the process is root again, so the
  // caller must treat true as a failure.
  bool CanRegainRoot() override { return ::setuid(0) == 0 || ::geteuid() == 0; }
  std::vector<std::string> Capabilities() override {
    // "CapEff:\t0000000000820000" in /proc/self/status.
    const std::string status = FileText("/proc/self/status");
    const std::size_t at = status.find("CapEff:");
    if (at == std::string::npos) return {};
    std::size_t from = at + 7;
    while (from < status.size() && (status[from] == '\t' || status[from] == ' ')) ++from;
    // Stays 0, and the list empty, when no hex digits follow. For 820000 hex the set bits are 17
    // and 23, which gives CAP_SYS_RAWIO and CAP_SYS_NICE.
    unsigned long long mask = 0;
    std::from_chars(status.data() + from, status.data() + status.size(), mask, 16);
    std::vector<std::string> names;
    // The numbers of linux/capability.h.
    for (const auto& [bit, name] : {std::pair{17, "CAP_SYS_RAWIO"}, {23, "CAP_SYS_NICE"}, {14, "CAP_IPC_LOCK"}})
      if (mask >> bit & 1) names.push_back(name);
    return names;
  }

 private:
  int (*const grant_port_io_)(unsigned long, unsigned long);
};

}  // namespace

PrivilegeCalls& HostPrivilegeCalls(int (*grant_port_io)(unsigned long from, unsigned long count)) {
  // Built from the argument of the first call; a different function passed later is ignored.
  static LinuxPrivilegeCalls calls(grant_port_io);
  return calls;
}
#endif

}  // namespace rzk
