/*
 * Fills in the tooltips of a finished window from a fixed table keyed by object name. ApplyHints
 * walks the window's buttons, line edits and editable lists and hands each one to Give, which
 * picks the text and writes it back with the shortcut, if there is one. Give prefers the tooltip
 * the control already has, then what HintOf finds in the table or by the ending of the name, then
 * the fallback. The table holds Russian source texts, and they are translated only when looked up,
 * so the translator must be installed before ApplyHints runs.
 */
#include "app/Hints.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTabBar>
#include <QWidget>

#include "app/Shortcuts.h"

namespace rzk::app {
namespace {

// A hint in the language in use.
QString InHints(const char* russian) { return QCoreApplication::translate("rzk::app::Hints", russian); }

// One row of the table. Both members point at string literals, so the whole table is a
// compile-time constant and nothing here has to be freed.
struct Hint {
  // Must equal the control's objectName exactly, case included. Renaming a control elsewhere
  // without renaming it here drops its hint silently, with no error at build or run time.
  const char* control;
  // The Russian source text, which is also the key of its translation. QT_TRANSLATE_NOOP only
  // marks it for extraction and leaves it untranslated; its context has to stay the one InHints
  // asks for, or the lookup finds nothing and the Russian text is shown.
  const char* text;
};

// Fields first: what each holds and its unit.
constexpr Hint kHints[] = {
    {"XTablo", QT_TRANSLATE_NOOP("rzk::app::Hints", "Положение X, мм")},
    {"YTablo", QT_TRANSLATE_NOOP("rzk::app::Hints", "Положение Y, мм")},
    {"ZTablo", QT_TRANSLATE_NOOP("rzk::app::Hints", "Положение Z, мм")},
    {"TimeSleep", QT_TRANSLATE_NOOP("rzk::app::Hints", "Длительность импульса шага, циклов ожидания")},
    {"PulseUs", QT_TRANSLATE_NOOP("rzk::app::Hints", "Длительность импульса шага, мкс")},
    {"Xd", QT_TRANSLATE_NOOP("rzk::app::Hints", "Перемещение X за один шаг двигателя, мм/шаг")},
    {"Yd", QT_TRANSLATE_NOOP("rzk::app::Hints", "Перемещение Y за один шаг двигателя, мм/шаг")},
    {"Zd", QT_TRANSLATE_NOOP("rzk::app::Hints", "Перемещение Z за один шаг двигателя, мм/шаг")},
    {"XSize", QT_TRANSLATE_NOOP("rzk::app::Hints", "Ход оси X, мм")},
    {"YSize", QT_TRANSLATE_NOOP("rzk::app::Hints", "Ход оси Y, мм")},
    {"ZSize", QT_TRANSLATE_NOOP("rzk::app::Hints", "Ход оси Z, мм")},
    {"XStartSpeed", QT_TRANSLATE_NOOP("rzk::app::Hints", "Начальная скорость X, мм/с")},
    {"XMaxSpeed", QT_TRANSLATE_NOOP("rzk::app::Hints", "Наибольшая скорость X, мм/с")},
    {"XAcceleration", QT_TRANSLATE_NOOP("rzk::app::Hints", "Ускорение X, мм/с²")},
    {"YStartSpeed", QT_TRANSLATE_NOOP("rzk::app::Hints", "Начальная скорость Y, мм/с")},
    {"YMaxSpeed", QT_TRANSLATE_NOOP("rzk::app::Hints", "Наибольшая скорость Y, мм/с")},
    {"YAcceleration", QT_TRANSLATE_NOOP("rzk::app::Hints", "Ускорение Y, мм/с²")},
    {"ZStartSpeed", QT_TRANSLATE_NOOP("rzk::app::Hints", "Начальная скорость Z, мм/с")},
    {"ZMaxSpeed", QT_TRANSLATE_NOOP("rzk::app::Hints", "Наибольшая скорость Z, мм/с")},
    {"ZAcceleration", QT_TRANSLATE_NOOP("rzk::app::Hints", "Ускорение Z, мм/с²")},
    {"StepPulseUs", QT_TRANSLATE_NOOP("rzk::app::Hints", "Наименьшая длительность импульса шага для драйвера, мкс")},
    {"DirSetupUs", QT_TRANSLATE_NOOP("rzk::app::Hints", "Время от смены направления до шага для драйвера, мкс")},
    {"XBacklash", QT_TRANSLATE_NOOP("rzk::app::Hints", "Люфт X, выбираемый при смене направления, мм")},
    {"YBacklash", QT_TRANSLATE_NOOP("rzk::app::Hints", "Люфт Y, выбираемый при смене направления, мм")},
    {"ZBacklash", QT_TRANSLATE_NOOP("rzk::app::Hints", "Люфт Z, выбираемый при смене направления, мм")},
    {"XHomeSeek", QT_TRANSLATE_NOOP("rzk::app::Hints", "Скорость поиска концевика X, мм/с")},
    {"XHomeLatch", QT_TRANSLATE_NOOP("rzk::app::Hints", "Скорость отхода и касания концевика X, мм/с")},
    {"XHomePullOff", QT_TRANSLATE_NOOP("rzk::app::Hints", "Отход X от точки касания до нуля, мм")},
    {"YHomeSeek", QT_TRANSLATE_NOOP("rzk::app::Hints", "Скорость поиска концевика Y, мм/с")},
    {"YHomeLatch", QT_TRANSLATE_NOOP("rzk::app::Hints", "Скорость отхода и касания концевика Y, мм/с")},
    {"YHomePullOff", QT_TRANSLATE_NOOP("rzk::app::Hints", "Отход Y от точки касания до нуля, мм")},
    {"ZHomeSeek", QT_TRANSLATE_NOOP("rzk::app::Hints", "Скорость поиска концевика Z, мм/с")},
    {"ZHomeLatch", QT_TRANSLATE_NOOP("rzk::app::Hints", "Скорость отхода и касания концевика Z, мм/с")},
    {"ZHomePullOff", QT_TRANSLATE_NOOP("rzk::app::Hints", "Отход Z от точки касания до нуля, мм")},
    {"SoftLimits", QT_TRANSLATE_NOOP("rzk::app::Hints", "После поиска нуля оси не выходят за 0..размер, мм")},
    {"DriveOptions",
     QT_TRANSLATE_NOOP("rzk::app::Hints", "Импульс и направление драйверов, люфт, поиск нуля, программные пределы")},
    {"CalStepDelta", QT_TRANSLATE_NOOP("rzk::app::Hints", "Шаг ручного перемещения, мм (0 - без счёта)")},
    {"CalStepImp", QT_TRANSLATE_NOOP("rzk::app::Hints", "Шаг ручного перемещения, шагов двигателя (0 - без счёта)")},
    {"Xb", QT_TRANSLATE_NOOP("rzk::app::Hints", "Новая ширина картинки, точек")},
    {"Yb", QT_TRANSLATE_NOOP("rzk::app::Hints", "Новая высота картинки, точек")},
    {"ColIt", QT_TRANSLATE_NOOP("rzk::app::Hints", "Цвет оттенка")},
    {"MosH", QT_TRANSLATE_NOOP("rzk::app::Hints", "Ширина блока мозаики, точек")},
    {"MosW", QT_TRANSLATE_NOOP("rzk::app::Hints", "Высота блока мозаики, точек")},
    {"SharpT", QT_TRANSLATE_NOOP("rzk::app::Hints", "Сила резкости, больше 1")},
    {"ChCol1", QT_TRANSLATE_NOOP("rzk::app::Hints", "Заменяемый цвет")},
    {"ChCol2", QT_TRANSLATE_NOOP("rzk::app::Hints", "Цвет замены")},
    {"CleanG", QT_TRANSLATE_NOOP("rzk::app::Hints", "Порог отчистки")},
    {"ColEdit", QT_TRANSLATE_NOOP("rzk::app::Hints", "Цвет кисти")},
    {"ColEx", QT_TRANSLATE_NOOP("rzk::app::Hints", "Разброс: цвета ближе него сводятся в один")},
    {"CurImCol", QT_TRANSLATE_NOOP("rzk::app::Hints", "Цвет изображения в выбранной строке")},
    {"CurPalCol", QT_TRANSLATE_NOOP("rzk::app::Hints", "Цвет палитры в выбранной строке")},
    {"MPX", QT_TRANSLATE_NOOP("rzk::app::Hints", "Размер поля по X, мм")},
    {"MPY", QT_TRANSLATE_NOOP("rzk::app::Hints", "Размер поля по Y, мм")},
    {"Mdx", QT_TRANSLATE_NOOP("rzk::app::Hints", "Размер элемента по X, мм")},
    {"MDy", QT_TRANSLATE_NOOP("rzk::app::Hints", "Размер элемента по Y, мм")},
    {"MDz", QT_TRANSLATE_NOOP("rzk::app::Hints", "Высота элемента по Z, мм")},
    {"MDd", QT_TRANSLATE_NOOP("rzk::app::Hints", "Ширина шва, мм")},
    {"MXc", QT_TRANSLATE_NOOP("rzk::app::Hints", "Элементов в матрице по X, шт.")},
    {"MYc", QT_TRANSLATE_NOOP("rzk::app::Hints", "Элементов в матрице по Y, шт.")},
    {"Pxw", QT_TRANSLATE_NOOP("rzk::app::Hints", "Ширина изображения, точек")},
    {"Pyh", QT_TRANSLATE_NOOP("rzk::app::Hints", "Высота изображения, точек")},
    {"MatrCol", QT_TRANSLATE_NOOP("rzk::app::Hints", "Количество матриц, шт.")},
    {"MMx", QT_TRANSLATE_NOOP("rzk::app::Hints", "Размер матрицы по X, мм")},
    {"MMy", QT_TRANSLATE_NOOP("rzk::app::Hints", "Размер матрицы по Y, мм")},
    {"MatPath", QT_TRANSLATE_NOOP("rzk::app::Hints", "Файл проекта, в который пишется генерация")},
    {"KXS", QT_TRANSLATE_NOOP("rzk::app::Hints", "Элементов в матрице по X, шт.")},
    {"KYS", QT_TRANSLATE_NOOP("rzk::app::Hints", "Элементов в матрице по Y, шт.")},
    {"EX", QT_TRANSLATE_NOOP("rzk::app::Hints", "Размер элемента по X, мм")},
    {"EY", QT_TRANSLATE_NOOP("rzk::app::Hints", "Размер элемента по Y, мм")},
    {"EZ", QT_TRANSLATE_NOOP("rzk::app::Hints", "Высота элемента по Z, мм")},
    {"ED", QT_TRANSLATE_NOOP("rzk::app::Hints", "Ширина шва, мм")},
    {"FlatLevel", QT_TRANSLATE_NOOP("rzk::app::Hints", "Высота переездов Z, мм")},
    {"ComboBox2", QT_TRANSLATE_NOOP("rzk::app::Hints", "Приоритет потока исполнения")},
    // Buttons whose caption says little by itself.
    {"BitBtn11", QT_TRANSLATE_NOOP("rzk::app::Hints", "Увеличить")},
    {"BitBtn12", QT_TRANSLATE_NOOP("rzk::app::Hints", "Уменьшить")},
    {"BitBtn13", QT_TRANSLATE_NOOP("rzk::app::Hints", "Масштаб 1:1")},
    {"BitBtn15", QT_TRANSLATE_NOOP("rzk::app::Hints", "Уменьшить картинку вчетверо")},
    {"SpeedButton1", QT_TRANSLATE_NOOP("rzk::app::Hints", "Взять Ц1 щелчком по картинке")},
    {"SpeedButton2", QT_TRANSLATE_NOOP("rzk::app::Hints", "Взять Ц2 щелчком по картинке")},
    {"BitBtn41", QT_TRANSLATE_NOOP("rzk::app::Hints", "Склеить выбранный цвет со строкой, по которой щёлкнуть")},
    {"BitBtn1", QT_TRANSLATE_NOOP("rzk::app::Hints", "Записать текущее положение XYZ в выбранный портал")},
    {"BitBtn29", QT_TRANSLATE_NOOP("rzk::app::Hints", "Расчитать размер матрицы")},
    {"BitBtn31", QT_TRANSLATE_NOOP("rzk::app::Hints", "Выбрать файл проекта")},
    {"BitBtn35", QT_TRANSLATE_NOOP("rzk::app::Hints", "Все порталы матрицы в работу")},
    {"BitBtn34", QT_TRANSLATE_NOOP("rzk::app::Hints", "Выбранный портал в работу")},
    {"BitBtn36", QT_TRANSLATE_NOOP("rzk::app::Hints", "Убрать выбранный портал из работы")},
    {"BitBtn37", QT_TRANSLATE_NOOP("rzk::app::Hints", "Убрать все порталы из работы")},
    {"ResumeAccept", QT_TRANSLATE_NOOP("rzk::app::Hints", "Продолжить прерванную работу")},
};

// Looks for an exact name first and tries the endings only after the whole table has missed. The
// order matters for FlatLevel: it ends in "Level" too, but its own row gives a travel height in
// mm, where the ending alone would call it a signal level of 0 or 1.
QString HintOf(const QString& control) {
  // A plain scan is enough, since it runs once for a control while the window is being built. The
  // first match wins, so a second row for the same name would have no effect.
  for (const Hint& hint : kHints)
    if (control == hint.control) return InHints(hint.text);
  // Pins and their levels are many and alike.
  if (control.endsWith("Pin")) return InHints(QT_TRANSLATE_NOOP("rzk::app::Hints", "Номер вывода порта"));
  // Like the "Pin" test above, this is case-sensitive and looks at the end of the name only. A new
  // field whose name ends this way but holds something else needs its own row in the table.
  if (control.endsWith("Level")) return InHints(QT_TRANSLATE_NOOP("rzk::app::Hints", "Уровень сигнала, 0 или 1"));
  // An empty string means no hint is known, and Give then turns to its fallback.
  return {};
}

// Sets the tooltip of one control. It must run once for a control: a second pass would find the
// finished text in toolTip() and append the key again, turning "Увеличить (K)" into "Увеличить (K)
// (K)" for a button with key K.
void Give(QWidget* control, const QString& fallback) {
  const QString name = control->objectName();
  // Whatever the form has set itself comes first, so a table row for such a control is not used.
  QString text = control->toolTip();
  if (text.isEmpty()) text = HintOf(name);
  // For buttons the fallback is their caption; for edits and lists it is empty, so one without a
  // known hint ends up with no tooltip.
  if (text.isEmpty()) text = fallback;
  const QString key = ShortcutOf(name);
  // The key is added whichever source the text came from, so a hint given by the form shows its
  // shortcut as well.
  if (!key.isEmpty()) text += " (" + key + ")";
  control->setToolTip(text);
}

}  // namespace

// findChildren searches the whole tree below the window, so controls nested in tab pages and
// panels are reached too. The caption passed as fallback loses its mnemonic marks, "&Open"
// becoming "Open"; text() returns a copy, so the button keeps its own caption and its mnemonic.
void ApplyHints(QWidget* window) {
  // Unnamed controls and the tab bar's arrows are the toolkit's own parts (a spin box's edit, a table's corner button).
  for (auto* button : window->findChildren<QAbstractButton*>())
    if (!button->objectName().isEmpty() && !qobject_cast<QTabBar*>(button->parentWidget()))
      Give(button, button->text().remove('&'));
  // The position fields of the bar above the tabs are read-only line edits and are covered here:
  // XTablo has no tooltip of its own, so it gets the table's text for the X position.
  for (auto* edit : window->findChildren<QLineEdit*>())
    if (!edit->objectName().isEmpty()) Give(edit, {});
  // Only lists one can type into are handled, as they serve as fields. A list with fixed choices
  // is passed over and keeps whatever tooltip it has, even if the table has a row for its name.
  for (auto* box : window->findChildren<QComboBox*>())
    if (!box->objectName().isEmpty() && box->isEditable()) Give(box, {});
}

}  // namespace rzk::app
