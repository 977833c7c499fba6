#pragma once
// The "LPT пины" panel of the settings tab: one editable pin box per machine signal and a level box for
// each signal where polarity matters, plus the installed-port chooser PortAddress. The texts are the
// settings; BindSignals reads them, the machine profile saves and loads them.
//
// Thread-safe: every box is an ItemList.
#include <string>
#include <utility>
#include <vector>

#include "base/ItemList.h"
#include "lptio/LptPortConnection.h"

namespace rzk {

struct PinSettings {
  // Items offered: output pins "1".."9", "14", "16", "17"; all pins "1".."17"; levels "0", "1".
  static std::vector<std::string> OutputPinItems();
  static std::vector<std::string> AllPinItems();
  static std::vector<std::string> LevelItems();

  // Form defaults: every pin box "1", every level box "0".
  ItemList XStepPin{OutputPinItems(), 0};
  ItemList YStepPin{OutputPinItems(), 0};
  ItemList ZStepPin{OutputPinItems(), 0};
  ItemList XDirPin{OutputPinItems(), 0};
  ItemList XDirLevel{LevelItems(), 0};
  ItemList YDirPin{OutputPinItems(), 0};
  ItemList YDirLevel{LevelItems(), 0};
  ItemList ZDirPin{OutputPinItems(), 0};
  ItemList ZDirLevel{LevelItems(), 0};
  ItemList Cntrl1Pin{OutputPinItems(), 0};  // "Упр1": the gripper
  ItemList Cntrl1Level{LevelItems(), 0};
  ItemList Cntrl2Pin{OutputPinItems(), 0};  // "Упр2"
  ItemList Cntrl2Level{LevelItems(), 0};
  ItemList XKPin{AllPinItems(), 0};  // limit switches
  ItemList XKLevel{LevelItems(), 0};
  ItemList YKPin{AllPinItems(), 0};
  ItemList YKLevel{LevelItems(), 0};
  ItemList ZKPin{AllPinItems(), 0};
  ItemList ZKLevel{LevelItems(), 0};
  ItemList EnablePin{AllPinItems(), 0};
  ItemList EnableLevel{LevelItems(), 0};

  // "Адрес текущего базового порта LPT": the ports that answered the presence test; its text picks the
  // port of every pin operation.
  ItemList PortAddress;

  // The pin and level boxes by control name, in binding order (PortAddress excluded), for the profile and
  // the panel.
  std::vector<std::pair<std::string, ItemList*>> NamedBoxes();
};

// Start-up port list: clears `port_address`, adds "$3BC", "$378", "$278" for each port that passes the presence
// test, in that order, and selects the first item if there is one.
void FillPortList(TLptPortConnection& connection, ItemList& port_address);

// The texts that FillPortList would list, without touching a combo box (rzk-cli ports).
std::vector<std::string> PresentPortTexts(TLptPortConnection& connection);

}  // namespace rzk
