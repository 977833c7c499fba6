#pragma once
// The core of the main window: every tab's model and the machine, for one process. The Qt window and rzk-cli
// are both views over it, and tests drive it without either.
//
// Construction makes every model with its start-up values; FormCreate() then does what the window does when
// it is created (bind the signals, open the port, list the ports, fill the portal grid). FormDestroy() frees
// the port connection. Members are public and named as the controls and globals they stand for.
#include <string>

#include "base/TextLines.h"
#include "machine/MachinePosition.h"
#include "machine/MotionSettings.h"
#include "machine/PositionDisplay.h"

namespace rzk {

struct FormOptions {
  std::string port = "sim";  // port back-end: "sim", "/dev/parportN" or "direct"
};

class FormModel {
 public:
  static constexpr const char* kFirstLogLine = "События системы...";
  // Tab shown at start: the third one, "Цвета".
  static constexpr int kStartTab = 2;

  explicit FormModel(FormOptions options = {});
  FormModel(const FormModel&) = delete;
  FormModel& operator=(const FormModel&) = delete;
  ~FormModel();

  void FormCreate();
  void FormDestroy();

  const FormOptions options;

  TextLines Memo1{{kFirstLogLine}};
  MotionSettings Settings;
  MachinePosition Position;
  PositionDisplay Tablo{Position};
};

}  // namespace rzk
