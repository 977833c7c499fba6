#include "app/Hints.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTabBar>
#include <QWidget>

#include "app/Shortcuts.h"

namespace rzk::app {
namespace {

struct Hint {
  const char* control;
  const char* text;
};

// Fields first: what each holds and its unit.
constexpr Hint kHints[] = {
    {"XTablo", "Положение X, мм"},
    {"YTablo", "Положение Y, мм"},
    {"ZTablo", "Положение Z, мм"},
    {"TimeSleep", "Длительность импульса шага, циклов ожидания"},
    {"PulseUs", "Длительность импульса шага, мкс"},
    {"Xd", "Перемещение X за один шаг двигателя, мм/шаг"},
    {"Yd", "Перемещение Y за один шаг двигателя, мм/шаг"},
    {"Zd", "Перемещение Z за один шаг двигателя, мм/шаг"},
    {"XSize", "Ход оси X, мм"},
    {"YSize", "Ход оси Y, мм"},
    {"ZSize", "Ход оси Z, мм"},
    {"XStartSpeed", "Начальная скорость X, мм/с"},
    {"XMaxSpeed", "Наибольшая скорость X, мм/с"},
    {"XAcceleration", "Ускорение X, мм/с²"},
    {"YStartSpeed", "Начальная скорость Y, мм/с"},
    {"YMaxSpeed", "Наибольшая скорость Y, мм/с"},
    {"YAcceleration", "Ускорение Y, мм/с²"},
    {"ZStartSpeed", "Начальная скорость Z, мм/с"},
    {"ZMaxSpeed", "Наибольшая скорость Z, мм/с"},
    {"ZAcceleration", "Ускорение Z, мм/с²"},
    {"CalStepDelta", "Шаг ручного перемещения, мм (0 - без счёта)"},
    {"CalStepImp", "Шаг ручного перемещения, шагов двигателя (0 - без счёта)"},
    {"Xb", "Новая ширина картинки, точек"},
    {"Yb", "Новая высота картинки, точек"},
    {"ColIt", "Цвет оттенка"},
    {"MosH", "Ширина блока мозаики, точек"},
    {"MosW", "Высота блока мозаики, точек"},
    {"SharpT", "Сила резкости, больше 1"},
    {"ChCol1", "Заменяемый цвет"},
    {"ChCol2", "Цвет замены"},
    {"CleanG", "Порог отчистки"},
    {"ColEdit", "Цвет кисти"},
    {"ColEx", "Разброс: цвета ближе него сводятся в один"},
    {"CurImCol", "Цвет изображения в выбранной строке"},
    {"CurPalCol", "Цвет палитры в выбранной строке"},
    {"MPX", "Размер поля по X, мм"},
    {"MPY", "Размер поля по Y, мм"},
    {"Mdx", "Размер элемента по X, мм"},
    {"MDy", "Размер элемента по Y, мм"},
    {"MDz", "Высота элемента по Z, мм"},
    {"MDd", "Ширина шва, мм"},
    {"MXc", "Элементов в матрице по X, шт."},
    {"MYc", "Элементов в матрице по Y, шт."},
    {"Pxw", "Ширина изображения, точек"},
    {"Pyh", "Высота изображения, точек"},
    {"MatrCol", "Количество матриц, шт."},
    {"MMx", "Размер матрицы по X, мм"},
    {"MMy", "Размер матрицы по Y, мм"},
    {"MatPath", "Файл проекта, в который пишется генерация"},
    {"KXS", "Элементов в матрице по X, шт."},
    {"KYS", "Элементов в матрице по Y, шт."},
    {"EX", "Размер элемента по X, мм"},
    {"EY", "Размер элемента по Y, мм"},
    {"EZ", "Высота элемента по Z, мм"},
    {"ED", "Ширина шва, мм"},
    {"FlatLevel", "Высота переездов Z, мм"},
    {"ComboBox2", "Приоритет потока исполнения"},
    // Buttons whose caption says little by itself.
    {"BitBtn11", "Увеличить"},
    {"BitBtn12", "Уменьшить"},
    {"BitBtn13", "Масштаб 1:1"},
    {"BitBtn15", "Уменьшить картинку вчетверо"},
    {"SpeedButton1", "Взять Ц1 щелчком по картинке"},
    {"SpeedButton2", "Взять Ц2 щелчком по картинке"},
    {"BitBtn41", "Склеить выбранный цвет со строкой, по которой щёлкнуть"},
    {"BitBtn1", "Записать текущее положение XYZ в выбранный портал"},
    {"BitBtn29", "Расчитать размер матрицы"},
    {"BitBtn31", "Выбрать файл проекта"},
    {"BitBtn35", "Все порталы матрицы в работу"},
    {"BitBtn34", "Выбранный портал в работу"},
    {"BitBtn36", "Убрать выбранный портал из работы"},
    {"BitBtn37", "Убрать все порталы из работы"},
    {"ResumeAccept", "Продолжить прерванную работу"},
};

QString HintOf(const QString& control) {
  for (const Hint& hint : kHints)
    if (control == hint.control) return QString::fromUtf8(hint.text);
  // Pins and their levels are many and alike.
  if (control.endsWith("Pin")) return QString::fromUtf8("Номер вывода порта");
  if (control.endsWith("Level")) return QString::fromUtf8("Уровень сигнала, 0 или 1");
  return {};
}

void Give(QWidget* control, const QString& fallback) {
  const QString name = control->objectName();
  QString text = control->toolTip();
  if (text.isEmpty()) text = HintOf(name);
  if (text.isEmpty()) text = fallback;
  const QString key = ShortcutOf(name);
  if (!key.isEmpty()) text += " (" + key + ")";
  control->setToolTip(text);
}

}  // namespace

void ApplyHints(QWidget* window) {
  // Unnamed controls and the tab bar's arrows are the toolkit's own parts (a spin box's edit, a table's corner button).
  for (auto* button : window->findChildren<QAbstractButton*>())
    if (!button->objectName().isEmpty() && !qobject_cast<QTabBar*>(button->parentWidget()))
      Give(button, button->text().remove('&'));
  for (auto* edit : window->findChildren<QLineEdit*>())
    if (!edit->objectName().isEmpty()) Give(edit, {});
  for (auto* box : window->findChildren<QComboBox*>())
    if (!box->objectName().isEmpty() && box->isEditable()) Give(box, {});
}

}  // namespace rzk::app
