// rzk: the RZK machine controller window.
#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QMessageBox>
#include <QTabWidget>
#include <QTranslator>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Language.h"
#include "app/MainWindow.h"
#include "app/Places.h"
#include "app/QtTranslations.h"
#include "app/Startup.h"
#include "base/Messages.h"
#include "base/NumberText.h"
#include "form/FormModel.h"
#include "form/RootRights.h"

namespace {

// --help and --version only print: they must work where no display is, as they do in a terminal over ssh.
bool AsksOnlyForText(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") break;
    if (arg == "-h" || arg == "--help" || arg == "-?" || arg == "--help-all" || arg == "-v" || arg == "--version")
      return true;
  }
  return false;
}

// The help names the window's captions as the window would show them: in the language of --lang, else the
// system's. Chosen before the options are described; a wrong --lang is refused by the parser later.
void UseLanguageOfArguments(int argc, char** argv) {
  QString name;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--lang" && i + 1 < argc) name = QString::fromLocal8Bit(argv[i + 1]);
    if (arg.rfind("--lang=", 0) == 0) name = QString::fromLocal8Bit(argv[i] + 7);
  }
  const std::optional<rzk::Language> language = rzk::app::ChosenLanguage(name);
  try {
    if (language) rzk::UseLanguage(*language);
  } catch (const std::exception&) {
    // The captions stay Russian, as the window would.
  }
}

QString Caption(const char* caption) { return QString::fromStdString(rzk::Translated(caption)); }

void NameTheApplication() {
  QCoreApplication::setApplicationName("RZK");
  QCoreApplication::setApplicationVersion(RZK_VERSION);
}

}  // namespace

int main(int argc, char** argv) {
  // Started as root: the port and real time taken, then the operator's user, before any thread or file.
  const rzk::PrivilegeOutcome rights = rzk::DropRootRights(std::vector<std::string>(argv + 1, argv + argc));
  if (AsksOnlyForText(argc, argv)) UseLanguageOfArguments(argc, argv);
  QCommandLineParser parser;
  parser.setApplicationDescription("RZK mosaic machine controller");
  parser.addHelpOption();
  parser.addVersionOption();
  QCommandLineOption port_option("port", "Port back-end: sim (default), /dev/parportN or direct.", "SPEC", "sim");
  QCommandLineOption profile_option("profile", "Machine profile to load at start.", "FILE.ini");
  QCommandLineOption tab_option("tab", "Tab to show at start, 1 to 6 (default 3, \"" + Caption("Цвета") + "\").", "N");
  parser.addOption(tab_option);
  QCommandLineOption project_option("project", "Project file to open at start (shown on its tab).", "FILE.rzk");
  QCommandLineOption matrix_option("matrix", "With --project: the matrix to choose, from 1.", "K");
  QCommandLineOption demo_option("demo",
                                 "Prepare the demonstration: the demo picture made into a project in DIR, "
                                 "opened with its first matrix chosen, ready for \"" +
                                     Caption("Старт") + "\".",
                                 "DIR");
  parser.addOption(demo_option);
  QCommandLineOption realtime_option(
      "realtime",
      "Real-time stepping (SCHED_FIFO, locked memory, the last two cores) for the stepping "
      "threads, as the priority \"" +
          Caption("Критичный") + "\" asks for it.");
  parser.addOption(realtime_option);
  QCommandLineOption user_option("user",
                                 "Started as root (sudo): the user to work as once the port's registers and real "
                                 "time are taken (by default the one sudo names); the settings and the files "
                                 "saved are that user's.",
                                 "NAME");
  parser.addOption(user_option);
  QCommandLineOption lang_option("lang", "Language of the window: ru (its own) or en; by default the system's.",
                                 "LANG");
  parser.addOption(lang_option);
  parser.addOption(port_option);
  parser.addOption(profile_option);
  parser.addOption(project_option);
  parser.addOption(matrix_option);
  if (AsksOnlyForText(argc, argv)) {
    QCoreApplication text_only(argc, argv);
    NameTheApplication();
    parser.process(text_only);  // prints the help or the version and ends the program
    return 0;
  }

  QApplication app(argc, argv);
  NameTheApplication();
  QApplication::setApplicationDisplayName("RZK");
  rzk::InitDecimalSeparatorFromLocale();
  parser.process(app);
  const std::optional<rzk::Language> language = rzk::app::ChosenLanguage(parser.value(lang_option));
  if (!language) {
    std::fprintf(stderr, "rzk: --lang takes ru or en, not '%s'\n", qPrintable(parser.value(lang_option)));
    return 2;
  }
  try {
    rzk::app::UseWindowLanguage(*language);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "rzk: %s\n", e.what());  // the window stays in Russian
  }
  if (rights.failure != rzk::PrivilegeOutcome::Failure::None) {
    std::fprintf(stderr, "rzk: %s\n", rzk::FailureText(rights).c_str());
    return 1;
  }
  // In Russian the toolkit's own dialogs speak Russian too; in English they keep their own texts.
  std::unique_ptr<QTranslator> qt_texts;
  if (rzk::CurrentLanguage() == rzk::Language::kRussian) {
    QString no_qt_texts;
    qt_texts = rzk::app::InstallQtTranslations(&no_qt_texts);
    if (!qt_texts) qWarning("rzk: the toolkit's dialogs stay in English: %s", qPrintable(no_qt_texts));
  }

  rzk::FormOptions options;
  options.port = parser.value(port_option).toStdString();
  std::unique_ptr<rzk::FormModel> form;
  try {
    form = std::make_unique<rzk::FormModel>(options);
  } catch (const std::exception& e) {
    QMessageBox::critical(nullptr, "ERROR", QString::fromStdString(e.what()));
    return 2;
  }
  for (const std::string& line : rzk::RightsLines(rights)) form->Memo1.Add(line);
  if (parser.isSet(realtime_option)) form->machine.SetRealTimeStepping(true);
  rzk::app::Places places(rzk::app::Places::UserFile());
  rzk::app::TForm1 window(*form);
  new rzk::app::PlacesKeeper(window, *form, places);  // owned by the window
  rzk::app::StartRequest request;
  request.profile_path = parser.value(profile_option);
  request.remembered_profile = places.LastProfile();
  request.offer_demo_profile = true;
  request.project_path = parser.value(project_option);
  request.matrix = parser.value(matrix_option).toInt();
  request.demo_dir = parser.value(demo_option);
  const bool go_on = rzk::app::FormCreate(*form, &window, request);
  // A project named at start is shown on its tab, ready for "Старт".
  if (!request.project_path.isEmpty() || !request.demo_dir.isEmpty()) window.PageControl1()->setCurrentIndex(5);
  if (parser.isSet(tab_option)) window.PageControl1()->setCurrentIndex(parser.value(tab_option).toInt() - 1);
  if (go_on) window.show();
  const int code = QApplication::exec();
  form->FormDestroy();
  return go_on ? code : 1;
}
