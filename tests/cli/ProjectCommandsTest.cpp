// rzk-cli project show through the real program, on small project files written by our own writer: the
// header, portals and matrices, the work elements of a chosen matrix, and the files and choices it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliRunner.h"
#include "base/FileIO.h"
#include "project/ProjectFileWriter.h"
#include "support/Mosaic.h"
#include "support/SourceTree.h"

namespace rzk::testing {
namespace {

// Portals 2, 1, 2, 3 in row order; " 1" with its blank reads as 1. The colx X and Y are nonsense on purpose:
// the work elements are placed by row and column, never by them.
MosaicSpec ProjectSpec() {
  MosaicSpec spec;
  spec.filename = "C:\\Мозаика\\кот & пёс.bmp";
  spec.xsize = "3";
  spec.ysize = "2";
  spec.ezsize = "2";
  spec.allcol = "2";
  spec.portals = {
      {"1", "200", "30", "30", "Красный"}, {"2", "40", "150", "60", "Красный"}, {"3", "30", "80", "200", "Красный"}};
  spec.maps = {{"1"}};
  spec.matrices = {{{"2", "1", "2"}, {"3", " 1", "2"}}, MatrixRows(3, {"3", "3", "3", "3"})};
  spec.element_x = "-999";
  spec.element_y = "999";
  return spec;
}

void WriteProject(const MosaicSpec& spec, const std::string& path) { WriteProjectFile(MakeMosaic(spec), path); }

std::string Header(const std::string& path) {
  return "Проект " + path +
         "\n"
         "  Файл изображения: C:\\Мозаика\\кот & пёс.bmp\n"
         "  xsize (KXS)   3\n"
         "  ysize (KYS)   2\n"
         "  exsize (EX)   10\n"
         "  eysize (EY)   10\n"
         "  ezsize (EZ)   2\n"
         "  dsize (ED)    1\n"
         "\n"
         "Порталы: 3\n"
         "  PN 1  RGB 200 30 30\n"
         "  PN 2  RGB 40 150 60\n"
         "  PN 3  RGB 30 80 200\n"
         "\n"
         "Матрицы: 2\n"
         "  1  Матрица номер: 1  рядов 2, элементов в первом ряду 3\n"
         "  2  Матрица номер: 2  рядов 3, элементов в первом ряду 4\n";
}

TEST(CliProjectShow, HeaderPortalsAndMatrices) {
  TempDir dir;
  const std::string path = dir.File("job.rzk");
  WriteProject(ProjectSpec(), path);
  const CliResult shown = RunCli({"project", "show", path});
  EXPECT_EQ(shown.exit_code, 0) << shown.err;
  EXPECT_EQ(shown.out, Header(path));
}

TEST(CliProjectShow, WorkElementsOfTheChosenMatrixInOrder) {
  TempDir dir;
  const std::string path = dir.File("job.rzk");
  WriteProject(ProjectSpec(), path);

  // Element (i, j) at X = (EX + ED) i, Y = (EY + ED) j; portals listed once each in first-use order.
  const CliResult first = RunCli({"project", "show", path, "--matrix", "1"});
  EXPECT_EQ(first.exit_code, 0) << first.err;
  EXPECT_EQ(first.out, Header(path) +
                           "\n"
                           "Матрица 1: порталы 2 1 3; элементов 6\n"
                           "  index\trow\tcolumn\tX\tY\tP\n"
                           "  0\t0\t0\t0\t0\t2\n"
                           "  1\t0\t1\t0\t11\t1\n"
                           "  2\t0\t2\t0\t22\t2\n"
                           "  3\t1\t0\t11\t0\t3\n"
                           "  4\t1\t1\t11\t11\t1\n"
                           "  5\t1\t2\t11\t22\t2\n");

  // The second matrix, three rows of four: element 11 is row 2, column 3 at X 22, Y 33.
  const CliResult second = RunCli({"project", "show", "--matrix=2", path});
  EXPECT_EQ(second.exit_code, 0) << second.err;
  const std::string tail =
      "\nМатрица 2: порталы 3; элементов 12\n"
      "  index\trow\tcolumn\tX\tY\tP\n";
  ASSERT_EQ(second.out.rfind(Header(path) + tail, 0), 0u) << second.out;
  EXPECT_NE(second.out.find("  5\t1\t1\t11\t11\t3\n"), std::string::npos) << second.out;
  const std::string last = "\n  11\t2\t3\t22\t33\t3\n";
  ASSERT_GE(second.out.size(), last.size());
  EXPECT_EQ(second.out.substr(second.out.size() - last.size()), last);
  EXPECT_EQ(second.out.find("  12\t"), std::string::npos) << "twelve elements, not more";
}

TEST(CliProjectShow, RefusedFilesAndChoices) {
  TempDir dir;
  const std::string good = dir.File("good.rzk");
  WriteProject(ProjectSpec(), good);
  MosaicSpec no_pole = ProjectSpec();
  no_pole.matrix_pole = false;
  WriteProject(no_pole, dir.File("nopole.rzk"));
  MosaicSpec bad_colour = ProjectSpec();
  bad_colour.portals[1].PR = "x";
  WriteProject(bad_colour, dir.File("badcolour.rzk"));
  MosaicSpec bad_np = ProjectSpec();
  bad_np.matrices[0][1][2] = "x";
  WriteProject(bad_np, dir.File("badnp.rzk"));
  MosaicSpec short_row = ProjectSpec();
  short_row.matrices[0][1].pop_back();
  WriteProject(short_row, dir.File("short.rzk"));
  WriteFileAtomically(dir.File("notxml.rzk"), "<mosaic><fileinfo filename=\"a.bmp\">");
  MosaicSpec bad_size = ProjectSpec();
  bad_size.eysize = "1 0";
  WriteProject(bad_size, dir.File("badsize.rzk"));

  struct Case {
    std::vector<std::string> args;  // after "project show"
    int exit_code;
    std::string message;
  };
  const Case cases[] = {
      {{}, 2, "FILE.rzk is missing"},
      {{good, "--matrix", "3"}, 2, "there is no matrix 3: the project's matrix count is 2"},
      {{good, "--matrix", "0"}, 2, "--matrix wants a matrix position from 1, not '0'"},
      {{good, "--matrix", "x"}, 2, "--matrix wants a matrix position from 1, not 'x'"},
      {{good, "--matrix"}, 2, "--matrix needs a value"},
      {{good, "extra"}, 2, "unexpected argument 'extra'"},
      {{dir.File("missing.rzk")}, 1, "missing.rzk"},
      {{dir.File("notxml.rzk")}, 1, "notxml.rzk"},
      {{dir.File("nopole.rzk")}, 1, "нет раздела MatrixPole"},
      {{dir.File("badcolour.rzk")},
       1,
       "элемент 2 раздела PortalsPallete, атрибут PR: 'x' не является правильным целым числом"},
      {{dir.File("badnp.rzk"), "--matrix", "1"},
       1,
       "Матрица номер: 1, ряд 2, элемент 3, атрибут NP: 'x' не является правильным целым числом"},
      {{dir.File("short.rzk"), "--matrix", "1"}, 1, "Матрица номер: 1: ряд 2 короче первого (2 элементов вместо 3)"},
      {{dir.File("badsize.rzk"), "--matrix", "1"},
       1,
       "Файл проекта \"" + dir.File("badsize.rzk") +
           "\", элемент ElemSize, атрибут eysize: '1 0' не является правильным числом с плавающей точкой"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    std::vector<std::string> args = {"project", "show"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CliResult result = RunCli(args);
    EXPECT_EQ(result.exit_code, c.exit_code);
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "") << "a refused project or matrix shows no half report";
  }

  // A matrix that is not chosen is not read: the file with a bad NP in matrix 1 still shows, and so does its
  // good matrix 2.
  const CliResult other = RunCli({"project", "show", dir.File("badnp.rzk"), "--matrix", "2"});
  EXPECT_EQ(other.exit_code, 0) << other.err;
  EXPECT_NE(other.out.find("Матрица 2: порталы 3; элементов 12"), std::string::npos) << other.out;
}

// A project from a machine of the other decimal custom shows as `run` reads it: the same places either way.
TEST(CliProjectShow, ReadsTheElementSizesWithEitherSeparator) {
  TempDir dir;
  std::string shown[2];
  for (int i = 0; i < 2; ++i) {
    MosaicSpec spec = ProjectSpec();
    spec.exsize = i == 0 ? "10.5" : "10,5";
    spec.dsize = i == 0 ? "0.5" : "0,5";
    const std::string path = dir.File("sizes" + std::to_string(i) + ".rzk");
    WriteProject(spec, path);
    const CliResult result = RunCli({"project", "show", path, "--matrix", "1"});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    shown[i] = result.out.substr(result.out.find("index\t"));
  }
  EXPECT_EQ(shown[0], shown[1]);
  // Row 1, element 2 stands one pitch (10.5 + 0.5) along.
  EXPECT_NE(shown[0].find("\t11\t"), std::string::npos) << shown[0];
}

// A matrix the project does not have is a slip of the command line for every verb that takes --matrix.
TEST(CliProjectShow, AMatrixBeyondTheProjectIsAUsageErrorForShowAndRun) {
  TempDir dir;
  const std::string project = dir.File("p.rzk");
  WriteProject(ProjectSpec(), project);
  const CliResult shown = RunCli({"project", "show", project, "--matrix", "9"});
  EXPECT_EQ(shown.exit_code, 2) << shown.err;
  const CliResult run = RunCli({"run", project, "--profile", DemoProfile(), "--matrix", "9", "--no-journal"});
  EXPECT_EQ(run.exit_code, 2) << run.err;
  EXPECT_NE(run.err.find("В проекте матриц 2, матрицы 9 нет"), std::string::npos) << run.err;
}

// The estimate names the file and the key or attribute of a value that is no number, as `run` does.
TEST(CliProjectShow, TheEstimateNamesTheValueThatIsNoNumber) {
  TempDir dir;
  const std::string project = dir.File("p.rzk");
  WriteProject(ProjectSpec(), project);
  MosaicSpec bad_height = ProjectSpec();
  bad_height.ezsize = "NaN";
  WriteProject(bad_height, dir.File("height.rzk"));
  std::string demo = ReadWholeFile(DemoProfile());
  demo.replace(demo.find("CalStepDelta=10"), 15, "CalStepDelta=NaN");
  const std::string profile = dir.Write("nan.ini", demo);
  const struct {
    std::string project, profile, message;
  } cases[] = {
      {project, profile,
       "Профиль \"" + profile +
           "\", раздел Other, ключ CalStepDelta: 'NaN' не является правильным числом с "
           "плавающей точкой"},
      {dir.File("height.rzk"), DemoProfile(),
       "Файл проекта \"" + dir.File("height.rzk") +
           "\", элемент ElemSize, атрибут ezsize: 'NaN' не является правильным числом с плавающей точкой"},
  };
  for (const auto& c : cases) {
    const CliResult shown =
        RunCli({"project", "show", c.project, "--matrix", "1", "--profile", c.profile, "--estimate"});
    EXPECT_EQ(shown.exit_code, 1);
    EXPECT_NE(shown.err.find(c.message), std::string::npos) << shown.err;
  }
}

}  // namespace
}  // namespace rzk::testing
