/*
 * Chooses the window's language and switches Qt's captions and the core's messages together,
 * installing a translator for English and none for Russian.
 */
#include "app/Language.h"

#include <QCoreApplication>
#include <QTranslator>

#include "base/Error.h"

namespace rzk::app {

std::optional<Language> ChosenLanguage(const QString& option) {
  if (option.isEmpty()) return SystemLanguage();
  return LanguageNamed(option.toStdString());
}

void UseWindowLanguage(Language language) {
  // One translator for the life of the program; a second call swaps what it holds.
  static QTranslator* translator = nullptr;
  if (translator) {
    QCoreApplication::removeTranslator(translator);
    delete translator;
    translator = nullptr;
  }
  if (language == Language::kEnglish) {
    auto english = std::make_unique<QTranslator>();
    // Loading comes before UseLanguage, so a failed load throws with the core's language unchanged
    // and the unique_ptr frees the translator.
    if (!english->load(":/i18n/rzk_en.qm")) throw Error("Перевод окна rzk_en.qm не встроен в программу");
    UseLanguage(language);
    translator = english.release();
    QCoreApplication::installTranslator(translator);
  } else {
    UseLanguage(language);
  }
}

}  // namespace rzk::app
