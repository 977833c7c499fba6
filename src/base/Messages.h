#pragma once
// The language of what the operator reads. Russian is the program's own: each text is written in Russian where
// it is made, and that Russian text is the key of its translation. The English texts are kept in the Qt
// Linguist file data/translations/rzk_en.ts: the window takes its captions from the file's compiled form,
// rzk-cli and the core their messages from this table, read from the same file. Files never change with the
// language; only what is shown or printed does.
//
// A text of the core or of rzk-cli is marked with Tr("…"), which lupdate collects into the file as it collects
// the window's tr("…"); a text that is kept in Russian (an item of a list, a first memo line) and translated
// only where it is shown, with TrMark("…") where it is written and Translated(text) where it is shown.
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace rzk {

enum class Language { kRussian, kEnglish };

// "ru" or "en", as --lang takes them; nothing for any other name.
std::optional<Language> LanguageNamed(std::string_view name);
// The language a locale name asks for ("en_GB.UTF-8" English): English for an English locale, Russian for every
// other one, C and POSIX included.
Language LanguageOfLocale(std::string_view locale);
// The language of the messages' locale of the environment: LC_ALL, else LC_MESSAGES, else LANG.
Language SystemLanguage();

// Russian source text -> translation.
class MessageTable {
 public:
  // The finished translations of a Qt Linguist file; unfinished, vanished and obsolete ones are left out, so
  // their Russian shows. Throws Error when the text is no such file.
  static MessageTable FromLinguist(std::string_view xml);
  // The translation of `source`; nullptr when the table has none.
  const std::string* Find(std::string_view source) const;
  std::size_t size() const { return texts_.size(); }

 private:
  std::map<std::string, std::string, std::less<>> texts_;
};

// The English table from the program's data folder (translations/rzk_en.ts). Throws Error when it is missing
// or damaged.
std::shared_ptr<const MessageTable> EnglishMessages();

// What Tr gives from now on: the table's translations, or the Russian sources with none (the default).
void UseMessages(std::shared_ptr<const MessageTable> table);
// Chooses the table of `language`; English reads EnglishMessages(). Throws as that does, leaving the Russian.
void UseLanguage(Language language);
Language CurrentLanguage();

// Marks a text for the translation file and gives it back as it is.
constexpr const char* TrMark(const char* russian) { return russian; }

// A text made elsewhere in the language in use: its translation when the table holds it whole, else itself
// (the operator's own data, a text never marked).
std::string Translated(std::string_view text);

// `russian` in the language in use (the source itself where the table has no translation), its %1 … %99
// filled with `args` in one pass, so that a %2 inside an argument stays as it is. A text is translated whole,
// with its figures in place, because another language may put them in another order.
std::string Tr(const char* russian, std::initializer_list<std::string_view> args = {});

// `text` with its figures filled in as Tr fills them, untranslated.
std::string Filled(std::string_view text, std::initializer_list<std::string_view> args);

// Where a text made in one place goes: onto the screen, in the language in use, or into a file, in Russian
// whatever the language (a file's bytes never change with it).
enum class Wording { kShown, kFile };
// `text`, marked with TrMark where it is written, as Tr gives it for kShown and as Filled does for kFile.
std::string Worded(Wording wording, const char* text, std::initializer_list<std::string_view> args = {});

}  // namespace rzk
