/*
 * Remembers the last profile, the last folder of each file dialog and the recently opened files in
 * an INI file, and opens files picked from the recent lists or dropped on the window. Places is
 * the store; PlacesKeeper connects it to the window. Opening goes through the form's own
 * operations, and the keeper records the result by watching the model's fields, so a file is
 * remembered by whichever route it was opened. One event filter serves both the dialogs and the
 * drops.
 */
#include "app/Places.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QMessageBox>
#include <QMimeData>
#include <QTabWidget>
#include <QUrl>

#include "app/Bind.h"
#include "app/MainWindow.h"
#include "form/FormModel.h"

namespace rzk::app {
namespace {

// The part before the slash becomes a section of the INI file. Renaming a key makes the values
// users have already stored unreachable.
constexpr const char kLastProfileKey[] = "profile/last";
constexpr const char kFoldersGroup[] = "folders";
// Indexed by the value of Places::Recent, so the order here must follow the enum's.
constexpr const char* kRecentKeys[] = {"recent/projects", "recent/pictures"};
constexpr const char kWatchedProperty[] = "rzkPlacesWatched";

// The tabs that a dropped file opens on.
constexpr int kSettingsTab = 0;
constexpr int kImageTab = 1;
// Tab numbers count from 0 in the order TForm1 adds its pages: TabSheet6 is the sixth, hence 5.
// Reordering the tabs means changing these too.
constexpr int kProjectTab = 5;
constexpr const char* kOpenProjectDialog = "OpenProjectDialog";  // the project tab's dialog, by its name

// A dialog is known by its name, or by its title and filters where it has none: the image tab's three
// dialogs share a title.
QString DialogKey(const QFileDialog& dialog) {
  if (!dialog.objectName().isEmpty()) return dialog.objectName();
  // Title T with filters A and B gives "T|A;;B". Changing either text starts a new entry, and the
  // folder remembered under the old one is no longer found.
  return dialog.windowTitle() + "|" + dialog.nameFilters().join(";;");
}

// Puts `widget` right after `anchor` in the layout that holds it (a new row under a grid). False when no
// layout below `layout` holds `anchor`.
bool InsertAfter(QLayout* layout, QWidget* anchor, QWidget* widget) {
  for (int i = 0; i < layout->count(); ++i) {
    QLayoutItem* item = layout->itemAt(i);
    // itemAt also returns spacers and nested layouts, whose widget() is null, so they do not match
    // the anchor.
    if (item->widget() == anchor) {
      if (auto* box = qobject_cast<QBoxLayout*>(layout)) {
        box->insertWidget(i + 1, widget);
        return true;
      }
      if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        // Rows count from 0, so rowCount() is the first free one: in a grid of 3 rows and 2
        // columns the widget lands in row 3 across both columns.
        grid->addWidget(widget, grid->rowCount(), 0, 1, grid->columnCount());
        return true;
      }
      return false;
    }
    // Searches nested layouts, but not the layouts of child widgets.
    if (item->layout() && InsertAfter(item->layout(), anchor, widget)) return true;
  }
  return false;
}

}  // namespace

// The QSettings object here is temporary and serves only to learn the path the platform gives a
// user's settings.
QString Places::UserFile() { return QSettings(QSettings::IniFormat, QSettings::UserScope, "RZK", "rzk").fileName(); }

Places::Places(const QString& file) : settings_(file, QSettings::IniFormat) {}

QString Places::LastProfile() const { return settings_.value(kLastProfileKey).toString(); }

void Places::SetLastProfile(const QString& path) {
  settings_.setValue(kLastProfileKey, path);
  // sync writes the file at once; otherwise QSettings would write later and a crash could lose the
  // change.
  settings_.sync();
}

QString Places::LastFolder(const QString& dialog) const {
  // A dialog's key may contain slashes, which QSettings would read as nested groups, so it is
  // encoded: "a/b" becomes "a%2Fb". SetLastFolder must encode the same way.
  return settings_.value(QString(kFoldersGroup) + "/" + QUrl::toPercentEncoding(dialog)).toString();
}

void Places::SetLastFolder(const QString& dialog, const QString& folder) {
  settings_.setValue(QString(kFoldersGroup) + "/" + QUrl::toPercentEncoding(dialog), folder);
  settings_.sync();
}

QStringList Places::RecentFiles(Recent which) const {
  return settings_.value(kRecentKeys[static_cast<int>(which)]).toStringList();
}

void Places::AddRecentFile(Recent which, const QString& path) {
  // Made absolute so that the entry still works when the program starts in another directory, and
  // so that duplicates compare equal.
  const QString file = QFileInfo(path).absoluteFilePath();
  QStringList files = RecentFiles(which);
  // Removing before prepending moves a known file to the front: with A, B, C stored, adding C
  // gives C, A, B.
  files.removeAll(file);
  files.prepend(file);
  while (files.size() > kRecentCount) files.removeLast();
  settings_.setValue(kRecentKeys[static_cast<int>(which)], files);
  settings_.sync();
}

PlacesKeeper::PlacesKeeper(TForm1& window, FormModel& form, Places& places)
    : QObject(&window), window_(window), form_(form), places_(places) {
  setObjectName("PlacesKeeper");
  report_error_ = [](QWidget* owner, const QString& message) { QMessageBox::critical(owner, "RZK", message); };

  recent_projects_ = AddRecentList("RecentProjects", "BitBtn33", Places::Recent::Projects,
                                   [this](const std::string& path) { form_.project.OpenProject(path); });
  recent_pictures_ = AddRecentList("RecentPictures", "BitBtn2", Places::Recent::Pictures,
                                   [this](const std::string& path) { form_.editor.OpenPicture(path); });

  // What the form opens, however it was asked to, is remembered once it is open.
  OnModelChange(&window_, form_.profile.FilePath, [this] {
    const std::string path = form_.profile.FilePath.Get();
    // An empty path is ignored, so the profile remembered earlier stays.
    if (!path.empty()) places_.SetLastProfile(QFileInfo(QString::fromStdString(path)).absoluteFilePath());
  });
  // Serves two fields, the editor's picture and the colours tab's, which share one recent list.
  const auto remember_picture = [this](const TextField& file) {
    OnModelChange(&window_, file, [this, &file] {
      if (file.Get().empty()) return;
      places_.AddRecentFile(Places::Recent::Pictures, QString::fromStdString(file.Get()));
      FillRecentLists();
    });
  };
  remember_picture(form_.editor.OpenPictureDialog1FileName);
  // A project is saved on the digitisation tab and then opened on the project tab: the open dialog starts
  // where the project file was chosen.
  OnModelChange(&window_, form_.digitisation.SaveMatrixDialogFileName, [this] {
    const QString path = QString::fromStdString(form_.digitisation.SaveMatrixDialogFileName.Get());
    if (!path.isEmpty()) places_.SetLastFolder(kOpenProjectDialog, QFileInfo(path).absolutePath());
  });
  remember_picture(form_.colours.OpenFireDialogFileName);
  // An open project adds its line to Memo3; the project's file says whether it was a new one.
  seen_project_ = form_.project.ProjectPath();
  OnModelChange(&window_, form_.project.Memo3, [this] {
    const std::string path = form_.project.ProjectPath();
    // Memo3 also changes for other reasons; only a path different from the last one seen counts as
    // a newly opened project.
    if (path.empty() || path == seen_project_) return;
    seen_project_ = path;
    places_.AddRecentFile(Places::Recent::Projects, QString::fromStdString(path));
    FillRecentLists();
  });

  FillRecentLists();
  window_.setAcceptDrops(true);
  window_.installEventFilter(this);
  // Application filters run before an object's own. A drop handled there returns true and does not
  // reach the window's filter, so its files are opened once.
  qApp->installEventFilter(this);  // the file dialogs are windows of their own
}

QComboBox* PlacesKeeper::AddRecentList(const char* name, const char* beside_button, Places::Recent which,
                                       std::function<void(const std::string&)> open) {
  auto* button = window_.findChild<QAbstractButton*>(beside_button);
  // Returns null when there is no place for the list; FillRecentLists skips such a list and the
  // rest works without it.
  if (!button || !button->parentWidget() || !button->parentWidget()->layout()) return nullptr;
  auto* list = new QComboBox(button->parentWidget());
  list->setObjectName(name);
  list->setToolTip(which == Places::Recent::Projects ? tr("Недавние проекты") : tr("Недавние картинки"));
  list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  // With this policy the width follows the 8 characters set here, so a long file name does not
  // widen the panel.
  list->setMinimumContentsLength(8);
  if (!InsertAfter(button->parentWidget()->layout(), button, list)) {
    // The list is already a child of the panel and would otherwise stay there outside its layout.
    delete list;
    return nullptr;
  }
  connect(list, &QComboBox::activated, this, [this, list, open = std::move(open), which](int index) {
    // The path is copied out first, because a successful open refills this very list.
    const QString path = list->itemData(index).toString();
    // activated comes only from the user's choice, so resetting the index does not call this
    // handler again.
    list->setCurrentIndex(0);
    if (path.isEmpty()) return;
    Open(which == Places::Recent::Projects ? kProjectTab : kImageTab, [&] { open(path.toStdString()); });
  });
  return list;
}

void PlacesKeeper::FillRecentLists() {
  const std::pair<QComboBox*, Places::Recent> lists[] = {{recent_projects_, Places::Recent::Projects},
                                                         {recent_pictures_, Places::Recent::Pictures}};
  for (const auto& [list, which] : lists) {
    if (!list) continue;
    list->clear();
    list->addItem(tr("Недавние…"));  // the entry that stays shown, opening nothing
    for (const QString& path : places_.RecentFiles(which)) {
      // Only the file name is shown; the full path goes into the item's data for opening and into
      // its tooltip to tell namesakes apart.
      list->addItem(QFileInfo(path).fileName(), path);
      list->setItemData(list->count() - 1, path, Qt::ToolTipRole);
    }
  }
}

// The tab changes only after the operation succeeds. On a std::exception the user stays where they
// were and sees its message.
void PlacesKeeper::Open(int tab, const std::function<void()>& operation) {
  try {
    operation();
    window_.PageControl1()->setCurrentIndex(tab);
  } catch (const std::exception& e) {
    report_error_(&window_, QString::fromUtf8(e.what()));
  }
}

// True means the suffix is a known one, not that the file opened: failures are reported by Open.
// Case is ignored, so "Photo.JPG" is imported as a JPEG.
bool PlacesKeeper::OpenDropped(const QString& path) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  const std::string file = path.toStdString();
  if (suffix == "bmp") {
    Open(kImageTab, [&] { form_.editor.OpenPicture(file); });
  } else if (suffix == "jpg" || suffix == "jpeg") {
    Open(kImageTab, [&] { form_.editor.ImportJpeg(file); });
  } else if (suffix == "rzk") {
    Open(kProjectTab, [&] { form_.project.OpenProject(file); });
  } else if (suffix == "ini") {
    Open(kSettingsTab, [&] { form_.LoadProfile(file); });
  } else {
    return false;
  }
  return true;
}

void PlacesKeeper::Watch(QFileDialog* dialog) {
  const QString key = DialogKey(*dialog);
  const QString folder = places_.LastFolder(key);
  // Done at every showing, before the check below, so a reused dialog also follows a folder stored
  // since. A folder that no longer exists is skipped.
  if (!folder.isEmpty() && QDir(folder).exists()) dialog->setDirectory(folder);
  // The mark keeps a dialog shown again from being connected twice.
  if (dialog->property(kWatchedProperty).toBool()) return;
  dialog->setProperty(kWatchedProperty, true);
  connect(dialog, &QFileDialog::accepted, this, [this, dialog, key] {
    const QStringList files = dialog->selectedFiles();
    if (!files.isEmpty()) places_.SetLastFolder(key, QFileInfo(files.first()).absolutePath());
  });
}

bool PlacesKeeper::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show) {
    auto* dialog = qobject_cast<QFileDialog*>(watched);
    if (dialog && dialog->parentWidget() && dialog->parentWidget()->window() == &window_) Watch(dialog);
    // The event is only observed; the dialog must still receive it.
    return false;
  }
  if (watched != &window_) return false;
  if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
    auto* drag = static_cast<QDropEvent*>(event);
    // Nothing opens during a run: the profile and the project belong to it.
    if (drag->mimeData()->hasUrls() && !form_.run.RunActive()) drag->acceptProposedAction();
    return true;
  }
  if (event->type() == QEvent::Drop) {
    auto* drop = static_cast<QDropEvent*>(event);
    // Checked again, since a run may have begun while the file was being dragged.
    if (form_.run.RunActive()) return true;
    bool opened = false;
    // OpenDropped stands first in the "or" so that it is called for every local file; the other
    // way round, the first success would skip the rest. The last file opened decides which tab is
    // shown.
    for (const QUrl& url : drop->mimeData()->urls())
      if (url.isLocalFile()) opened = OpenDropped(url.toLocalFile()) || opened;
    if (opened) drop->acceptProposedAction();
    return true;
  }
  return false;
}

}  // namespace rzk::app
