/*
 * Loads a small Linguist file held in a string and checks lookup, placeholder filling and the
 * choice of language. The table in use is shared state behind Tr and CurrentLanguage: UseMessages
 * swaps it, and a null table means Russian, where Tr gives its source text back. Tests that need
 * the English table go through the fixture; the others call Filled, MessageTable or the language
 * functions directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/Error.h"
#include "base/Messages.h"

namespace rzk {
namespace {

// Five messages in two contexts, of which "Старт", "Картинка..." and "Стоп" are finished; these
// make up the size of 3 checked further down.
constexpr const char kLinguist[] = R"(<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="ru_RU">
<context>
    <name>rzk</name>
    <message>
        <source>Старт</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Картинка %1 x %2, цветов %3</source>
        <translation>Picture %1 x %2, %3 colours</translation>
    </message>
    <message>
        <source>Новый текст</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Старый текст</source>
        <translation type="vanished">Old text</translation>
    </message>
</context>
<context>
    <name>rzk::app::RunPanel</name>
    <message>
        <source>Стоп</source>
        <translation>Stop</translation>
    </message>
</context>
</TS>
)";

// Puts the table in use for one test and the Russian back after it.
class MessagesTest : public ::testing::Test {
 protected:
  void SetUp() override { UseMessages(std::make_shared<const MessageTable>(MessageTable::FromLinguist(kLinguist))); }
  // Without this the English table would stay in use for whichever test runs next in the process.
  void TearDown() override { UseMessages(nullptr); }
};

TEST_F(MessagesTest, GivesTheFinishedTranslationsOfEveryContext) {
  EXPECT_EQ(CurrentLanguage(), Language::kEnglish);
  EXPECT_EQ(Tr("Старт"), "Start");
  // This text stands in the second context, yet Tr is given no context: entries of both are found
  // by source text alone.
  EXPECT_EQ(Tr("Стоп"), "Stop");
  // Unfinished and vanished entries, and texts the file does not hold, show in Russian.
  EXPECT_EQ(Tr("Новый текст"), "Новый текст");
  EXPECT_EQ(Tr("Старый текст"), "Старый текст");
  EXPECT_EQ(Tr("Нет в файле"), "Нет в файле");
  UseMessages(nullptr);
  EXPECT_EQ(CurrentLanguage(), Language::kRussian);
  EXPECT_EQ(Tr("Старт"), "Старт");
}

TEST_F(MessagesTest, FillsTheFiguresIntoTheTranslation) {
  EXPECT_EQ(Tr("Картинка %1 x %2, цветов %3", {"24", "16", "9"}), "Picture 24 x 16, 9 colours");
  // An argument is never filled in again, and a % without its argument stays.
  EXPECT_EQ(Tr("Картинка %1 x %2, цветов %3", {"%2", "100%", "%"}), "Picture %2 x 100%, % colours");
  // With a single argument only %1 is replaced; %2 and %3 stay as written.
  EXPECT_EQ(Tr("Картинка %1 x %2, цветов %3", {"1"}), "Picture 1 x %2, %3 colours");
  UseMessages(nullptr);
  // Filling works without a table too, on the Russian source text itself.
  EXPECT_EQ(Tr("Картинка %1 x %2, цветов %3", {"24", "16", "9"}), "Картинка 24 x 16, цветов 9");
}

TEST(FilledTest, TakesTwoDigitsWhileTheyNameAnArgument) {
  const std::initializer_list<std::string_view> ten = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"};
  // %10 takes the tenth argument, "j". There is no eleventh, so %11 is read as %1 followed by a
  // plain 1 and gives "a1".
  EXPECT_EQ(Filled("%10 %1 %9; %11", ten), "j a i; a1");
  // With three arguments %10 falls back to %1 and a 0, giving "a0". Numbering starts at 1, so %0
  // stays, and so does a lone % at the end.
  EXPECT_EQ(Filled("%10, %0 и %", {"a", "b", "c"}), "a0, %0 и %");
  EXPECT_EQ(Filled("%1", {}), "%1");
}

TEST(MessageTableTest, RefusesWhatIsNoLinguistFile) {
  EXPECT_THROW(MessageTable::FromLinguist("<html><body/></html>"), Error);
  // The root is right here, but the elements are never closed.
  EXPECT_THROW(MessageTable::FromLinguist("<TS><context>"), Error);
  EXPECT_EQ(MessageTable::FromLinguist(kLinguist).size(), 3u);
}

TEST(LanguageTest, TheLocaleOrTheOptionNamesTheLanguage) {
  // The language code has to be exactly "en", ended by the end of the text, '_' or '@' in these
  // cases; "eng" therefore counts as Russian, as do "C", the empty name and other languages.
  const struct {
    const char* locale;
    Language language;
  } cases[] = {
      {"en", Language::kEnglish},      {"en_GB.UTF-8", Language::kEnglish}, {"en_US", Language::kEnglish},
      {"en@euro", Language::kEnglish}, {"ru_RU.UTF-8", Language::kRussian}, {"de_DE.UTF-8", Language::kRussian},
      {"C", Language::kRussian},       {"C.UTF-8", Language::kRussian},     {"POSIX", Language::kRussian},
      {"", Language::kRussian},        {"eng", Language::kRussian}};
  for (const auto& c : cases) EXPECT_EQ(LanguageOfLocale(c.locale), c.language) << c.locale;
  EXPECT_EQ(LanguageNamed("en"), Language::kEnglish);
  EXPECT_EQ(LanguageNamed("ru"), Language::kRussian);
  // An unknown option gives no language at all, whereas LanguageOfLocale falls back to Russian for
  // "de_DE.UTF-8".
  EXPECT_FALSE(LanguageNamed("de"));
  EXPECT_FALSE(LanguageNamed(""));
}

}  // namespace
}  // namespace rzk
