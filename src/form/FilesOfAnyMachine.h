#pragma once
// The files that rzk-cli's verbs (run, calibrate, jog, generate, reduce) and the demonstration read may come
// from a machine whose decimal separator is the other one: these readings put every decimal of a profile (its
// mechanics and other decimal keys, the portals' X, Y and Z) and of a project (the element sizes) through
// WithMachineSeparator (base/DecimalText.h, the one conversion, which command-line decimals take too), so that
// everything written afterwards keeps this machine's separator. A number that is none either way is refused
// when the file is read, with the file, the section and key (profile) or the element and attribute (project)
// named, instead of failing later without saying where the text came from. The window keeps its own reading
// ("Загрузить профиль", "Открыть проект"): there a value is converted where it is used.
#include <string>

#include "form/Controller.h"
#include "form/ProjectTab.h"

namespace rzk {

// Controller::LoadProfile under the rule, the signals bound to the adopted step sizes.
void LoadProfileOfAnyMachine(Controller& controller, const std::string& path);
// Controller::ReadProfile under the rule.
void ReadProfileOfAnyMachine(Controller& controller, const std::string& path);
// "Открыть проект" of `path` under the rule.
void OpenProjectOfAnyMachine(ProjectTab& tab, const std::string& path);

}  // namespace rzk
