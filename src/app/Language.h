#pragma once
// The window's language: Russian, its own, or English from the compiled translation built into the program.
#include <QString>
#include <optional>

#include "base/Messages.h"

namespace rzk::app {

// The language --lang names ("ru", "en"); the system's when the option is empty; nothing for another name.
std::optional<Language> ChosenLanguage(const QString& option);

// Puts the window's captions (tr) and the core's messages (Tr) into `language`. Throws Error when the English
// texts cannot be read; the window then stays Russian.
void UseWindowLanguage(Language language);

}  // namespace rzk::app
