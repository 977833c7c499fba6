#pragma once
// Port I/O asked for once, early, while the process may still be root. The kernel keeps a grant (ioperm)
// across the drop to the operator's user and gives it to every thread made after it, but after the drop it
// refuses to grant again: DirectPortBackend then uses what was granted here instead of asking.
//
// Thread-safe.

namespace rzk {

// Asks the kernel for the `count` ports from `from` (ioperm) and remembers them when granted. Returns 0 or
// the errno of the refusal (ENOSYS where this build has no port I/O).
int GrantPortIo(unsigned long from, unsigned long count);
// True when GrantPortIo granted these ports (in one range holding them all).
bool PortIoGranted(unsigned long from, unsigned long count);

}  // namespace rzk
