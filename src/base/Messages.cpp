/*
 * Gives the operator's texts in the language in use: the whole Russian text is looked up in one
 * process-wide table, then its numbered figures are filled in. UseLanguage stores a table parsed
 * from the Linguist file, or a null pointer for Russian, and Tr and Translated load that pointer
 * anew on each call. A text the table lacks comes out in its source wording.
 */
#include "base/Messages.h"

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <pugixml.hpp>

#include "base/DataLocation.h"
#include "base/Error.h"
#include "base/FileIO.h"

namespace rzk {
namespace {

// Read by every thread that prints, replaced only at start (and by tests), so it is swapped whole.
std::atomic<std::shared_ptr<const MessageTable>> g_messages;

// Without `stop` in the text, find gives npos and substr then keeps the whole text, so the calls
// can be nested whatever parts a locale name has.
std::string_view Before(std::string_view text, char stop) { return text.substr(0, text.find(stop)); }

}  // namespace

std::optional<Language> LanguageNamed(std::string_view name) {
  if (name == "ru") return Language::kRussian;
  if (name == "en") return Language::kEnglish;
  return std::nullopt;
}

Language LanguageOfLocale(std::string_view locale) {
  // "en", "en_US", "en_GB.UTF-8", "en@euro": the language is what comes before the territory.
  const std::string_view language = Before(Before(Before(locale, '_'), '.'), '@');
  return language == "en" ? Language::kEnglish : Language::kRussian;
}

Language SystemLanguage() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    // An empty variable counts as unset, but the first one with a value decides alone: LC_ALL=C
    // with LANG=en_US gives Russian.
    if (value && *value) return LanguageOfLocale(value);
  }
  return Language::kRussian;
}

MessageTable MessageTable::FromLinguist(std::string_view xml) {
  pugi::xml_document document;
  const pugi::xml_parse_result parsed = document.load_buffer(xml.data(), xml.size());
  const pugi::xml_node root = document.child("TS");
  // Without the table this cannot be translated: said in both languages.
  if (!parsed || !root)
    throw Error(
        "Файл переводов повреждён: это не файл Qt Linguist (.ts). The translation file is damaged: it is no "
        "Qt Linguist file (.ts)");
  MessageTable table;
  for (const pugi::xml_node context : root.children("context"))
    for (const pugi::xml_node message : context.children("message")) {
      const pugi::xml_node translation = message.child("translation");
      const std::string_view type = translation.attribute("type").value();
      const std::string text = translation.text().get();
      // A message without a translation node yields empty strings here and is skipped. Contexts
      // are not part of the key: when two hold the same source, emplace keeps the first
      // translation.
      if (type.empty() && !text.empty()) table.texts_.emplace(message.child_value("source"), text);
    }
  return table;
}

const std::string* MessageTable::Find(std::string_view source) const {
  // The map's transparent comparison finds a string_view without building a string. The pointer
  // returned is good only while the table lives.
  const auto found = texts_.find(source);
  return found == texts_.end() ? nullptr : &found->second;
}

std::shared_ptr<const MessageTable> EnglishMessages() {
  const std::optional<std::filesystem::path> file = FindDataFile("translations/rzk_en.ts");
  if (!file)
    throw Error(
        "Файл переводов translations/rzk_en.ts не найден в папке данных программы. The English texts "
        "(translations/rzk_en.ts) are not in the program's data folder");
  try {
    return std::make_shared<const MessageTable>(
        MessageTable::FromLinguist(ReadWholeFile(file->string(), FileKind::kOther)));
  } catch (const Error& e) {
    // The table is what would translate this, so it is said as above, with the file.
    throw Error("\"" + file->string() + "\": " + e.what());
  }
}

void UseMessages(std::shared_ptr<const MessageTable> table) { g_messages.store(std::move(table)); }

// The English table is read in full before anything is stored, so a throw leaves the table in use
// as it was.
void UseLanguage(Language language) { UseMessages(language == Language::kEnglish ? EnglishMessages() : nullptr); }

// Any table at all counts as English, even one without entries.
Language CurrentLanguage() { return g_messages.load() ? Language::kEnglish : Language::kRussian; }

std::string Translated(std::string_view text) {
  const std::shared_ptr<const MessageTable> table = g_messages.load();
  const std::string* english = table ? table->Find(text) : nullptr;
  return english ? *english : std::string(text);
}

std::string Filled(std::string_view text, std::initializer_list<std::string_view> args) {
  if (args.size() == 0) return std::string(text);
  std::string filled;
  filled.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // %1 … %99: two digits when the second one still names an argument ("%10" of ten, "%1" and "0" of three).
    std::size_t digits = 0, n = 0;
    for (std::size_t k = i + 1;
         text[i] == '%' && k < text.size() && k <= i + 2 && std::isdigit(static_cast<unsigned char>(text[k])); ++k) {
      const std::size_t longer = n * 10 + static_cast<std::size_t>(text[k] - '0');
      // With three arguments "%10" takes the 1, stops at 10 and gives the first argument followed
      // by "0". "%0" and "%4" name no argument, so they stay in the text as written.
      if (longer < 1 || longer > args.size()) break;
      n = longer;
      digits = k - i;
    }
    if (digits) {
      filled += args.begin()[n - 1];
      // This lands on the last digit, and the loop's own step moves past it.
      i += digits;
    } else {
      filled += text[i];
    }
  }
  return filled;
}

std::string Worded(Wording wording, const char* text, std::initializer_list<std::string_view> args) {
  return wording == Wording::kFile ? Filled(text, args) : Tr(text, args);
}

std::string Tr(const char* russian, std::initializer_list<std::string_view> args) {
  // The local pointer must outlive `english`, which points into the table: another thread may swap
  // the table meanwhile.
  const std::shared_ptr<const MessageTable> table = g_messages.load();
  const std::string* english = table ? table->Find(russian) : nullptr;
  return Filled(english ? std::string_view(*english) : std::string_view(russian), args);
}

}  // namespace rzk
