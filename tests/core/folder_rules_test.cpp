// Who may include whom: every source folder's includes against one table of
// rules. The shell wires everything; presentation and players stand on
// core (presentation on sound too); core and sound stand on nothing; a folder
// reaches a folder beside it only through the shell. Only the folders of
// windows speak to Qt, and only display to the X server. And only the show
// tells the machine's face what to do: no other code calls a Cabinet step.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace varlo {
namespace {

namespace fs = std::filesystem;

struct FolderRule {
  std::string_view folder;  // from the source root: "core", "tools/odds"
  bool qt;                  // may include Qt's headers
  bool x11;                 // may include the X server's headers
  std::vector<std::string_view> reaches;  // folders its own headers may come from, itself included
};

const std::vector<FolderRule> kRules = {
    {"core", false, false, {"core"}},
    {"sound", false, false, {"sound"}},
    {"presentation", true, false, {"core", "sound", "presentation"}},
    {"players", true, false, {"core", "players"}},
    {"display", true, true, {"display"}},
    {"shell", true, false, {"core", "players", "presentation", "display", "shell"}},
    {"tools/odds", false, false, {"core", "tools/odds"}},
    {"tools/asset_generator", true, false, {"core", "sound", "tools/asset_generator"}},
    {"tools/picture_pack", true, false, {"presentation", "tools/picture_pack"}},
};

// The folders scanned; each of their files must fall under a rule.
constexpr std::string_view kSourceFolders[] = {"core", "sound", "presentation", "players",
                                               "display", "shell", "tools"};

// The rule of the deepest folder holding `file` (a path from the source root), if any.
const FolderRule* RuleFor(const std::string& file) {
  const FolderRule* found = nullptr;
  for (const FolderRule& rule : kRules)
    if (file.starts_with(std::string(rule.folder) + "/") && (!found || rule.folder.size() > found->folder.size()))
      found = &rule;
  return found;
}

bool Under(std::string_view path, std::string_view folder) {
  return path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/';
}

// What is wrong with one line of a file the rule governs; nothing for a line that
// keeps the rule or includes nothing. A quoted name without a folder is the
// file's own folder's.
std::optional<std::string> Crossing(const FolderRule& rule, const std::string& line) {
  static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  static const std::regex qt(R"(^(Q[A-Za-z]|[Qq]t[A-Za-z0-9]*/))");
  std::smatch match;
  if (!std::regex_search(line, match, include)) return std::nullopt;
  const std::string name = match[2];
  if (match[1] == "<") {
    if (!rule.qt && std::regex_search(name, qt)) return "Qt in " + std::string(rule.folder);
    if (!rule.x11 && name.starts_with("X11/")) return "the X server in " + std::string(rule.folder);
    return std::nullopt;
  }
  if (name.find('/') == std::string::npos) return std::nullopt;
  if (std::ranges::any_of(rule.reaches, [&](std::string_view folder) { return Under(name, folder); }))
    return std::nullopt;
  return std::string(rule.folder) + " reaches " + name;
}

// Every crossing under `root`, as "path:line: why".
std::vector<std::string> Crossings(const fs::path& root, int& files) {
  std::vector<std::string> found;
  for (std::string_view folder : kSourceFolders) {
    if (!fs::exists(root / folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      const auto ext = entry.path().extension();
      if (ext != ".h" && ext != ".cpp") continue;
      ++files;
      const std::string path = entry.path().lexically_relative(root).generic_string();
      const FolderRule* rule = RuleFor(path);
      if (!rule) {
        found.push_back(path + ": no rule for its folder");
        continue;
      }
      std::ifstream in(entry.path());
      std::string line;
      for (int number = 1; std::getline(in, line); ++number)
        if (const auto why = Crossing(*rule, line)) found.push_back(path + ":" + std::to_string(number) + ": " + *why);
    }
  }
  return found;
}

TEST(FolderRules, EverySourceFolderKeepsToItsRules) {
  int files = 0;
  const std::vector<std::string> found = Crossings(fs::path(VARLO_SOURCE_DIR), files);
  for (const std::string& crossing : found) ADD_FAILURE() << crossing;
  EXPECT_GT(files, 100);
}

// The steps of the face, read from the interface itself: every `virtual void` of the Cabinet.
std::vector<std::string> CabinetSteps(const fs::path& root) {
  std::ifstream in(root / "core/cabinet.h");
  static const std::regex step(R"(^\s*virtual\s+void\s+([A-Za-z]+)\s*\()");
  std::vector<std::string> steps;
  std::smatch match;
  for (std::string line; std::getline(in, line);)
    if (std::regex_search(line, match, step)) steps.push_back(match[1]);
  return steps;
}

// Who may call a face's steps: the show, the interface's own defaults, and the
// faces themselves (a file that declares a Cabinet, and the source beside it).
bool MayCallTheFace(const fs::path& root, const std::string& path) {
  const std::string stem = fs::path(path).replace_extension().generic_string();
  if (stem == "core/show" || stem.starts_with("core/show_") || stem == "core/cabinet") return true;
  static const std::regex face(R"(public\s+(varlo::)?Cabinet\b)");
  std::ifstream header(root / (stem + ".h"));
  const std::string text((std::istreambuf_iterator<char>(header)), std::istreambuf_iterator<char>());
  return std::regex_search(text, face);
}

// A sound player that stands in for another (the one loaded late) passes its sounds
// on under the same names as the face's sound steps: those calls are its own.
bool PassesSoundsOn(const fs::path& root, const std::string& path) {
  static const std::regex player(R"(public\s+(varlo::)?SoundPlayer\b)");
  std::ifstream header(root / fs::path(path).replace_extension(".h"));
  const std::string text((std::istreambuf_iterator<char>(header)), std::istreambuf_iterator<char>());
  return std::regex_search(text, player);
}

// Every call of a face's step outside the show, as "path:line: calls Step".
std::vector<std::string> FaceCalls(const fs::path& root) {
  const std::vector<std::string> steps = CabinetSteps(root);
  std::string alternatives;
  for (const std::string& name : steps) alternatives += (alternatives.empty() ? "" : "|") + name;
  const std::regex call("(\\.|->)\\s*(" + alternatives + ")\\s*\\(");
  std::vector<std::string> found;
  if (steps.empty()) return {"core/cabinet.h: no steps found"};
  for (std::string_view folder : kSourceFolders) {
    if (!fs::exists(root / folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      const auto ext = entry.path().extension();
      if (ext != ".h" && ext != ".cpp") continue;
      const std::string path = entry.path().lexically_relative(root).generic_string();
      if (MayCallTheFace(root, path)) continue;
      const bool soundPlayer = PassesSoundsOn(root, path);
      std::ifstream in(entry.path());
      std::string line;
      std::smatch match;
      for (int number = 1; std::getline(in, line); ++number) {
        const std::string code = line.substr(0, line.find("//"));
        if (!std::regex_search(code, match, call)) continue;
        if (soundPlayer && (match[2] == "PlaySound" || match[2] == "StopSound")) continue;
        found.push_back(path + ":" + std::to_string(number) + ": calls " + std::string(match[2]));
      }
    }
  }
  return found;
}

TEST(FaceRule, OnlyTheShowCallsTheFacesSteps) {
  const fs::path root(VARLO_SOURCE_DIR);
  EXPECT_GE(CabinetSteps(root).size(), 15u);
  for (const std::string& call : FaceCalls(root)) ADD_FAILURE() << call;
}

// A small tree: the show and a face may call the steps; a window that reaches past the machine may not.
TEST(FaceRule, ScanNamesEachCallOutsideTheShow) {
  const fs::path root = fs::temp_directory_path() / ("varlo-face-rule-" + std::to_string(::getpid()));
  fs::remove_all(root);
  const auto write = [&](const std::string& path, const std::string& text) {
    fs::create_directories((root / path).parent_path());
    std::ofstream(root / path) << text;
  };
  write("core/cabinet.h", "class Cabinet {\n  virtual void SetVisible(Control c, bool v) = 0;\n"
                          "  virtual void Sleep(int ms) = 0;\n  virtual bool ShowsAnything() const;\n};\n");
  write("core/show.cpp", "void Show::Up() { face_.SetVisible(x, true); }\n");
  write("presentation/glass_face.h", "class GlassFace final : public Cabinet {};\n");
  write("presentation/glass_face.cpp", "void GlassFace::Blink() { this->SetVisible(x, false); }\n");
  write("players/options.cpp", "void Options::Close() {\n  // face.Sleep(5) was here\n"
                               "  machine.face().SetVisible(x, true);\n  if (face->ShowsAnything()) face->Sleep (5);\n}\n");
  const std::vector<std::string> found = FaceCalls(root);
  fs::remove_all(root);
  EXPECT_EQ(found, (std::vector<std::string>{"players/options.cpp:3: calls SetVisible", "players/options.cpp:4: calls Sleep"}));
}

struct LineCase {
  const char* name;
  const char* folder;
  const char* line;
  bool crosses;
};

class FolderRuleLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(FolderRuleLines, CrossingIsFound) {
  const LineCase& c = GetParam();
  const FolderRule* rule = RuleFor(std::string(c.folder) + "/file.cpp");
  ASSERT_NE(rule, nullptr);
  EXPECT_EQ(Crossing(*rule, c.line).has_value(), c.crosses) << c.line;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, FolderRuleLines,
    ::testing::Values(LineCase{"CoreQtWidget", "core", "#include <QWidget>", true},
                      LineCase{"CoreQtModule", "core", "#include <QtCore/QString>", true},
                      LineCase{"CoreQtFolder", "core", "  #  include <qt6/QtCore/qstring.h>", true},
                      LineCase{"CoreStandard", "core", "#include <string_view>", false},
                      LineCase{"CoreOwn", "core", "#include \"core/twips.h\"", false},
                      LineCase{"CoreOnPresentation", "core", "#include \"presentation/twips.h\"", true},
                      LineCase{"CoreClimbsOut", "core", "#include \"../display/display_mode.h\"", true},
                      LineCase{"CoreCommentedOut", "core", "// #include <QWidget>", false},
                      LineCase{"SoundOnCore", "sound", "#include \"core/cabinet.h\"", true},
                      LineCase{"PlayersQt", "players", "#include <QWidget>", false},
                      LineCase{"PlayersOnDisplay", "players", "#include \"display/display_mode.h\"", true},
                      LineCase{"PlayersOnPresentation", "players", "#include \"presentation/twips.h\"", true},
                      LineCase{"PlayersOnShell", "players", "#include \"shell/menu_window.h\"", true},
                      LineCase{"PresentationOnPlayers", "presentation", "#include \"players/options_window.h\"", true},
                      LineCase{"PresentationOnSound", "presentation", "#include \"sound/wave_file.h\"", false},
                      LineCase{"PresentationX11", "presentation", "#include <X11/Xlib.h>", true},
                      LineCase{"DisplayX11", "display", "#include <X11/extensions/Xrandr.h>", false},
                      LineCase{"DisplayOnCore", "display", "#include \"core/cabinet.h\"", true},
                      LineCase{"ShellOnDisplay", "shell", "#include \"display/display_mode.h\"", false},
                      LineCase{"ShellOnTools", "shell", "#include \"tools/odds/simulation.h\"", true},
                      LineCase{"OddsOnCore", "tools/odds", "#include \"core/machine.h\"", false},
                      LineCase{"OddsQt", "tools/odds", "#include <QString>", true},
                      LineCase{"OddsOnArt", "tools/odds", "#include \"tools/asset_generator/paint_kit.h\"", true},
                      LineCase{"ArtOwnFolderByName", "tools/asset_generator", "#include \"paint_kit.h\"", false},
                      LineCase{"ArtQt", "tools/asset_generator", "#include <QPainter>", false}),
    [](const auto& row) { return std::string(row.param.name); });

// A small tree with two crossings and a folder no rule covers: the scan names each, with its line.
TEST(FolderRules, ScanNamesEachCrossingWithItsLine) {
  // A folder of this process's own: other builds' runs of this test may be under way.
  const fs::path root = fs::temp_directory_path() / ("varlo-folder-rules-" + std::to_string(::getpid()));
  fs::remove_all(root);
  const auto write = [&](const std::string& path, const std::string& text) {
    fs::create_directories((root / path).parent_path());
    std::ofstream(root / path) << text;
  };
  write("core/clean.h", "#pragma once\n#include <cstdint>\n#include \"core/money.h\"\n");
  write("core/window.cpp", "#include \"core/window.h\"\n\n#include <QWidget>\n");
  write("players/options.cpp", "#include \"players/options.h\"\n#include \"display/display_mode.h\"\n");
  write("tools/stray/main.cpp", "int main() {}\n");
  int files = 0;
  std::vector<std::string> found = Crossings(root, files);
  fs::remove_all(root);
  std::ranges::sort(found);
  EXPECT_EQ(files, 4);
  EXPECT_EQ(found, (std::vector<std::string>{"core/window.cpp:3: Qt in core",
                                             "players/options.cpp:2: players reaches display/display_mode.h",
                                             "tools/stray/main.cpp: no rule for its folder"}));
}

}  // namespace
}  // namespace varlo
