#pragma once
// A box the operator must close before a pass goes on (the limit message of the laying cycle). The work
// cycles only ask for it; the form's OperatorNotice shows it through the window or rzk-cli.
#include <string>

namespace rzk {

class OperatorBox {
 public:
  virtual ~OperatorBox() = default;
  // Shows `text` and returns once the operator has closed the box. Called on the work thread.
  virtual void ShowAndWait(const std::string& text) = 0;
};

}  // namespace rzk
