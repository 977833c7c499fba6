#include "app/panels/MechanicsPanel.h"

#include <QFormLayout>
#include <QLineEdit>

#include "app/Bind.h"
#include "machine/MotionSettings.h"

namespace rzk::app {

MechanicsPanel::MechanicsPanel(MotionSettings& settings, QWidget* parent) : QGroupBox("Механика", parent) {
  setObjectName("Panel6");
  auto* form = new QFormLayout(this);
  form->setContentsMargins(6, 4, 6, 4);
  form->setVerticalSpacing(2);
  const struct {
    const char* name;
    const char* caption;
    TextField* field;
  } edits[] = {
      {"TimeSleep", "Импульс (циклов)", &settings.TimeSleep},
      {"Xd", "X мм/шаг", &settings.Xd},
      {"Yd", "Y мм/шаг", &settings.Yd},
      {"Zd", "Z мм/шаг", &settings.Zd},
      {"XSize", "X размер, мм", &settings.XSize},
      {"YSize", "Y размер, мм", &settings.YSize},
      {"ZSize", "Z размер, мм", &settings.ZSize},
  };
  for (const auto& edit : edits) {
    auto* line = new QLineEdit(this);
    line->setObjectName(edit.name);
    line->setFixedWidth(80);
    BindLineEdit(line, *edit.field);
    form->addRow(edit.caption, line);
  }
}

}  // namespace rzk::app
