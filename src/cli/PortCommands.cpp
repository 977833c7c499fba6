// rzk-cli ports: the parallel ports that answer the presence test, as the settings tab lists them.
#include <iostream>
#include <string>
#include <vector>

#include "base/Error.h"
#include "cli/Command.h"
#include "form/Controller.h"
#include "sim/SimulatedPort.h"

namespace {

int RunPorts(std::vector<std::string>& args) {
  const std::string spec = rzk::cli::TakeOption(args, "--port").value_or(std::string(rzk::kDefaultPortSpec));
  rzk::cli::ExpectNoMore(args);
  rzk::Controller controller(spec);
  const rzk::Machine& machine = controller.machine;
  if (!controller.Start()) {
    throw rzk::Error(machine.StartupErrorText() + " (" + machine.LptConnection.ErrorText() + ")");
  }
  const std::vector<std::string> ports = machine.SignalPins.ComboBox1.Items();
  std::cerr << "rzk-cli ports: " << machine.LptConnection.Description() << ": " << ports.size()
            << (ports.size() == 1 ? " port answers\n" : " ports answer\n");
  for (const std::string& port : ports) std::cout << port << "\n";
  return 0;
}

const rzk::cli::CommandRegistration kPorts{
    {"ports",
     "ports [--port sim|/dev/parportN|direct]",
     "list the parallel ports that pass the presence test, in the order of the port chooser",
     &RunPorts,
     {rzk::cli::PortOption()},
     "ports --port /dev/parport0"}};

}  // namespace
