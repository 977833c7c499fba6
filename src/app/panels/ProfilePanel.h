#pragma once
// The profile buttons of the settings tab: "Сохранить профиль" and "Загрузить профиль". Both ask for a file
// with the one dialog SaveRZKProfileDialog ("Профиль программы"), which neither asks before overwriting nor
// requires that the file exists; MachineProfile does the rest and says what went wrong.
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "profile/MachineProfile.h"

namespace rzk::app {

class ProfilePanel : public QWidget {
  Q_OBJECT
 public:
  // Returns the chosen file, nullopt when cancelled.
  using FileDialog = std::function<std::optional<QString>(QWidget* parent)>;
  using ErrorReporter = std::function<void(QWidget* parent, const QString& message)>;

  // `profile` must outlive the panel.
  explicit ProfilePanel(MachineProfile& profile, QWidget* parent = nullptr);

  // For tests: replace the modal dialogs.
  void SetFileDialog(FileDialog dialog) { file_dialog_ = std::move(dialog); }
  void SetErrorReporter(ErrorReporter reporter) { report_error_ = std::move(reporter); }

 private:
  void SaveRZKProfileClick();
  void LoadRZKProfileClick();

  MachineProfile& profile_;
  FileDialog file_dialog_;
  ErrorReporter report_error_;
};

}  // namespace rzk::app
