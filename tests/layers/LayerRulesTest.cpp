// The house rules the build keeps: every #include points down the layers, and Qt stays in the window.
//
//   base <- lptio <- machine <- profile <- sim <- project <- form <- session <- cli, app
//   base <- host <- machine
//   base <- imaging <- project
//
// host is the operating system's door (threads, real-time scheduling, reserved cores, waits): it knows no
// port and no machine. sim is the simulated machine and its port, a back-end like the real ones that the
// assembly plugs in: the port and machine rooms below it do not know it. imaging is pure picture work: it knows neither
// the machine nor its profile. session holds the run's use cases over the tab models of form, which do not know it.
// cli and app are two views over session and form and never include each other. tests/<layer> keep the rules of
// their layer.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// What each layer may include besides itself.
const std::map<std::string, std::set<std::string>>& AllowedBelow() {
  static const std::map<std::string, std::set<std::string>> allowed = [] {
    std::map<std::string, std::set<std::string>> a;
    a["base"] = {};
    a["lptio"] = {"base"};
    a["host"] = {"base"};
    a["machine"] = {"base", "lptio", "host"};
    a["profile"] = {"base", "lptio", "host", "machine"};
    a["sim"] = {"base", "lptio", "host", "machine", "profile"};
    a["imaging"] = {"base"};
    a["project"] = {"base", "lptio", "host", "machine", "profile", "sim", "imaging"};
    a["form"] = {"base", "lptio", "host", "machine", "profile", "sim", "imaging", "project"};
    a["session"] = {"base", "lptio", "host", "machine", "profile", "sim", "imaging", "project", "form"};
    a["cli"] = {"base", "lptio", "host", "machine", "profile", "sim", "imaging", "project", "form", "session"};
    a["app"] = {"base", "lptio", "host", "machine", "profile", "sim", "imaging", "project", "form", "session"};
    return a;
  }();
  return allowed;
}

bool IsLayer(const std::string& name) { return AllowedBelow().count(name) != 0; }

// Qt's headers: <QWidget>, <QtCore/QObject>, <QtWidgets>, and the lower-case <qglobal.h> family.
bool IsQtHeader(const std::string& target) {
  static const std::regex qt(R"(^(Q[A-Za-z0-9_]+|Qt[A-Za-z0-9_]*/.*|q[a-z0-9_]+\.h)$)");
  return std::regex_match(target, qt);
}

// Why the line `text` of a file in `layer` breaks the rules, or nullopt when it keeps them (or is no include).
// A quoted include names its layer by its first folder ("form/ColoursTab.h"); a test's "../form/WorkRig.h"
// names the tests of that layer.
std::optional<std::string> BrokenRule(const std::string& layer, const std::string& text) {
  static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::smatch m;
  if (!std::regex_search(text, m, include)) return std::nullopt;
  const bool angled = m[1] == "<";
  std::string target = m[2];
  if (angled) {
    if (layer != "app" && IsQtHeader(target)) return "Qt header <" + target + "> outside src/app";
    return std::nullopt;
  }
  if (target.rfind("../", 0) == 0) target = target.substr(3);
  const std::size_t slash = target.find('/');
  if (slash == std::string::npos) return std::nullopt;  // a file of the same folder
  const std::string to = target.substr(0, slash);
  if (!IsLayer(to) || to == layer) return std::nullopt;
  if (AllowedBelow().at(layer).count(to) == 0) return layer + " includes \"" + m[2].str() + "\", which is not below it";
  return std::nullopt;
}

// Every broken rule under root/src/<layer> and root/tests/<layer>, as "path:line: reason".
std::vector<std::string> BrokenRules(const fs::path& root) {
  std::vector<std::string> found;
  for (const char* top : {"src", "tests"}) {
    for (const auto& [layer, allowed] : AllowedBelow()) {
      const fs::path dir = root / top / layer;
      if (!fs::is_directory(dir)) continue;
      for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        std::ifstream in(entry.path());
        std::string text;
        for (int line = 1; std::getline(in, text); ++line)
          if (const auto reason = BrokenRule(layer, text))
            found.push_back(fs::relative(entry.path(), root).string() + ":" + std::to_string(line) + ": " + *reason);
      }
    }
  }
  std::sort(found.begin(), found.end());
  return found;
}

TEST(LayerRules, TheSourceTreeKeepsThem) {
  // A wrong root would find nothing and pass.
  ASSERT_TRUE(fs::is_regular_file(fs::path(RZK_SOURCE_DIR) / "src" / "form" / "FormModel.h"));
  const std::vector<std::string> broken = BrokenRules(RZK_SOURCE_DIR);
  std::string all;
  for (const std::string& b : broken) all += b + "\n";
  EXPECT_TRUE(broken.empty()) << all;
}

TEST(LayerRules, EachIncludeIsJudgedByTheLayerItIsIn) {
  struct Case {
    const char* layer;
    const char* line;
    bool broken;
  };
  const Case cases[] = {
      {"imaging", R"(#include "form/ColoursTab.h")", true},
      {"imaging", R"(#include "profile/PortalTable.h")", true},  // pictures know no portals
      {"imaging", R"(#include "machine/Motion.h")", true},
      {"imaging", R"(#include "base/Color.h")", false},
      {"imaging", R"(#include "imaging/Bitmap.h")", false},
      {"project", R"(  #  include "form/ProjectTab.h")", true},
      {"project", R"(#include "imaging/Bitmap.h")", false},
      {"project", R"(#include "profile/PortalTable.h")", false},
      {"profile", R"(#include "imaging/Bitmap.h")", true},
      {"machine", R"(#include "profile/PortalTable.h")", true},
      {"base", R"(#include "lptio/PortBackend.h")", true},
      {"host", R"(#include "machine/Motion.h")", true},  // the system's door knows no machine
      {"host", R"(#include "lptio/PortBackend.h")", true},
      {"machine", R"(#include "host/ThreadComponent.h")", false},
      // The simulator is plugged in from above: the rooms it plugs into do not know it.
      {"machine", R"(#include "sim/SimulatedMachine.h")", true},
      {"lptio", R"(#include "sim/SimulatedPortBackend.h")", true},
      {"profile", R"(#include "sim/SimulatedMotorSection.h")", true},
      {"imaging", R"(#include "sim/SimulatedMachine.h")", true},
      {"sim", R"(#include "profile/PrivateProfile.h")", false},
      {"sim", R"(#include "machine/Signals.h")", false},
      {"sim", R"(#include "project/WorkCycle.h")", true},
      {"project", R"(#include "sim/SimulatedMachine.h")", false},
      {"form", R"(#include "sim/SimulatedPort.h")", false},
      {"machine", R"(#include "../sim/MotionRig.h")", true},  // a machine test leaning on the simulator
      {"form", R"(#include "project/WorkCycle.h")", false},
      {"form", R"(#include "cli/Command.h")", true},
      // The run session drives the tabs; the tabs do not reach up for it.
      {"form", R"(#include "session/RunSession.h")", true},
      {"project", R"(#include "session/RunSession.h")", true},
      {"session", R"(#include "form/RunControl.h")", false},
      {"session", R"(#include "cli/Command.h")", true},
      {"session", R"(#include "app/MainWindow.h")", true},
      {"session", "#include <QObject>", true},
      {"cli", R"(#include "session/RunSession.h")", false},
      {"app", R"(#include "session/RunSession.h")", false},
      {"session", R"(#include "../form/WorkRig.h")", false},
      {"cli", R"(#include "app/MainWindow.h")", true},
      {"app", R"(#include "cli/Command.h")", true},
      {"app", R"(#include "form/FormModel.h")", false},
      {"machine", "#include <QString>", true},
      {"form", "#include <QtCore/QObject>", true},
      {"cli", "#include <qglobal.h>", true},
      {"app", "#include <QWidget>", false},
      {"base", "#include <queue>", false},
      {"base", "#include <vector>", false},
      {"project", R"(#include "../form/WorkRig.h")", true},  // a test of project leaning on the form's rig
      {"form", R"(#include "../project/ProjectTestFiles.h")", false},
      {"form", R"(#include "WorkRig.h")", false},
      {"imaging", R"(// #include "form/ColoursTab.h")", false},
      {"imaging", "int include = 0;", false},
  };
  for (const Case& c : cases) EXPECT_EQ(BrokenRule(c.layer, c.line).has_value(), c.broken) << c.layer << ": " << c.line;
}

TEST(LayerRules, ABrokenRuleDeepInAFolderIsReportedWithItsPlace) {
  // A folder of its own: two test programs running at once (ctest -j, or two builds) never share it.
  std::string made = (fs::temp_directory_path() / "rzk-layers-XXXXXX").string();
  ASSERT_NE(::mkdtemp(made.data()), nullptr) << made;
  const fs::path root = made;
  fs::create_directories(root / "src" / "imaging" / "deep");
  fs::create_directories(root / "tests" / "machine");
  fs::create_directories(root / "src" / "app" / "panels");
  std::ofstream(root / "src" / "imaging" / "deep" / "A.h")
      << "#pragma once\n#include \"base/Color.h\"\n#include \"project/X.h\"\n";
  std::ofstream(root / "tests" / "machine" / "BTest.cpp") << "#include <QTest>\n";
  std::ofstream(root / "src" / "app" / "panels" / "C.cpp") << "#include <QWidget>\n#include \"form/FormModel.h\"\n";
  std::ofstream(root / "src" / "imaging" / "notes.txt") << "#include \"form/X.h\"\n";  // not a source file
  const std::vector<std::string> broken = BrokenRules(root);
  fs::remove_all(root);
  ASSERT_EQ(broken.size(), 2u);
  EXPECT_EQ(broken[0].substr(0, broken[0].find(": ")), "src/imaging/deep/A.h:3");
  EXPECT_EQ(broken[1].substr(0, broken[1].find(": ")), "tests/machine/BTest.cpp:1");
}

}  // namespace
