// rzk-cli ports: the parallel ports that answer the presence test, as the settings tab lists them.
#include <iostream>
#include <string>
#include <vector>

#include "base/Error.h"
#include "base/TextLines.h"
#include "cli/Command.h"
#include "lptio/PortBackendFactory.h"
#include "machine/Machine.h"
#include "machine/MotionSettings.h"

namespace {

int RunPorts(std::vector<std::string>& args) {
  const std::string spec = rzk::cli::TakeOption(args, "--port").value_or(std::string(rzk::kDefaultPortSpec));
  rzk::cli::ExpectNoMore(args);
  rzk::MotionSettings settings;
  rzk::TextLines Memo1;
  rzk::Machine machine(spec, settings, Memo1);
  if (!machine.LptConnection.IsOpen()) {
    throw rzk::Error(machine.StartupErrorText() + " (" + machine.LptConnection.ErrorText() + ")");
  }
  machine.FillPortList();
  const std::vector<std::string> ports = machine.SignalPins.ComboBox1.Items();
  std::cerr << "rzk-cli ports: " << machine.LptConnection.Description() << ": " << ports.size()
            << (ports.size() == 1 ? " port answers\n" : " ports answer\n");
  for (const std::string& port : ports) std::cout << port << "\n";
  return 0;
}

const rzk::cli::CommandRegistration kPorts{
    {"ports", "ports [--port sim|/dev/parportN|direct]",
     "list the parallel ports that pass the presence test, in the order of the port chooser", &RunPorts}};

}  // namespace
