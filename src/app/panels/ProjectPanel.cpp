#include "app/panels/ProjectPanel.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>
#include <exception>
#include <iterator>

#include "app/Bind.h"
#include "app/panels/PortalPanel.h"
#include "base/Error.h"
#include "form/WriteText.h"

namespace rzk::app {
namespace {

// The wait cursor while a project loads; gone before any error box shows.
class WaitCursor {
 public:
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

// The matrix list chooses a matrix only on the operator's click or key. A list that gets the focus with no
// current row makes its first row current by itself; after a refused choice that happens each time the error box
// closes, and the same refusal would come back for ever.
class MatrixListWidget : public QListWidget {
 public:
  using QListWidget::QListWidget;

 protected:
  void focusInEvent(QFocusEvent* event) override {
    const QSignalBlocker block(this);
    QListWidget::focusInEvent(event);
  }
};

QListWidget* MakePortalList(const char* name, PortalListDelegate::ItemColor item_color, QWidget* parent) {
  auto* list = new QListWidget(parent);
  list->setObjectName(name);
  list->setUniformItemSizes(true);
  list->setItemDelegate(new PortalListDelegate(std::move(item_color), list));
  list->setFixedWidth(64);
  return list;
}

QLineEdit* MakeEdit(const char* name, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setFixedWidth(56);
  return edit;
}

QComboBox* MakePositionList(const char* name, QWidget* parent) {
  auto* box = new QComboBox(parent);
  box->setObjectName(name);
  box->setMaxVisibleItems(20);
  box->setFixedWidth(72);
  return box;
}

}  // namespace

void PortalListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const QRect r = option.rect;
  if (const std::optional<TColor> fill = item_color_(index.row())) {
    const CellTextMetrics metrics(option.font, option.palette);
    const std::optional<TextOut> out =
        WriteText(metrics, *fill, CellRect{r.left(), r.top(), r.right() + 1, r.bottom() + 1}, kCellTextDX, kCellTextDY,
                  index.data(Qt::DisplayRole).toString().toStdString(), kAlignCenter);
    if (out) {
      painter->setFont(option.font);
      PaintCellText(painter, *out);
    }
  }
  // The fill hides the usual highlight, so the chosen item gets a frame: ">+" and "<-" act on it.
  if (option.state & QStyle::State_Selected) {
    painter->save();
    painter->setPen(QPen(option.palette.color(QPalette::Highlight), 2));
    painter->drawRect(r.adjusted(1, 1, -1, -1));
    painter->restore();
  }
}

QSize PortalListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  return {QStyledItemDelegate::sizeHint(option, index).width(), kItemHeight};
}

ProjectPanel::ProjectPanel(ProjectTab& tab, QWidget* parent) : QWidget(parent), tab_(tab) {
  setObjectName("ProjectPanel");
  setMaximumWidth(kPanelWidth);
  UseStandardDialogs();

  // The project: its file, its memo and its sizes.
  QPushButton* open = BuildOpenButton();
  QPlainTextEdit* memo = BuildMemo();
  QWidget* sizes = BuildSizes();
  // The matrices and their portals.
  QGridLayout* lists = BuildLists();
  // Which portals and which stretch of the matrix the work goes through.
  QGroupBox* portals = BuildPortalChoice();
  QGroupBox* positions = BuildPositionChoice();

  auto* status = new QLabel(this);
  status->setObjectName("Label78");
  status->setWordWrap(true);
  BindLabel(status, tab_.Status);
  auto* estimate = new QLabel(this);
  estimate->setObjectName("Estimate");
  BindLabel(estimate, tab_.Estimate);

  // The status line stands under the button that opens the project, where the eye goes first.
  // The status and the estimate in a row of their own under it: in one row with the button and the list of
  // recent projects beside it they squeezed each other.
  auto* head = new QHBoxLayout;
  head->addWidget(open);
  head->addStretch(1);
  auto* state = new QHBoxLayout;
  state->addWidget(status, 1);
  state->addWidget(estimate);
  auto* top = new QHBoxLayout;
  top->addWidget(memo, 1);
  top->addWidget(sizes);

  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(4);
  layout->addLayout(head);
  layout->addLayout(state);
  layout->addLayout(top);
  layout->addLayout(lists, 1);
  layout->addWidget(portals);
  layout->addWidget(positions);
}

void ProjectPanel::UseStandardDialogs() {
  file_dialog_ = [](QWidget* owner) -> std::optional<QString> {
    QFileDialog dialog(owner, tr("Открыть файл проекта"));
    dialog.setObjectName("OpenProjectDialog");
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({"Mosaic projects (*.rzk)", "Any file (*)"});
    dialog.setDefaultSuffix("rzk");
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().first();
  };
  report_error_ = [](QWidget* owner, const QString& message) { QMessageBox::critical(owner, "RZK", message); };
}

QPushButton* ProjectPanel::BuildOpenButton() {
  auto* open = new QPushButton(tr("Открыть файл проекта"), this);
  open->setObjectName("BitBtn33");
  connect(open, &QPushButton::clicked, this, [this] { OpenProject(); });
  return open;
}

QPlainTextEdit* ProjectPanel::BuildMemo() {
  auto* memo = new QPlainTextEdit(this);
  memo->setObjectName("Memo3");
  memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  BindMemo(memo, tab_.Memo3);
  // Its heading line is read whole while it is in view (at the top, before a scroll bar comes); longer
  // lines scroll.
  const QString heading = QString::fromStdString(tab_.Memo3.Lines().empty() ? "" : tab_.Memo3.Lines().front());
  memo->setMinimumWidth(memo->fontMetrics().horizontalAdvance(heading) +
                        2 * static_cast<int>(memo->document()->documentMargin()) + 2 * memo->frameWidth());
  return memo;
}

// KXS, KYS, the element sizes and the travel height.
QWidget* ProjectPanel::BuildSizes() {
  auto* sizes = new QWidget(this);
  sizes->setObjectName("ProjectSizes");
  auto* sizes_grid = new QGridLayout(sizes);
  sizes_grid->setContentsMargins(0, 0, 0, 0);
  sizes_grid->setVerticalSpacing(4);
  struct SizeEdit {
    const char* name;
    const char* caption;
    TextField& field;
    bool read_only;
  };
  const SizeEdit size_edits[] = {
      // KXS is the row length of the work cycles' index arithmetic: it comes from the file only.
      {"KXS", QT_TR_NOOP("Матрица X:"), tab_.KXS, true}, {"KYS", "Y:", tab_.KYS, true},
      {"EX", QT_TR_NOOP("Элемент X:"), tab_.EX, false},  {"EY", "Y:", tab_.EY, false},
      {"EZ", QT_TR_NOOP("Высота Z:"), tab_.EZ, false},   {"ED", QT_TR_NOOP("Шов:"), tab_.ED, false},
  };
  for (int i = 0; i < static_cast<int>(std::size(size_edits)); ++i) {
    const SizeEdit& s = size_edits[i];
    QLineEdit* edit = MakeEdit(s.name, sizes);
    edit->setReadOnly(s.read_only);
    BindLineEdit(edit, s.field);
    sizes_grid->addWidget(new QLabel(tr(s.caption), sizes), i / 2, (i % 2) * 2);
    sizes_grid->addWidget(edit, i / 2, (i % 2) * 2 + 1);
  }
  QLineEdit* flat_level = MakeEdit("FlatLevel", sizes);
  BindLineEdit(flat_level, tab_.FlatLevel);
  sizes_grid->addWidget(new QLabel(tr("Высота перемещения Z:"), sizes), 3, 0, 1, 3);
  sizes_grid->addWidget(flat_level, 3, 3);
  return sizes;
}

// The matrix list, the matrix's portals, the chosen portals and the buttons that move portals between them.
QGridLayout* ProjectPanel::BuildLists() {
  matrix_list_ = new MatrixListWidget(this);
  matrix_list_->setObjectName("MatrixList");
  matrix_list_->setUniformItemSizes(true);
  BindListWidget(matrix_list_, tab_.MatrixList);
  // Connected after the binding, so the model already holds the row when the choice runs.
  connect(matrix_list_, &QListWidget::currentRowChanged, this, [this](int row) { ChooseMatrix(row); });
  connect(matrix_list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    const int row = matrix_list_->row(item);
    if (row == row_at_press_) ChooseMatrix(row);
  });
  matrix_list_->viewport()->installEventFilter(this);

  xmlp_ = MakePortalList(
      "XMLP", [this](int row) { return tab_.XMLPItemColor(ListEntry(row)); }, this);
  xmlsp_ = MakePortalList(
      "XMLSP", [this](int row) { return tab_.XMLSPItemColor(ListEntry(row)); }, this);
  BindListWidget(xmlp_, tab_.XMLP);
  BindListWidget(xmlsp_, tab_.XMLSP);
  // The colours come from the project and the matrix choice, which need not change the items' texts.
  for (QListWidget* list : {xmlp_, xmlsp_}) {
    const auto repaint = [list] { list->viewport()->update(); };
    OnModelChange(list, tab_.Memo3, repaint);
    OnModelChange(list, tab_.MatrixList, repaint);
    OnModelChange(list, tab_.XMLP, repaint);
    OnModelChange(list, tab_.XMLSP, repaint);
  }

  auto* moves = new QVBoxLayout;
  moves->addStretch();
  moves->addWidget(AddButton("BitBtn35", ">>+", [this] { tab_.WorkAllMatrixPortals(); }));
  moves->addWidget(AddButton("BitBtn34", ">+", [this] { tab_.AddPortalToWork(); }));
  moves->addWidget(AddButton("BitBtn36", "<-", [this] { tab_.RemovePortalFromWork(); }));
  moves->addWidget(AddButton("BitBtn37", "<<-", [this] { tab_.ClearPortalsForWork(); }));
  moves->addStretch();

  auto* lists = new QGridLayout;
  lists->addWidget(new QLabel(tr("Матрицы проекта"), this), 0, 0);
  lists->addWidget(new QLabel(tr("Порталы матрицы"), this), 0, 1, 1, 2);
  lists->addWidget(new QLabel(tr("Выбраные порталы"), this), 0, 3);
  lists->addWidget(matrix_list_, 1, 0);
  lists->addWidget(xmlp_, 1, 1);
  lists->addLayout(moves, 1, 2);
  lists->addWidget(xmlsp_, 1, 3);
  lists->setColumnStretch(0, 1);
  return lists;
}

QGroupBox* ProjectPanel::BuildPortalChoice() {
  auto* portals = new QGroupBox(tr("Порталы"), this);
  portals->setObjectName("WorkPortals");
  auto* work_all = new QRadioButton(tr("Обрабатывать все порталы матрицы"), portals);
  work_all->setObjectName("WorkAll");
  auto* work_selected = new QRadioButton(tr("Обрабатывать только выбранные порталы"), portals);
  work_selected->setObjectName("WorkOnlySelected");
  BindCheck(work_all, tab_.WorkAll);
  BindCheck(work_selected, tab_.WorkOnlySelected);
  connect(work_all, &QRadioButton::clicked, this, [this] { tab_.WorkAllPortals(); });
  connect(work_selected, &QRadioButton::clicked, this, [this] { tab_.WorkOnlySelectedPortals(); });
  auto* portals_layout = new QVBoxLayout(portals);
  portals_layout->addWidget(work_all);
  portals_layout->addWidget(work_selected);
  return portals;
}

// All positions, or from Start to Stop with the four lists of rows and columns.
QGroupBox* ProjectPanel::BuildPositionChoice() {
  auto* positions = new QGroupBox(tr("Позиции"), this);
  positions->setObjectName("WorkPositions");
  auto* all_pos = new QRadioButton(tr("Создать от начала до конца"), positions);
  all_pos->setObjectName("WorkAllPos");
  auto* from_pos = new QRadioButton(tr("Создавать с позиций Старт и Стоп"), positions);
  from_pos->setObjectName("workFromPos");
  BindCheck(all_pos, tab_.WorkAllPos);
  BindCheck(from_pos, tab_.workFromPos);
  connect(all_pos, &QRadioButton::clicked, this, [this] { tab_.WorkWholeMatrix(); });
  connect(from_pos, &QRadioButton::clicked, this, [this] { tab_.WorkFromStartToStop(); });

  QComboBox* row_start = MakePositionList("MRowStart", positions);
  QComboBox* col_start = MakePositionList("MColStart", positions);
  QComboBox* row_stop = MakePositionList("MRowStop", positions);
  QComboBox* col_stop = MakePositionList("MColStop", positions);
  BindComboBox(row_start, tab_.MRowStart);
  BindComboBox(col_start, tab_.MColStart);
  BindComboBox(row_stop, tab_.MRowStop);
  BindComboBox(col_stop, tab_.MColStop);
  OnModelChange(positions, tab_.StartStopListsEnabled, [this, row_start, col_start, row_stop, col_stop] {
    const bool enabled = tab_.StartStopListsEnabled.Get();
    for (QComboBox* box : {row_start, col_start, row_stop, col_stop}) box->setEnabled(enabled);
  });

  // The lists stand under the radio buttons, indented like a choice that belongs to workFromPos.
  auto* position_lists = new QGridLayout;
  position_lists->setContentsMargins(24, 0, 0, 0);
  position_lists->addWidget(new QLabel(tr("Старт"), positions), 0, 1, Qt::AlignHCenter);
  position_lists->addWidget(new QLabel(tr("Стоп"), positions), 0, 2, Qt::AlignHCenter);
  position_lists->addWidget(new QLabel(tr("X(Ряд):"), positions), 1, 0);
  position_lists->addWidget(new QLabel(tr("Y(Кол):"), positions), 2, 0);
  position_lists->addWidget(row_start, 1, 1);
  position_lists->addWidget(col_start, 2, 1);
  position_lists->addWidget(row_stop, 1, 2);
  position_lists->addWidget(col_stop, 2, 2);
  position_lists->setColumnStretch(3, 1);
  auto* positions_layout = new QVBoxLayout(positions);
  positions_layout->addWidget(all_pos);
  positions_layout->addWidget(from_pos);
  positions_layout->addLayout(position_lists);
  return positions;
}

bool ProjectPanel::eventFilter(QObject* watched, QEvent* event) {
  // The type first: no press comes while the list is being taken down.
  if (event->type() == QEvent::MouseButtonPress && watched == matrix_list_->viewport())
    row_at_press_ = matrix_list_->currentRow();
  return QWidget::eventFilter(watched, event);
}

QPushButton* ProjectPanel::AddButton(const char* name, const char* caption, std::function<void()> operation) {
  auto* button = new QPushButton(caption, this);
  button->setObjectName(name);
  button->setFixedWidth(40);
  connect(button, &QPushButton::clicked, this, [this, operation = std::move(operation)] { Run(operation); });
  return button;
}

bool ProjectPanel::Run(const std::function<void()>& operation) {
  QString message;
  try {
    operation();
    return true;
  } catch (const Error& e) {
    message = QString::fromUtf8(e.what());
  } catch (const std::exception& e) {
    // Nothing may escape into the event loop; the operator still learns that the operation failed.
    message = QString::fromUtf8(e.what());
  }
  report_error_(this, message);
  return false;
}

void ProjectPanel::OpenProject() {
  const std::optional<QString> path = file_dialog_(this);
  if (!path) return;
  const std::string file = QFile::encodeName(*path).toStdString();
  Run([this, &file] {
    const WaitCursor wait;
    tab_.OpenProject(file);
  });
}

void ProjectPanel::ChooseMatrix(int row) {
  if (row < 0) return;
  tab_.MatrixList.SetItemIndex(row);
  if (!Run([this] { tab_.ChooseMatrix(); })) {
    // A refused choice leaves the matrix in work selected.
    const QSignalBlocker block(matrix_list_);
    matrix_list_->setCurrentRow(tab_.MatrixList.ItemIndex());
  }
}

}  // namespace rzk::app
