#pragma once
// What the window remembers from one start to the next, in a settings file: the profile last loaded or
// saved, the last folder of each open and save dialog, the projects and pictures opened last. Files dropped
// onto the window open as their buttons would open them.
#include <QObject>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <functional>

class QComboBox;
class QDropEvent;
class QFileDialog;
class QTabWidget;

namespace rzk {
class FormModel;
}

namespace rzk::app {

class TForm1;

// The remembered places, read from and written to an INI file.
class Places {
 public:
  enum class Recent { Projects, Pictures };
  static constexpr int kRecentCount = 8;

  // The user's own file, where the program keeps it.
  static QString UserFile();
  explicit Places(const QString& file);

  QString LastProfile() const;
  void SetLastProfile(const QString& path);
  // The folder last chosen in the dialog `dialog` (named by RememberPlaces), "" before.
  QString LastFolder(const QString& dialog) const;
  void SetLastFolder(const QString& dialog, const QString& folder);
  // Newest first, without repeats, at most kRecentCount.
  QStringList RecentFiles(Recent which) const;
  void AddRecentFile(Recent which, const QString& path);

 private:
  QSettings settings_;
};

// Ties `places` to the window: the file dialogs of the window open in their last folder and remember the
// folder chosen; the profile, projects and pictures the form opens are remembered; the lists "RecentProjects"
// and "RecentPictures" stand beside the open buttons of the project and image tabs; dropped files open.
// `places` must outlive the window.
class PlacesKeeper : public QObject {
  Q_OBJECT
 public:
  using ErrorReporter = std::function<void(QWidget* parent, const QString& message)>;

  PlacesKeeper(TForm1& window, FormModel& form, Places& places);
  void SetErrorReporter(ErrorReporter reporter) { report_error_ = std::move(reporter); }
  // Opens `path` as a drop of it would: a picture (.bmp, or .jpg/.jpeg imported) on the image tab, a project
  // (.rzk) on the project tab, a profile (.ini) on the settings tab. False for a file of another kind.
  bool OpenDropped(const QString& path);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Watch(QFileDialog* dialog);
  QComboBox* AddRecentList(const char* name, const char* beside_button, Places::Recent which,
                           std::function<void(const std::string&)> open);
  void FillRecentLists();
  void Open(int tab, const std::function<void()>& operation);

  TForm1& window_;
  FormModel& form_;
  Places& places_;
  ErrorReporter report_error_;
  std::string seen_project_;
  QComboBox* recent_projects_ = nullptr;
  QComboBox* recent_pictures_ = nullptr;
};

}  // namespace rzk::app
