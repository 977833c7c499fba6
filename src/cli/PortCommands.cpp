// rzk-cli ports: the parallel ports that answer the presence test, as the settings tab lists them, and the ports
// the kernel drives with the --port values that reach them. rzk-cli pins: output pins set by hand and the
// port's registers read back, to check a port and its wiring pin by pin before a machine moves.
#include <cstdint>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "base/Error.h"
#include "base/Messages.h"
#include "base/NumberText.h"
#include "cli/Command.h"
#include "form/Controller.h"
#include "lptio/DirectPortBackend.h"
#include "lptio/KernelPorts.h"
#include "lptio/PortBackendFactory.h"
#include "lptio/PortCodes.h"
#include "machine/Pins.h"
#include "sim/SimulatedPort.h"

namespace {

// One line per port of the kernel: name, base, modes and the --port values that reach it, tab-separated.
void PrintKernelPorts() {
  const std::vector<rzk::KernelPort> ports = rzk::KernelPorts();
  std::cerr << rzk::Tr("Порты ядра (/proc/sys/dev/parport): %1", {std::to_string(ports.size())}) << "\n";
  for (const rzk::KernelPort& port : ports) {
    std::string reach;
    if (port.device_present) reach = port.device;
    if (rzk::DirectPortBackend::Supported()) reach += (reach.empty() ? "" : " ") + rzk::DirectPortSpec(port.base);
    std::cout << port.name << "\t0x" << rzk::HexText(port.base) << "\t" << port.modes << "\t"
              << (reach.empty() ? "-" : reach) << "\n";
    if (!port.device_present) {
      std::cerr << rzk::Tr("%1: нет устройства %2: драйвер ppdev не загружен (sudo modprobe ppdev)",
                           {port.name, port.device})
                << "\n";
    } else if (!port.device_usable) {
      std::cerr << rzk::Tr("%1: нет прав на %2: нужна группа lp (sudo adduser $USER lp, затем войти заново)",
                           {port.name, port.device})
                << "\n";
    }
  }
}

int RunPorts(std::vector<std::string>& args) {
  const std::string spec = rzk::cli::TakeOption(args, "--port").value_or(std::string(rzk::kDefaultPortSpec));
  rzk::cli::ExpectNoMore(args);
  rzk::Controller controller(spec);
  const rzk::Machine& machine = controller.machine;
  if (!controller.Start()) {
    PrintKernelPorts();
    throw rzk::Error(machine.StartupErrorText() + " (" + machine.LptConnection.ErrorText() + ")");
  }
  const std::vector<std::string> ports = machine.SignalPins.PortAddress.Items();
  std::cerr << "rzk-cli ports: " << machine.LptConnection.Description() << ": " << ports.size()
            << (ports.size() == 1 ? " port answers\n" : " ports answer\n");
  for (const std::string& port : ports) std::cout << port << "\n";
  PrintKernelPorts();
  return 0;
}

// "5=1": an output pin and the level it is to have at the connector.
std::pair<int, bool> PinSetting(const std::string& text) {
  const std::size_t equals = text.find('=');
  int pin = 0;
  const std::string level = equals == std::string::npos ? "" : text.substr(equals + 1);
  if (equals == std::string::npos || !rzk::TryStrToInt(text.substr(0, equals), pin) || !rzk::IsOutputPin(pin) ||
      (level != "0" && level != "1")) {
    throw rzk::cli::UsageError("--set wants PIN=0 or PIN=1 with an output pin (1-9, 14, 16, 17), not '" + text + "'");
  }
  return {pin, level == "1"};
}

int RunPins(std::vector<std::string>& args) {
  const std::string spec = rzk::cli::TakeOption(args, "--port").value_or(std::string(rzk::kDefaultPortSpec));
  std::vector<std::pair<int, bool>> settings;
  while (const std::optional<std::string> setting = rzk::cli::TakeOption(args, "--set"))
    settings.push_back(PinSetting(*setting));
  rzk::cli::ExpectNoMore(args);

  rzk::Controller controller(spec);
  rzk::Machine& machine = controller.machine;
  if (!controller.Start()) {
    throw rzk::Error(machine.StartupErrorText() + " (" + machine.LptConnection.ErrorText() + ")");
  }
  // The pins belong to the port that the settings tab would choose: the first that answers.
  if (machine.SignalPins.PortAddress.Items().empty()) {
    throw rzk::Error(rzk::Tr("%1: ни один порт не отвечает", {machine.LptConnection.Description()}));
  }
  rzk::PinOperations& pins = machine.PinOps;
  for (const auto& [pin, high] : settings) {
    if (high) {
      pins.SetPinHigh(pin);
    } else {
      pins.SetPinLow(pin);
    }
  }
  const std::uint8_t code = pins.SelectedPortCode();
  const std::pair<const char*, std::uint8_t> registers[] = {
      {"data", rzk::RegData}, {"status", rzk::RegStatus}, {"control", rzk::RegControl}};
  std::cout << "port\t" << machine.SignalPins.PortAddress.Text() << "\n";
  for (const auto& [name, reg] : registers) {
    std::cout << name << "\t0x" << rzk::HexText(machine.LptConnection.ReadRegister(code, reg), 2) << "\n";
  }
  std::cout << "levels\t";
  for (int pin = rzk::kFirstPin; pin <= rzk::kLastPin; ++pin) {
    std::cout << (pin == rzk::kFirstPin ? "" : " ") << pin << "=" << (pins.PinIsHigh(pin) ? 1 : 0);
  }
  std::cout << "\n";
  return 0;
}

const rzk::cli::CommandRegistration kPorts{
    {"ports",
     "ports [--port sim|/dev/parportN|direct|direct:0xADDR]",
     "list the parallel ports that pass the presence test, in the order of the port chooser, then the kernel's "
     "ports (name, base, modes, the --port values that reach each)",
     &RunPorts,
     {rzk::cli::PortOption()},
     "ports --port /dev/parport0"}};
const rzk::cli::CommandRegistration kPins{
    {"pins",
     "pins [--port SPEC] [--set PIN=0|1]...",
     "set output pins to a level at the connector, in order, then print the chosen port's data, status and "
     "control registers and the levels of pins 1-17",
     &RunPins,
     {rzk::cli::PortOption(),
      {"--set", "PIN=0|1",
       "drive output pin PIN (1-9, 14, 16 or 17) low (0) or high (1) at the connector; "
       "may be given again for further pins, set in order; default none"}},
     "pins --port /dev/parport0 --set 2=1 --set 3=0"}};

}  // namespace
