// The first thing a new user sees: the window prepared for the demonstration, laid by one press of "Старт".
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>

#include "ModalAnswer.h"
#include "app/MainWindow.h"
#include "app/Startup.h"
#include "base/NumberText.h"
#include "form/FormModel.h"
#include "support/QtWaitFor.h"
#include "support/SourceTree.h"
#include "support/TempDir.h"

namespace rzk::app {
namespace {

// Closing the window during a run asks first; yes ends the run after the element in hand with Z at the
// travel height, and only then closes.
TEST(DemoWindow, ClosingDuringARunAsksAndEndsTheRunSafelyFirst) {
  const testing::TempDir folder("demo-close");
  FormModel form;
  TForm1 window(form);
  StartRequest request;
  request.profile_path = QString::fromStdString(testing::DemoProfile());
  request.demo_dir = QString::fromStdString(folder.path());
  ASSERT_TRUE(FormCreate(form, &window, request));
  window.show();
  bool answer = false;
  int asked = 0;
  window.SetCloseQuestion([&](QWidget*, const QString& text) {
    ++asked;
    EXPECT_EQ(text, QString::fromUtf8(kCloseDuringRunQuestion));
    return answer;
  });
  form.Settings.TimeSleep.Set("20000");
  form.run.StartRun();
  ASSERT_TRUE(testing::WaitFor([&] { return form.Simulator()->PutDowns().size() >= 2; }));

  window.close();  // "Нет": nothing changes
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(window.isVisible());
  EXPECT_TRUE(form.run.RunActive());

  answer = true;
  window.close();
  EXPECT_EQ(asked, 2);
  ASSERT_TRUE(testing::WaitFor([&] {
    QApplication::processEvents();
    return !window.isVisible();
  })) << "the window did not close";
  EXPECT_FALSE(form.run.RunActive());
  EXPECT_FALSE(form.run.Progress.Read().gripper_closed);  // no tile left hanging in the gripper
  EXPECT_NEAR(form.Position.PosZ.load(), StrToFloat(form.project.FlatLevel.Get()), 0.1);  // within a step
  for (const auto& put_down : form.Simulator()->PutDowns()) EXPECT_TRUE(put_down.tile_held);
}

TEST(DemoWindow, OnePressOfStartLaysTheFirstMatrix) {
  const testing::TempDir folder("demo-window");
  const std::string& dir = folder.path();
  {
    FormModel form;
    TForm1 window(form);
    StartRequest request;
    request.profile_path = QString::fromStdString(testing::DemoProfile());
    request.demo_dir = QString::fromStdString(dir);
    ASSERT_TRUE(FormCreate(form, &window, request));

    // Prepared: the project open with matrix 1 chosen, nothing laid yet.
    EXPECT_TRUE(std::filesystem::exists(dir + "/demo.rzk"));
    EXPECT_EQ(form.project.MatrixList.ItemIndex(), 0);
    const std::size_t elements = form.project.Work.SelectedElements()->size();
    ASSERT_GT(elements, 0u);
    ASSERT_NE(form.Simulator(), nullptr);
    form.Simulator()->ClearRecord();
    // The demo's field, profile and picture are sound: the digitisation tab warns of no run to be refused.
    auto* memo2 = window.findChild<QPlainTextEdit*>("Memo2");
    ASSERT_NE(memo2, nullptr);
    ASSERT_TRUE(testing::WaitFor([&] { return memo2->toPlainText().contains("Размер готовой мозаики"); }));
    EXPECT_FALSE(memo2->toPlainText().contains("Внимание")) << memo2->toPlainText().toStdString();

    // Without pulse waits, so that the test takes seconds; the path is the operator's.
    form.Settings.TimeSleep.Set("-1");
    auto* start = window.findChild<QPushButton*>("BitBtn38");
    ASSERT_NE(start, nullptr);
    ASSERT_TRUE(start->isEnabled());
    QTest::mouseClick(start, Qt::LeftButton);
    // The whole matrix: minutes under the sanitizers, more on a busy machine; the test timeout is 15.
    ASSERT_TRUE(
        testing::WaitFor([&] { return form.run.CurrentPhase() == RunControl::Phase::Idle; }, std::chrono::minutes(10)))
        << "the run did not end";
    QApplication::processEvents();

    const auto put_downs = form.Simulator()->PutDowns();
    EXPECT_EQ(put_downs.size(), elements);
    std::size_t with_tile = 0;
    for (const auto& put_down : put_downs) with_tile += put_down.tile_held ? 1 : 0;
    EXPECT_EQ(with_tile, elements);
  }
  {
    // The project made above, named on the command line with its matrix.
    FormModel form;
    TForm1 window(form);
    StartRequest request;
    request.profile_path = QString::fromStdString(testing::DemoProfile());
    request.project_path = QString::fromStdString(dir + "/demo.rzk");
    request.matrix = 1;
    ASSERT_TRUE(FormCreate(form, &window, request));
    EXPECT_EQ(form.project.MatrixList.ItemIndex(), 0);
    EXPECT_GT(form.project.Work.SelectedElements()->size(), 0u);
  }
  {
    // A matrix the project lacks is refused in a box; the project stays open.
    FormModel form;
    TForm1 window(form);
    StartRequest request;
    request.project_path = QString::fromStdString(dir + "/demo.rzk");
    request.matrix = 99;
    QString text;
    const ModalAnswer<QMessageBox> answer([&](QMessageBox* box) {
      text = box->text();
      box->accept();
    });
    ASSERT_TRUE(FormCreate(form, &window, request));
    EXPECT_EQ(text, "В проекте нет матрицы 99");
    EXPECT_EQ(form.project.MatrixList.Count(), 1);
    EXPECT_EQ(form.project.MatrixList.ItemIndex(), -1);
  }
}

}  // namespace
}  // namespace rzk::app
