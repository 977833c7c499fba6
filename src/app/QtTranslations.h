#pragma once
// The toolkit's own dialogs (file, colour, message boxes) speak Russian like the rest of the window: the
// toolkit's catalogue from the system's translations is installed into the application.
#include <QString>
#include <QTranslator>
#include <memory>

namespace rzk::app {

// Installs the toolkit's Russian catalogue into the running application; the application keeps it while the
// returned translator lives. Returns nullptr, with `*problem` saying why, when the catalogue is not found.
std::unique_ptr<QTranslator> InstallQtTranslations(QString* problem = nullptr);

}  // namespace rzk::app
