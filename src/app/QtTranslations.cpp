/*
 * Loads Qt's Russian texts from the library's own translations folder and installs them only once
 * the load has succeeded.
 */
#include "app/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace rzk::app {

std::unique_ptr<QTranslator> InstallQtTranslations(QString* problem) {
  // qtbase holds the dialogs' and the standard buttons' texts.
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  auto translator = std::make_unique<QTranslator>();
  // The longer name is tried before the shorter: qtbase_ru_RU.qm, then qtbase_ru.qm.
  if (!translator->load(QLocale(QLocale::Russian, QLocale::Russia), "qtbase", "_", folder)) {
    if (problem) *problem = "qtbase_ru.qm is not in " + folder;
    return nullptr;
  }
  QCoreApplication::installTranslator(translator.get());
  return translator;
}

}  // namespace rzk::app
