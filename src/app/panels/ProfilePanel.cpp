/*
 * Lets the operator choose a file and saves the machine profile to it or loads it from there. Both
 * buttons take the same path: the dialog, WithProfileExtension on the chosen name, then
 * MachineProfile, with an Error shown in a box. A cancelled dialog ends the action before the
 * profile is touched.
 */
#include "app/panels/ProfilePanel.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>

#include "base/Error.h"
#include "base/Messages.h"

namespace rzk::app {

ProfilePanel::ProfilePanel(MachineProfile& profile, QWidget* parent) : QWidget(parent), profile_(profile) {
  setObjectName("ProfilePanel");
  file_dialog_ = [](QWidget* owner) -> std::optional<QString> {
    QFileDialog dialog(owner, QString::fromStdString(Translated(kProfileDialogTitle)));
    dialog.setObjectName("SaveRZKProfileDialog");
    // Save mode serves loading too, so a name can be typed that does not exist yet.
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters({"ini files (*.ini)", "all files (*)"});
    // The suffix is given without its dot, so the constant's first character is dropped: ".ini"
    // would become "ini".
    dialog.setDefaultSuffix(QString(kProfileDefaultExtension).mid(1));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().first();
  };
  report_error_ = [](QWidget* owner, const QString& message) { QMessageBox::critical(owner, "RZK", message); };

  auto* save = new QPushButton(tr("Сохранить профиль"), this);
  save->setObjectName("SaveRZKProfile");
  auto* load = new QPushButton(tr("Загрузить профиль"), this);
  load->setObjectName("LoadRZKProfile");
  connect(save, &QPushButton::clicked, this, [this] { SaveRZKProfileClick(); });
  connect(load, &QPushButton::clicked, this, [this] { LoadRZKProfileClick(); });

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(save);
  layout->addWidget(load);
}

void ProfilePanel::SaveRZKProfileClick() {
  const std::optional<QString> path = file_dialog_(this);
  if (!path) return;
  try {
    // Loading applies the same extension rule, so a name typed the same way in both dialogs leads
    // to the same file.
    profile_.Save(WithProfileExtension(path->toStdString()));
  } catch (const Error& e) {
    report_error_(this, QString::fromUtf8(e.what()));
  }
}

// A missing or unreadable file is not checked for here; what Load throws as an Error is shown to
// the operator.
void ProfilePanel::LoadRZKProfileClick() {
  const std::optional<QString> path = file_dialog_(this);
  if (!path) return;
  try {
    profile_.Load(WithProfileExtension(path->toStdString()));
  } catch (const Error& e) {
    report_error_(this, QString::fromUtf8(e.what()));
  }
}

}  // namespace rzk::app
