#pragma once
// The back-ends of the real ports, named on the command line by --port. The simulated port is not one of
// them: the assembly that chooses the back-end makes it beside the simulated machine.
#include <memory>
#include <string>
#include <string_view>

#include "base/Error.h"
#include "lptio/PortBackend.h"

namespace rzk {

// "/dev/parportN" or any path: the Linux ppdev device at that path.
// "direct": x86 port I/O at $3BC, $378, $278 (root only); "direct:0xD010" (or "direct:$D010") the one port at
// that base, for a card outside the standard addresses. "driver" (Windows builds): the LPT driver. A port that cannot
// be opened still gives a back-end, whose IsOpen() is false and whose LastErrorCode()/ErrorText() say why. Throws Error
// for a value that names no back-end (PortSpecError: also a base not written in hex, or whose registers would
// run past the I/O space), "direct" on a system without x86 port I/O, or "driver"
// outside Windows.
std::unique_ptr<PortBackend> MakePortBackend(std::string_view spec);

// The base address of a "direct:ADDR" value; throws PortSpecError as MakePortBackend does.
unsigned DirectPortBase(std::string_view spec);
// The --port value that reaches the port at `base` by port I/O: "direct" for $3BC, $378 and $278, which it
// reaches as they are, else "direct:0xD010".
std::string DirectPortSpec(unsigned base);

// A --port value that names no back-end at all: a slip of the command line, not a port that failed.
class PortSpecError : public Error {
 public:
  using Error::Error;
};

}  // namespace rzk
