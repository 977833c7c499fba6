/*
 * Supplies the choices offered by the pin, level and port boxes, and pairs the pin and level boxes
 * with their names so other code can walk them in one loop. The port texts come from probing the
 * connection, so the chooser lists just the ports that answered.
 */
#include "machine/PinSettings.h"

#include "lptio/PortCodes.h"

namespace rzk {

std::vector<std::string> PinSettings::OutputPinItems() {
  // "1" must stay first: the boxes start at index 0, which gives their default. Pins 10-13 and 15
  // are left out because they are inputs.
  return {"1", "2", "3", "4", "5", "6", "7", "8", "9", "14", "16", "17"};
}

std::vector<std::string> PinSettings::AllPinItems() {
  std::vector<std::string> items;
  for (int pin = 1; pin <= 17; ++pin) items.push_back(std::to_string(pin));
  return items;
}

std::vector<std::string> PinSettings::LevelItems() { return {"0", "1"}; }

// The pointers lead into this object, so the result must not outlive it.
std::vector<std::pair<std::string, ItemList*>> PinSettings::NamedBoxes() {
  return {{"XStepPin", &XStepPin},       {"YStepPin", &YStepPin},
          {"ZStepPin", &ZStepPin},       {"XDirPin", &XDirPin},
          {"XDirLevel", &XDirLevel},     {"YDirPin", &YDirPin},
          {"YDirLevel", &YDirLevel},     {"ZDirPin", &ZDirPin},
          {"ZDirLevel", &ZDirLevel},     {"Cntrl1Pin", &Cntrl1Pin},
          {"Cntrl1Level", &Cntrl1Level}, {"Cntrl2Pin", &Cntrl2Pin},
          {"Cntrl2Level", &Cntrl2Level}, {"XKPin", &XKPin},
          {"XKLevel", &XKLevel},         {"YKPin", &YKPin},
          {"YKLevel", &YKLevel},         {"ZKPin", &ZKPin},
          {"ZKLevel", &ZKLevel},         {"EnablePin", &EnablePin},
          {"EnableLevel", &EnableLevel}};
}

std::vector<std::string> PresentPortTexts(TLptPortConnection& connection) {
  // PortCodeForText matches these texts exactly; respelled as "$3bc", the first would select
  // PortCodeLpt3.
  static const std::pair<std::uint8_t, const char*> kPorts[] = {
      {PortCodeLpt1, "$3BC"}, {PortCodeLpt2, "$378"}, {PortCodeLpt3, "$278"}};
  std::vector<std::string> texts;
  for (const auto& [code, text] : kPorts)
    if (connection.PortPresent(code)) texts.emplace_back(text);
  return texts;
}

void FillPortList(TLptPortConnection& connection, ItemList& port_address) {
  port_address.Clear();
  const std::vector<std::string> texts = PresentPortTexts(connection);
  port_address.SetItems(texts);
  // With no port found, index 0 would name no item, so nothing is selected.
  if (!texts.empty()) port_address.SetItemIndex(0);
}

}  // namespace rzk
