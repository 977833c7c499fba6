#include "form/FormModel.h"

#include <algorithm>
#include <utility>

#include "base/NumberText.h"
#include "form/BusyWaitRate.h"
#include "project/JobEstimate.h"

namespace rzk {

FormModel::FormModel(FormOptions options_in) : options(std::move(options_in)), controller(options.port) {
  motion.ManualGuard.Bind(project.Work.RunActive, kManualMotionDuringRunText);
  run.ProfileFingerprintOf = [this] {
    return ProfileFingerprint(ComparableProfileText(Settings, machine.SignalPins, portals));
  };
  project.JobTimeOf = [this](bool burning) {
    const PaceSettings pace_settings = ReadPaceSettings(Settings);
    double cycles_wait_us = 0;
    if (pace_settings.form == PaceForm::Cycles) {
      // The loop's rate is measured once: it is the machine's, not the matrix's.
      if (iterations_per_us_ == 0) iterations_per_us_ = MeasureBusyWaitIterationsPerMicrosecond(0.02);
      cycles_wait_us = static_cast<double>(std::max(StrToInt(Settings.TimeSleep.Get()), -1) + 1LL) / iterations_per_us_;
    }
    EstimateJob job =
        EstimateJobOf(project, portals, Settings, {Position.PosX.load(), Position.PosY.load(), Position.PosZ.load()});
    job.burn = burning;
    return EstimateJobTime(job, pace_settings, cycles_wait_us);
  };
}

// The tab models go before the controller: the workers that may call into them end first.
FormModel::~FormModel() { FormDestroy(); }

}  // namespace rzk
