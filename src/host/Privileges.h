#pragma once
// Least privilege for a program started as root (sudo rzk --port direct): it takes first what only root can
// give it, then becomes the operator who started it, before it reads or writes any file, makes a thread or
// opens a window, so its settings live in the operator's home and the files it saves are the operator's.
//
// In this order:
//   1. port I/O for the registers of the port named (ioperm; the kernel keeps the grant across the drop
//      and hands it to every thread made later);
//   2. with real time asked for and a user to drop to: the limits of the real-time class and of locked memory
//      raised (RLIMIT_RTPRIO, RLIMIT_MEMLOCK), which that user may then use; where root may not raise them,
//      the capabilities CAP_SYS_NICE and CAP_IPC_LOCK kept across the drop instead, and no other;
//   3. the operator's groups, group and user (setgroups, setgid, setuid, real, effective and saved alike),
//      from --user NAME or else SUDO_UID/SUDO_GID; HOME, USER and LOGNAME become the operator's;
//   4. a check that root cannot be taken back.
// A refusal of step 1 or 2 is told and the program goes on without that right (the port then reports
// itself not open, as without root). A failure of step 3 or 4 stops the program: it must not go on as
// root when the operator thinks it is not. A program that is not root drops nothing; with the file
// capabilities CAP_SYS_RAWIO and CAP_SYS_NICE (setcap) it has the same rights without sudo, and says so.
// Root with neither --user nor SUDO_UID (a root login) stays root, and says so when it opens the port.
#include <optional>
#include <string>
#include <vector>

namespace rzk {

struct PortIoRange {
  unsigned long from = 0;
  unsigned long count = 0;
  bool operator==(const PortIoRange&) const = default;
};

struct UserEntry {
  std::string name;
  unsigned uid = 0;
  unsigned gid = 0;
  std::string home;
};

// The system calls the drop makes, a seam for the tests. Each int result is 0 or an errno.
class PrivilegeCalls {
 public:
  virtual ~PrivilegeCalls() = default;
  virtual unsigned EffectiveUid() = 0;
  virtual std::optional<std::string> Environment(const char* name) = 0;
  virtual void SetEnvironment(const char* name, const std::string& value) = 0;
  virtual std::optional<UserEntry> UserNamed(const std::string& name) = 0;
  virtual std::optional<UserEntry> UserWithId(unsigned uid) = 0;
  // The user's supplementary groups (the group database), their own group included.
  virtual std::vector<unsigned> GroupsOf(const UserEntry& user) = 0;
  virtual int GrantPortIo(const PortIoRange& range) = 0;
  virtual int RaiseRealTimeLimits() = 0;  // RLIMIT_RTPRIO and RLIMIT_MEMLOCK, soft and hard, to the top
  // The capabilities survive the change of user (PR_SET_KEEPCAPS); then, after it, only CAP_SYS_NICE and
  // CAP_IPC_LOCK are left, and they are not kept across a further change.
  virtual int KeepCapabilitiesAcrossUserChange() = 0;
  virtual int LimitCapabilitiesToRealTime() = 0;
  virtual int SetGroups(const std::vector<unsigned>& groups) = 0;
  virtual int SetGid(unsigned gid) = 0;
  virtual int SetUid(unsigned uid) = 0;
  // True when the process could become root again (setuid(0) succeeds).
  virtual bool CanRegainRoot() = 0;
  // The effective capabilities of the process among CAP_SYS_RAWIO, CAP_SYS_NICE and CAP_IPC_LOCK, by name.
  virtual std::vector<std::string> Capabilities() = 0;
};
// This host's calls; port I/O is granted by `grant_port_io` (the port layer's, which remembers the grant for
// the port it opens later). One object for the process, made on the first call.
PrivilegeCalls& HostPrivilegeCalls(int (*grant_port_io)(unsigned long from, unsigned long count));

struct PrivilegeRequest {
  std::vector<PortIoRange> port_io;  // the registers of the port named by --port
  bool realtime = false;
  std::string user;  // --user NAME; empty: SUDO_UID
};

// What the program keeps; RightsLines tells it.
struct PrivilegeOutcome {
  enum class Kind {
    NotRoot,     // nothing dropped
    Dropped,     // root until the drop, now `user`
    StayedRoot,  // root, with nobody to drop to
  };
  Kind kind = Kind::NotRoot;
  UserEntry user;
  std::vector<PortIoRange> port_io;       // granted before the drop
  std::optional<int> port_io_refused;     // errno
  bool realtime_limits = false;           // raised before the drop
  bool realtime_caps = false;             // or, where they may not be raised, CAP_SYS_NICE and CAP_IPC_LOCK kept
  std::optional<int> realtime_refused;    // errno
  std::vector<std::string> capabilities;  // of a program that is not root

  // Why the program must not go on: it is told once the language of the messages is chosen.
  enum class Failure { None, UnknownUser, BadSudoIds, Groups, Group, User, RootRegained };
  Failure failure = Failure::None;
  std::string failure_detail;  // the user's name, SUDO_UID's text
  int failure_errno = 0;
};

// The drop above. Never throws: a failure is in the outcome, and the program must then end.
PrivilegeOutcome TakeRightsAndDrop(const PrivilegeRequest& request, PrivilegeCalls& calls);
// The operator's text of the outcome's failure; empty without one.
std::string FailureText(const PrivilegeOutcome& outcome);

// What a program's arguments ask for: --port VALUE (or --port=VALUE; "sim" when missing), --realtime and
// --user NAME (or --user=NAME), anywhere before a "--".
struct RightsArguments {
  std::string port = "sim";
  bool realtime = false;
  std::string user;
};
RightsArguments RightsArgumentsOf(const std::vector<std::string>& args);

// Lines for the event log: what was kept after the drop; none for a program without rights of its own.
std::vector<std::string> RightsLines(const PrivilegeOutcome& outcome);

}  // namespace rzk
