// docs/controls.md against the code: the table of the window's controls cannot go stale. Each row names a
// control, its caption, the model handler the window calls and the operation behind it; the code must have
// all four, the handler must be a one-line call of the operation, and every handler of the form models must
// have its row.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every .h and .cpp under `dir`, concatenated.
std::string SourceText(const fs::path& dir) {
  std::string all;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    const std::string ext = entry.path().extension().string();
    if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp")) all += ReadText(entry.path()) + "\n";
  }
  return all;
}

const fs::path& Root() {
  static const fs::path root(RZK_SOURCE_DIR);
  return root;
}

struct Row {
  std::string control, caption, handler_class, handler, op_class, op;
};

std::string Unquoted(std::string cell) {
  const auto first = cell.find_first_not_of(' ');
  const auto last = cell.find_last_not_of(' ');
  cell = first == std::string::npos ? "" : cell.substr(first, last - first + 1);
  if (cell.size() >= 2 && cell.front() == '`' && cell.back() == '`') return cell.substr(1, cell.size() - 2);
  return cell;
}

std::vector<Row> ReadTable(const std::string& markdown) {
  std::vector<Row> rows;
  std::istringstream lines(markdown);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("| `", 0) != 0) continue;
    std::vector<std::string> cells;
    std::size_t at = 1;
    for (std::size_t bar; (bar = line.find(" |", at)) != std::string::npos; at = bar + 2)
      cells.push_back(Unquoted(line.substr(at, bar - at)));
    if (cells.size() != 4) {
      ADD_FAILURE() << "not four cells: " << line;
      continue;
    }
    auto split = [&](const std::string& qualified, std::string& cls, std::string& name) {
      const auto colons = qualified.find("::");
      if (colons == std::string::npos) ADD_FAILURE() << "not Class::Name: " << qualified;
      cls = qualified.substr(0, colons);
      name = colons == std::string::npos ? qualified : qualified.substr(colons + 2);
    };
    Row row{cells[0], cells[1], "", "", "", ""};
    split(cells[2], row.handler_class, row.handler);
    split(cells[3], row.op_class, row.op);
    rows.push_back(row);
  }
  return rows;
}

// The text of the header that declares `class name` (or `struct name`), searched in the core layers and, for the passes
// the window runs on its own worker, in the window's folder.
std::optional<std::string> HeaderOfClass(const std::string& name) {
  const std::regex declares("\\b(class|struct)\\s+" + name + "\\b[^;{]*\\{");
  for (const char* layer : {"form", "session", "project", "profile", "imaging", "machine", "app"}) {
    for (const auto& entry : fs::directory_iterator(Root() / "src" / layer)) {
      if (entry.path().extension() != ".h") continue;
      const std::string text = ReadText(entry.path());
      if (std::regex_search(text, declares)) return text;
    }
  }
  return std::nullopt;
}

// The body of the first inline definition of `method` in `header` (between its braces), or nullopt when the
// header only declares it.
std::optional<std::string> InlineBody(const std::string& header, const std::string& method) {
  const std::regex definition("\\b" + method + "\\(([^;{}]|\\{\\})*\\)\\s*(const\\s*)?\\{");
  std::smatch m;
  if (!std::regex_search(header, m, definition)) return std::nullopt;
  std::size_t at = static_cast<std::size_t>(m.position(0) + m.length(0));
  int depth = 1;
  const std::size_t begin = at;
  for (; at < header.size() && depth > 0; ++at) depth += header[at] == '{' ? 1 : header[at] == '}' ? -1 : 0;
  return header.substr(begin, at - 1 - begin);
}

// Why `body` is not a one-line call of `op`, or nullopt when it is: one statement, which calls `op`.
std::optional<std::string> NotOneCallOf(const std::string& body, const std::string& op) {
  std::size_t statements = 0;
  for (char c : body) statements += c == ';';
  if (statements != 1) return "has " + std::to_string(statements) + " statements";
  if (!std::regex_search(body, std::regex("(^|[^\\w.>:])" + op + "\\("))) return "does not call " + op;
  return std::nullopt;
}

bool DeclaresMethod(const std::string& header, const std::string& method) {
  return std::regex_search(header, std::regex("\\n\\s+[\\w:<>&*, ]*[\\w>&*]\\s+" + method + "\\("));
}

// A C++ string literal of `text` as it would stand in the source.
std::string Literal(const std::string& text) {
  std::string literal = "\"";
  for (char c : text) literal += c == '"' ? std::string("\\\"") : std::string(1, c);
  return literal + "\"";
}

const std::regex& HandlerName() {
  static const std::regex name(
      "[A-Za-z][A-Za-z0-9]*(Click|DblClick|Change|MouseDown|MouseMove|MouseUp|DrawCell|DrawItem)");
  return name;
}

// The handlers declared in the headers of src/form, as Class::Name.
std::set<std::string> FormHandlers() {
  std::set<std::string> found;
  const std::regex cls("(^|[^\\w])(enum\\s+)?class\\s+(\\w+)\\b[^;{]*\\{");
  const std::regex method("\\n\\s+[\\w:<>&*, ]*[\\w>&*]\\s+(\\w+)\\(");
  for (const auto& entry : fs::directory_iterator(Root() / "src" / "form")) {
    if (entry.path().extension() != ".h") continue;
    const std::string text = ReadText(entry.path());
    std::map<std::size_t, std::string> classes;  // where each class begins
    for (auto it = std::sregex_iterator(text.begin(), text.end(), cls); it != std::sregex_iterator(); ++it)
      if (!(*it)[2].matched) classes[static_cast<std::size_t>(it->position(0))] = (*it)[3];  // not an enum
    for (auto it = std::sregex_iterator(text.begin(), text.end(), method); it != std::sregex_iterator(); ++it) {
      const std::string name = (*it)[1];
      if (!std::regex_match(name, HandlerName())) continue;
      auto owner = classes.upper_bound(static_cast<std::size_t>(it->position(0)));
      if (owner == classes.begin()) continue;  // a free function
      found.insert(std::prev(owner)->second + "::" + name);
    }
  }
  return found;
}

TEST(ControlsTable, EveryRowIsWhatTheCodeHas) {
  const std::vector<Row> rows = ReadTable(ReadText(Root() / "docs" / "controls.md"));
  ASSERT_GT(rows.size(), 50u) << "docs/controls.md has lost its table";
  const std::string window = SourceText(Root() / "src" / "app");
  const std::string everything = window + SourceText(Root() / "src" / "form") + SourceText(Root() / "src" / "machine");
  const std::regex numbered("(BitBtn|Button|SpeedButton|ComboBox)[0-9]+(Click|Change)");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.control + " " + row.handler);
    EXPECT_NE(everything.find(Literal(row.control)), std::string::npos) << "no control named " << row.control;
    if (row.caption != "—") {
      EXPECT_NE(everything.find(Literal(row.caption)), std::string::npos) << "no caption " << Literal(row.caption);
    }
    EXPECT_NE(window.find(row.handler + "("), std::string::npos) << "the window never calls " << row.handler;

    const std::optional<std::string> handler_header = HeaderOfClass(row.handler_class);
    ASSERT_TRUE(handler_header) << "no class " << row.handler_class;
    EXPECT_TRUE(DeclaresMethod(*handler_header, row.handler)) << row.handler_class << " has no " << row.handler;
    if (std::regex_match(row.handler, numbered)) {
      EXPECT_NE(row.op, row.handler) << "a numbered control needs an operation named for what it does";
    }
    if (row.op == row.handler) continue;
    const std::optional<std::string> op_header = HeaderOfClass(row.op_class);
    ASSERT_TRUE(op_header) << "no class " << row.op_class;
    EXPECT_TRUE(DeclaresMethod(*op_header, row.op)) << row.op_class << " has no " << row.op;
    const std::optional<std::string> body = InlineBody(*handler_header, row.handler);
    ASSERT_TRUE(body) << row.handler << " is not defined in its header, where its one line belongs";
    if (const auto why = NotOneCallOf(*body, row.op)) ADD_FAILURE() << row.handler << " " << *why;
  }
}

TEST(ControlsTable, EveryHandlerOfTheFormModelsHasItsRow) {
  std::set<std::string> listed;
  for (const Row& row : ReadTable(ReadText(Root() / "docs" / "controls.md")))
    listed.insert(row.handler_class + "::" + row.handler);
  const std::set<std::string> handlers = FormHandlers();
  // Handlers the scan must find, one of each kind, or it has stopped seeing them.
  for (const char* known :
       {"ColoursTab::PalGridDrawCell", "ImageEditorTab::ImagePoleMouseDown", "PaletteTab::CurPortalDrawItem"})
    EXPECT_TRUE(handlers.count(known)) << "the scan of src/form no longer finds " << known;
  for (const std::string& handler : handlers)
    EXPECT_TRUE(listed.count(handler)) << handler << " is not in docs/controls.md";
}

// The list of controls whose field has a name of its own: each control is named in the window, each field is
// declared by its class, and the window hands that field to a binding.
TEST(ControlsTable, EveryControlOverAFieldOfAnotherNameHasThatField) {
  const std::string doc = ReadText(Root() / "docs" / "controls.md");
  const std::string window = SourceText(Root() / "src" / "app");
  const std::regex item("\\n- (`(\\w+)`|[^`\\n]+): `(\\w+)::(\\w+)`");
  int items = 0;
  for (auto it = std::sregex_iterator(doc.begin(), doc.end(), item); it != std::sregex_iterator(); ++it, ++items) {
    const std::string control = (*it)[2], cls = (*it)[3], field = (*it)[4];
    SCOPED_TRACE(cls + "::" + field);
    if (!control.empty()) {
      EXPECT_NE(window.find(Literal(control)), std::string::npos) << "no control named " << control;
    }
    const std::optional<std::string> header = HeaderOfClass(cls);
    ASSERT_TRUE(header) << "no class " << cls;
    EXPECT_TRUE(std::regex_search(*header, std::regex("\\n\\s+[\\w:<>, ]+\\s+" + field + "\\s*[{;]")))
        << cls << " has no field " << field;
    EXPECT_TRUE(std::regex_search(window, std::regex("[.>]" + field + "\\b"))) << "the window never binds " << field;
  }
  EXPECT_GE(items, 8) << "docs/controls.md has lost its list of fields";
}

TEST(ControlsTable, AHandlerMustBeOneCallOfItsOperation) {
  struct Case {
    const char* body;
    const char* op;
    bool one_call;
  };
  const Case cases[] = {
      {" ReplaceColour(); ", "ReplaceColour", true},
      {" return ResizePicture(progress); ", "ResizePicture", true},
      {"\n    SetPortalPosition(Rows.Row(), x, y, z);\n  ", "SetPortalPosition", true},
      {" ReplaceColourRect(); ", "ReplaceColour", false},     // another name that starts alike
      {" other_.ReplaceColour(); ", "ReplaceColour", false},  // somebody else's operation
      {" ChooseReplacedColour(a); ReplaceColour(); ", "ReplaceColour", false},
      {" ", "ReplaceColour", false},
  };
  for (const Case& c : cases) EXPECT_EQ(!NotOneCallOf(c.body, c.op).has_value(), c.one_call) << c.body;

  const std::string header =
      "class T {\n public:\n  void Op(int a);\n  void BitBtn1Click(int a) { Op(a); }\n  void BitBtn2Click();\n};\n";
  EXPECT_EQ(InlineBody(header, "BitBtn1Click"), std::optional<std::string>(" Op(a); "));
  EXPECT_EQ(InlineBody(header, "BitBtn2Click"), std::nullopt);
  EXPECT_TRUE(DeclaresMethod(header, "Op"));
  EXPECT_FALSE(DeclaresMethod(header, "Missing"));
}

}  // namespace
