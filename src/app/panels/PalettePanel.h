#pragma once
// The palette preparation tab "Подготовка палитры": the grid Pall of the mosaic palette with its swatches,
// the colour edits CurImCol and CurPalCol, the owner-drawn portal list CurPortal, "Сохранить" and
// "Назначить порталы по цвету", which gives every row the portal of its own colour (PortalsByOwnColour.h).
// The behaviour is PaletteTab's; this widget shows it and paints the swatches.
#include <QWidget>
#include <functional>

#include "form/PaletteTab.h"

class QComboBox;
class QLineEdit;
class QTableView;

namespace rzk::app {

class StringGridModel;

class PalettePanel : public QWidget {
  Q_OBJECT
 public:
  using ErrorReporter = std::function<void(QWidget* parent, const QString& message)>;
  // The operator's answer to the warning of a palette far larger than the portal table.
  enum class LargePaletteAnswer { kReduceFirst, kAssignAnyway, kBack };
  using LargePaletteQuestion = std::function<LargePaletteAnswer(QWidget* parent, const QString& warning)>;

  // `mapping` and `portals` (the table whose PortalNumbers the list shows) must outlive the panel.
  PalettePanel(PaletteTab& mapping, PortalTable& portals, QWidget* parent = nullptr);

  void SetErrorReporter(ErrorReporter reporter) { report_error_ = std::move(reporter); }
  // For tests: replace the box that asks about a palette far larger than the portal table.
  void SetLargePaletteQuestion(LargePaletteQuestion question) { large_palette_question_ = std::move(question); }

 private:
  void Run(const std::function<void()>& operation);
  // "Назначить порталы по цвету": first the warning of a far larger palette, then the assignment on its worker.
  void AssignByColour();
  void ShowTileReduction();

  PaletteTab& mapping_;
  PortalTable& portals_;
  QTableView* pall_ = nullptr;
  StringGridModel* pall_model_ = nullptr;
  QComboBox* cur_portal_ = nullptr;
  ErrorReporter report_error_;
  LargePaletteQuestion large_palette_question_;
};

}  // namespace rzk::app
