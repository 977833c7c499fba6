/*
 * Puts a controller's simulated machine on simulated time when the profile asks for it, and
 * afterwards gathers what that machine recorded into one outcome and its text line. The setup
 * belongs before the run: the motors and the pacer's clock-only mode must be in place when the
 * first pass waits.
 */
#include "session/SimulatedPlay.h"

#include "base/Error.h"
#include "base/Messages.h"
#include "base/NumberText.h"
#include "machine/PassPacer.h"
#include "profile/MachineProfile.h"
#include "sim/SimulatedMotorSection.h"

namespace rzk {

SimulatedPlay PlayOnSimulatedTime(Controller& controller, const std::string& profile_path,
                                  const std::function<double()>& cycles_wait_us) {
  SimulatedMachine* sim = controller.Simulator();
  if (!sim) throw Error(Tr("Время имитации есть только у имитатора станка (порт sim)"));
  SimulatedPlay play;
  const auto motors = ReadSimulatedMotors(ReadMachineProfileFile(profile_path));
  play.motors = motors.has_value();
  play.paced = ReadPaceSettings(controller.Settings).form != PaceForm::Cycles;
  // With neither motors nor a pace other than cycles, this returns before the machine or the pacer
  // is changed and without calling cycles_wait_us.
  if (!play.OnSimulatedTime()) return play;
  sim->SetMotors(motors);
  controller.motion.Pacer.SetCyclesWaitUs(cycles_wait_us());
  controller.motion.Pacer.SetClockOnly(true);
  return play;
}

SimulatedOutcome ReadSimulatedOutcome(const SimulatedMachine& sim) {
  SimulatedOutcome outcome;
  for (const Axis axis : kAxes) outcome.lost_steps[AxisIndex(axis)] = sim.LostSteps(axis);
  const std::vector<PutDown> real = sim.PutDowns();
  const std::vector<StepPosition> counted = sim.CountedPutDowns();
  outcome.put_downs = static_cast<long long>(real.size());
  // The two lists are copied under separate locks, so the shorter one bounds the loop. A put-down
  // at X 10 that was counted at X 12 adds 1.
  for (std::size_t i = 0; i < real.size() && i < counted.size(); ++i) outcome.misplaced += !(real[i].at == counted[i]);
  outcome.seconds = sim.ClockSeconds();
  return outcome;
}

std::string LostStepsLine(const SimulatedOutcome& outcome, Wording wording) {
  return Worded(wording, TrMark("Потеряно шагов: X %1, Y %2, Z %3; плиток не на месте: %4 из %5"),
                {IntToStr(outcome.lost_steps[0]), IntToStr(outcome.lost_steps[1]), IntToStr(outcome.lost_steps[2]),
                 IntToStr(outcome.misplaced), IntToStr(outcome.put_downs)});
}

}  // namespace rzk
