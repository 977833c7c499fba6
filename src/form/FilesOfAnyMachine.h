#pragma once
// The one rule for numbers in the files that rzk-cli's verbs (run, calibrate, jog, generate, reduce) and the
// demonstration read: a profile or a project may come from a machine whose decimal separator is the other
// one, so a decimal written with '.' or with ',' is taken with this machine's; everything they write keeps
// this machine's separator. A number that is none either way is refused when the file is read, with the file,
// the section and key (profile) or the element and attribute (project) named, instead of failing later
// without saying where the text came from. The window keeps its own reading ("Загрузить профиль",
// "Открыть проект"): there a value is converted where it is used.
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
