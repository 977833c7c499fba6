// What the window remembers from one start to the next, kept in a settings file of the test's own, and the
// files dropped onto the window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>
#include <filesystem>
#include <memory>

#include "ModalAnswer.h"
#include "app/MainWindow.h"
#include "app/Places.h"
#include "app/Startup.h"
#include "form/FormModel.h"
#include "imaging/BmpCodec.h"
#include "project/ProjectFileWriter.h"
#include "support/Mosaic.h"
#include "support/Pictures.h"
#include "support/QtWaitFor.h"
#include "support/SourceTree.h"
#include "support/TempDir.h"

namespace rzk::app {
namespace {

using ::rzk::testing::WaitFor;

QString Q(const std::string& text) { return QString::fromStdString(text); }
// Remembered files are kept with absolute paths, so the expected values are made absolute as well.
QString Absolute(const std::string& path) { return QFileInfo(Q(path)).absoluteFilePath(); }

// A picture, a project and a settings file in a folder of the test's own.
struct Files {
  // The initialisers of the members below run before this body, so the paths are ready here. dir
  // has to stay the first member, because the other paths are built from it.
  Files() {
    WriteBmpFile(picture, testing::Picture(4, 3, [](int x, int y) { return RGBToColor(60 * x, 80 * y, 0); }));
    WriteProjectFile(testing::MakeMosaic({}), project);
  }
  testing::TempDir dir{"places"};
  const std::string picture = dir.path() + "/picture.bmp";
  const std::string project = dir.path() + "/work.rzk";
  const QString settings = Q(dir.path() + "/rzk.ini");
  const std::string profile = testing::DemoProfile();
};

// One start of the program: the form, its window and what it remembers, from `settings`.
struct Start {
  // The members are built in the order places, form, window, keeper, each using earlier ones, and
  // the body runs last, when keeper already exists.
  explicit Start(const QString& settings) : places(settings) {
    keeper->SetErrorReporter([this](QWidget*, const QString& message) { errors << message; });
  }
  bool Create(StartRequest request) {
    // The remembered profile is handed over even when the request names one; the choice between
    // the two is left to FormCreate.
    request.remembered_profile = places.LastProfile();
    return FormCreate(form, &window, request);
  }
  template <class T>
  T* Find(const char* name) {
    // A missing widget fails the test but does not stop it, so the result can be null and
    // ListFiles checks for that.
    T* widget = window.findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  QStringList ListFiles(const char* name) {
    QStringList files;
    auto* list = Find<QComboBox>(name);
    // Item 0 is not a file, so the files start at index 1, and index 1 is also the newest one. The
    // full path is in the item's data, not in its text.
    for (int i = 1; list && i < list->count(); ++i) files << list->itemData(i).toString();
    return files;
  }
  bool Logged(const std::string& line) const {
    for (const std::string& l : form.Memo1.Lines())
      if (l == line) return true;
    return false;
  }
  // Presses BitBtn33 and answers its dialog: the dialog's folder is read, then `choose` is opened or, when
  // empty, the dialog is cancelled.
  QString OpenProjectThroughTheDialog(const std::string& choose) {
    QString folder;
    // The answer is set up before the click, because the click runs the modal dialog and returns
    // only when it has closed.
    const ModalAnswer<QFileDialog> answer([&](QFileDialog* dialog) {
      // The folder is read first, since selecting a file can move the dialog to that file's
      // folder.
      folder = dialog->directory().absolutePath();
      if (choose.empty()) return dialog->reject();
      dialog->selectFile(Q(choose));
      // QFileDialog::accept is protected, so it is called by name through the meta object.
      QMetaObject::invokeMethod(dialog, "accept");
    });
    Find<QPushButton>("BitBtn33")->click();
    return folder;
  }

  Places places;
  FormModel form;
  TForm1 window{form};
  PlacesKeeper* keeper = new PlacesKeeper(window, form, places);
  QStringList errors;
};

TEST(Places, TheProfileTheFoldersAndTheRecentFilesComeBackAfterARestart) {
  const Files files;
  {
    Start first(files.settings);
    StartRequest request;
    request.profile_path = Q(files.profile);
    ASSERT_TRUE(first.Create(request));
    EXPECT_TRUE(first.Logged("Загружен профиль " + files.profile + " (назван при запуске)"));
    first.form.editor.OpenPicture(files.picture);
    EXPECT_NE(first.OpenProjectThroughTheDialog(files.project), QFileInfo(Q(files.dir.path())).absoluteFilePath());
    ASSERT_EQ(first.form.project.ProjectPath(), files.project);
    // The window records each kind of place as its own refresh comes, in no set order: wait for all three.
    ASSERT_TRUE(WaitFor([&] {
      return !first.ListFiles("RecentProjects").isEmpty() && !first.ListFiles("RecentPictures").isEmpty() &&
             !first.places.LastProfile().isEmpty();
    }));
    EXPECT_EQ(first.ListFiles("RecentPictures"), QStringList{Absolute(files.picture)});
    EXPECT_TRUE(first.errors.isEmpty());
  }

  // Within one run the toolkit itself goes back to the folder last visited: visit another, as a new run
  // would not know it.
  {
    const testing::TempDir elsewhere("places-elsewhere");
    QFileDialog dialog(nullptr, "elsewhere", Q(elsewhere.path()));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.selectFile(Q(elsewhere.path() + "/any.txt"));
    QTimer::singleShot(0, &dialog, [&] { QMetaObject::invokeMethod(&dialog, "accept"); });
    dialog.exec();
  }

  Start second(files.settings);
  ASSERT_TRUE(second.Create(StartRequest{}));
  EXPECT_EQ(second.places.LastProfile(), Absolute(files.profile));
  EXPECT_TRUE(second.Logged("Загружен профиль " + Absolute(files.profile).toStdString() + " (последний загруженный)"));
  FormModel reference;  // the profile as "Загрузить профиль" loads it
  reference.LoadProfile(files.profile);
  EXPECT_EQ(second.form.Settings.Xd.Get(), reference.Settings.Xd.Get());
  EXPECT_EQ(second.form.Settings.XSize.Get(), reference.Settings.XSize.Get());
  EXPECT_EQ(second.form.portals.Rows.RowCount(), reference.portals.Rows.RowCount());

  EXPECT_EQ(second.ListFiles("RecentProjects"), QStringList{Absolute(files.project)});
  EXPECT_EQ(second.ListFiles("RecentPictures"), QStringList{Absolute(files.picture)});
  EXPECT_EQ(second.OpenProjectThroughTheDialog(""), QFileInfo(Q(files.dir.path())).absoluteFilePath());

  // A recent project opens as the dialog would open it, on its tab.
  second.window.PageControl1()->setCurrentIndex(2);
  auto* recent = second.Find<QComboBox>("RecentProjects");
  emit recent->activated(1);
  EXPECT_EQ(second.form.project.ProjectPath(), Absolute(files.project).toStdString());
  EXPECT_EQ(second.window.PageControl1()->currentIndex(), 5);
  auto* pictures = second.Find<QComboBox>("RecentPictures");
  emit pictures->activated(1);
  EXPECT_EQ(second.form.editor.OpenPictureDialog1FileName.Get(), Absolute(files.picture).toStdString());
  EXPECT_TRUE(second.errors.isEmpty());
}

// The project chosen for saving on the digitisation tab is opened next on the project tab: the open dialog
// starts in its folder, though it last opened a project elsewhere.
TEST(Places, TheProjectOpenDialogStartsWhereTheProjectWasSaved) {
  const Files files;
  const testing::TempDir saved("places-saved");
  Start start(files.settings);
  ASSERT_TRUE(start.Create(StartRequest{}));
  EXPECT_NE(start.OpenProjectThroughTheDialog(files.project), QFileInfo(Q(saved.path())).absoluteFilePath());
  start.form.digitisation.ChooseProjectFile(saved.path() + "/new.rzk");
  ASSERT_TRUE(WaitFor(
      [&] { return start.places.LastFolder("OpenProjectDialog") == QFileInfo(Q(saved.path())).absoluteFilePath(); }));
  EXPECT_EQ(start.OpenProjectThroughTheDialog(""), QFileInfo(Q(saved.path())).absoluteFilePath());
  EXPECT_TRUE(start.errors.isEmpty());
}

TEST(Places, ANamedProfileWinsAndAMissingRememberedOneIsSaidAndSkipped) {
  const Files files;
  const std::string gone = files.dir.path() + "/gone.ini";
  {
    // The block ends the life of this object before Start opens the same settings file.
    Places places(files.settings);
    places.SetLastProfile(Q(gone));
  }
  {
    Start start(files.settings);
    StartRequest request;
    request.profile_path = Q(files.profile);
    request.project_path = Q(files.project);
    ASSERT_TRUE(start.Create(request));
    EXPECT_TRUE(start.Logged("Загружен профиль " + files.profile + " (назван при запуске)"));
    // With a profile named, the missing one is not even mentioned in the log.
    for (const std::string& line : start.form.Memo1.Lines()) EXPECT_EQ(line.find("gone.ini"), std::string::npos);
  }
  {
    Places places(files.settings);
    // Set once more, because the start above loaded a profile and may have recorded it in place of
    // the missing one.
    places.SetLastProfile(Q(gone));
  }
  Start start(files.settings);
  StartRequest request;
  request.project_path = Q(files.project);
  ASSERT_TRUE(start.Create(request));
  // Only the beginning of the line is compared, so the reason that follows the path may be worded
  // freely.
  bool said = false;
  for (const std::string& line : start.form.Memo1.Lines())
    said = said || line.rfind("Не загружен последний профиль " + gone, 0) == 0;
  EXPECT_TRUE(said);
  EXPECT_EQ(start.form.project.ProjectPath(), files.project);  // the rest of the start goes on
}

TEST(Places, RecentListsKeepTheNewestFirstWithoutRepeats) {
  const Files files;
  Places places(files.settings);
  // Three more than the list holds, so 0, 1 and 2 drop out and 3.bmp is the oldest left. 5.bmp is
  // still in the list when it is added again, so it has to move to the front rather than appear
  // twice.
  for (int i = 0; i < Places::kRecentCount + 3; ++i)
    places.AddRecentFile(Places::Recent::Pictures, QString("/p/%1.bmp").arg(i));
  places.AddRecentFile(Places::Recent::Pictures, "/p/5.bmp");
  // A second object reads the same file while the first is still alive, which shows that each
  // addition is stored without waiting for the destructor.
  const QStringList recent = Places(files.settings).RecentFiles(Places::Recent::Pictures);
  ASSERT_EQ(recent.size(), Places::kRecentCount);
  EXPECT_EQ(recent.first(), "/p/5.bmp");
  EXPECT_EQ(recent.count("/p/5.bmp"), 1);
  // The last file of the loop has the number kRecentCount + 2 and moves to second place behind
  // 5.bmp.
  EXPECT_EQ(recent[1], QString("/p/%1.bmp").arg(Places::kRecentCount + 2));
  EXPECT_TRUE(places.RecentFiles(Places::Recent::Projects).isEmpty());
}

TEST(Places, DroppedFilesOpenOnTheirTabs) {
  const Files files;
  const std::string notes = files.dir.path() + "/notes.txt";
  // A real picture under a text name: it is refused for its name, although its content could be
  // opened.
  std::filesystem::copy_file(files.picture, notes);
  Start start(files.settings);
  ASSERT_TRUE(start.Create(StartRequest{}));
  const struct {
    std::string file;
    bool accepted;
    int tab;  // the tab shown afterwards
  } kCases[] = {{files.picture, true, 1}, {files.project, true, 5}, {files.profile, true, 0}, {notes, false, 0}};
  for (const auto& c : kCases) {
    // Tab 3 is the target of no case, so an accepted file has to change the tab. The refused one
    // starts on tab 0 and must stay there.
    start.window.PageControl1()->setCurrentIndex(c.accepted ? 3 : 0);
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(Q(c.file))});
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&start.window, &enter);
    // Entering is accepted for any of these files, even the text one; only the drop looks at what
    // kind of file it is.
    EXPECT_TRUE(enter.isAccepted()) << c.file;
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // Cleared first, so that an accepted event afterwards can only be the window's doing.
    drop.setAccepted(false);
    QApplication::sendEvent(&start.window, &drop);
    EXPECT_EQ(drop.isAccepted(), c.accepted) << c.file;
    EXPECT_EQ(start.window.PageControl1()->currentIndex(), c.tab) << c.file;
  }
  // Each accepted file is still open after the later drops, and the refused one has replaced
  // nothing.
  EXPECT_EQ(start.form.editor.OpenPictureDialog1FileName.Get(), files.picture);
  EXPECT_EQ(start.form.project.ProjectPath(), files.project);
  EXPECT_EQ(start.form.profile.FilePath.Get(), files.profile);
  EXPECT_TRUE(start.errors.isEmpty());
}

}  // namespace
}  // namespace rzk::app
