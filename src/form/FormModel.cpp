#include "form/FormModel.h"

#include <utility>

namespace rzk {

FormModel::FormModel(FormOptions options_in) : Controller(options_in.port), options(std::move(options_in)) {
  motion.ManualGuard.Bind(project.Work.RunActive, kManualMotionDuringRunText);
}

// The tab models go before the controller: the workers that may call into them end first.
FormModel::~FormModel() { FormDestroy(); }

}  // namespace rzk
