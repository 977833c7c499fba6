#pragma once
// The project side of the tab "Работа с проектом Мозаика": "Открыть файл проекта" with the project memo
// Memo3, the project's sizes, the matrix list, the portals of the chosen matrix (XMLP) and those chosen for
// work (XMLSP) with their four buttons, the two pairs of radio buttons, the start and stop lists and the
// status line Label78. The behaviour is ProjectTab's; this widget shows it, runs the dialog
// OpenProjectDialog and paints the two portal lists in the portals' colours.
//
// The run buttons and the live view stand beside it on the same tab; they are not part of this widget. It
// keeps to the left part of the tab (kPanelWidth).
//
// UI thread only, like every widget. The tab may change on any thread (the work thread writes Label78);
// the bindings bring the news over.
#include <QListWidget>
#include <QString>
#include <QStyledItemDelegate>
#include <QWidget>
#include <functional>
#include <optional>

#include "form/ProjectTab.h"

class QComboBox;
class QGridLayout;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;

namespace rzk::app {

// One item of XMLP or XMLSP: the fill colour ProjectTab gives for item `row`, the number centred on it, or
// nothing at all when it gives none. Items are 16 pixels high.
class PortalListDelegate : public QStyledItemDelegate {
 public:
  static constexpr int kItemHeight = 16;
  using ItemColor = std::function<std::optional<TColor>(int row)>;

  PortalListDelegate(ItemColor item_color, QObject* parent)
      : QStyledItemDelegate(parent), item_color_(std::move(item_color)) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  ItemColor item_color_;
};

class ProjectPanel : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kPanelWidth = 430;

  // Runs OpenProjectDialog; the chosen file, nullopt when cancelled.
  using FileDialog = std::function<std::optional<QString>(QWidget* parent)>;
  // Shows an operation's error to the operator.
  using ErrorReporter = std::function<void(QWidget* parent, const QString& message)>;

  // `tab` must outlive the panel.
  explicit ProjectPanel(ProjectTab& tab, QWidget* parent = nullptr);

  // For tests: replace the modal dialogs.
  void SetFileDialog(FileDialog dialog) { file_dialog_ = std::move(dialog); }
  void SetErrorReporter(ErrorReporter reporter) { report_error_ = std::move(reporter); }

  QListWidget* MatrixList() const { return matrix_list_; }
  QListWidget* XMLP() const { return xmlp_; }
  QListWidget* XMLSP() const { return xmlsp_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The constructor's parts, in the order it calls them.
  void UseStandardDialogs();
  QPushButton* BuildOpenButton();
  QPlainTextEdit* BuildMemo();
  QWidget* BuildSizes();
  QGridLayout* BuildLists();
  QGroupBox* BuildPortalChoice();
  QGroupBox* BuildPositionChoice();

  // Runs a core operation; an error it throws goes to the operator, and is returned as false.
  bool Run(const std::function<void()>& operation);
  void OpenProject();
  void ChooseMatrix(int row);
  QPushButton* AddButton(const char* name, const char* caption, std::function<void()> operation);

  ProjectTab& tab_;
  QListWidget* matrix_list_ = nullptr;
  QListWidget* xmlp_ = nullptr;
  QListWidget* xmlsp_ = nullptr;
  // The current row of MatrixList when the mouse went down on it: a click that leaves it unchanged chooses
  // the same matrix again (and so starts it over), a click that changes it has chosen already.
  int row_at_press_ = -1;
  FileDialog file_dialog_;
  ErrorReporter report_error_;
};

}  // namespace rzk::app
