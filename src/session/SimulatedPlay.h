#pragma once
// How a run on the simulated machine keeps time and what its motors did: rzk-cli run and the demonstration
// play alike. The profile's [SimulatedMotor] section, when it has one, gives the simulated machine motors that
// stall; the passes then go on simulated time, each wait counting as long as it would on the machine (in
// the cycles form as the profile's TimeSleep at the measured loop rate), while the simulation itself waits
// for nothing. A profile with the pace keys (PulseUs, acceleration) plays on simulated time too.
//
// Thread-safety: the thread that owns the controller, before and after the run.
#include <array>
#include <functional>
#include <string>

#include "base/Messages.h"
#include "form/Controller.h"

namespace rzk {

struct SimulatedPlay {
  bool motors = false;  // the profile has [SimulatedMotor]
  bool paced = false;   // the profile asks for PulseUs or acceleration
  bool OnSimulatedTime() const { return motors || paced; }
};

// Reads the profile at `profile_path` again for its motor section and the pace it asks for, and sets the
// simulated machine up for them; `cycles_wait_us` gives what one wait of the cycles form counts (asked only
// when it is needed: it may measure the loop). Throws Error when the section or a pace key does not read.
// REQUIRES: `controller` is on the simulated port.
SimulatedPlay PlayOnSimulatedTime(Controller& controller, const std::string& profile_path,
                                  const std::function<double()>& cycles_wait_us);

struct SimulatedOutcome {
  std::array<long long, 3> lost_steps{};
  long long LostSteps() const { return lost_steps[0] + lost_steps[1] + lost_steps[2]; }
  long long put_downs = 0;
  long long misplaced = 0;  // put down where the carriage was not where the step count had it
  double seconds = 0;       // simulated time of the passes
};
SimulatedOutcome ReadSimulatedOutcome(const SimulatedMachine& sim);

// "Потеряно шагов: X 0, Y 12, Z 0; плиток не на месте: 3 из 384".
std::string LostStepsLine(const SimulatedOutcome& outcome, Wording wording = Wording::kShown);

}  // namespace rzk
