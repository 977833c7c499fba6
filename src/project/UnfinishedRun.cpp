#include "project/UnfinishedRun.h"

#include <algorithm>
#include <utility>

#include "base/Error.h"
#include "base/Messages.h"
#include "base/NumberText.h"

namespace rzk {

std::optional<ResumePoint> UnfinishedRun(const JournalReading& reading, const ProjectBinding& project,
                                         const std::vector<int>& element_portals, int row_length) {
  if (!reading.has_run || reading.finished) return std::nullopt;
  if (!(reading.binding == project))
    throw Error(
        Tr("Журнал работы относится к другой версии проекта: файл проекта изменён после начала работы, продолжить "
           "по этому журналу нельзя"));
  if (reading.last_run_untrusted)
    throw Error(
        Tr("%1; по нему не узнать, на каком элементе остановилась работа: отложите журнал (кнопка «Отложить "
           "журнал» или rzk-cli run … --set-journal-aside) и задайте начало вручную",
           {DamageNotice(reading)}));
  const RunSettings& settings = reading.settings;
  if (static_cast<int>(element_portals.size()) != settings.elements)
    throw Error(Tr("Журнал работы говорит о %1 элементах матрицы %2, а в проекте их %3",
                   {IntToStr(settings.elements), IntToStr(settings.matrix),
                    IntToStr(static_cast<long long>(element_portals.size()))}));
  // The journal's header line is sealed like any other: a run line of another matrix shape, or with places
  // outside it, is refused rather than worked out into elements that do not exist.
  if (settings.row_length != row_length)
    throw Error(Tr("Журнал работы говорит о рядах по %1 элементов в матрице %2, а в проекте ряды по %3",
                   {IntToStr(settings.row_length), IntToStr(settings.matrix), IntToStr(row_length)}));
  const int rows = row_length > 0 ? (settings.elements + row_length - 1) / row_length : 0;
  for (const auto& [place, option] : {std::pair{settings.from, "from"}, std::pair{settings.to, "to"}})
    if (place && (place->row < 1 || place->row > rows || place->column < 1 || place->column > row_length))
      throw Error(Tr("Журнал работы называет позицию %1 (ряд %2, колонка %3), которой нет в матрице %4 (%5 x %6)",
                     {option, IntToStr(place->row), IntToStr(place->column), IntToStr(settings.matrix), IntToStr(rows),
                      IntToStr(row_length)}));
  ResumePoint point;
  bool on_table = false;  // a tile was taken or laid: the run left something that a new one would lay over
  point.settings = settings;
  int last = -1;
  for (const JournalReading::Element& element : reading.elements) {
    if (element.index < 0 || element.index >= settings.elements)
      throw Error(Tr("Журнал работы называет элемент %1, которого нет в матрице", {IntToStr(element.index)}));
    if (const int p = element_portals[static_cast<std::size_t>(element.index)]; element.portal != p)
      throw Error(Tr("Журнал работы называет для элемента %1 портал %2, а в проекте у него портал %3",
                     {IntToStr(element.index + 1), IntToStr(element.portal), IntToStr(p)}));
    on_table = on_table || element.stand != ElementStand::PutBack;
    if (element.stand == ElementStand::Down) point.down.push_back(element.index);
    if (element.stand == ElementStand::Fetching || element.stand == ElementStand::Taken ||
        element.stand == ElementStand::Unknown) {
      // Only one tile is ever in hand; two in doubt would mean a journal written by something else.
      if (point.unconfirmed)
        throw Error(
            Tr("Журнал работы не читается: под вопросом два элемента, %1 и %2; отложите журнал (кнопка «Отложить "
               "журнал» или rzk-cli run … --set-journal-aside) и задайте начало вручную",
               {IntToStr(*point.unconfirmed + 1), IntToStr(element.index + 1)}));
      point.unconfirmed = element.index;
      point.unconfirmed_taken = element.stand != ElementStand::Fetching;
    }
    if (element.stand != ElementStand::PutBack) last = std::max(last, element.index);
  }
  const int stop =
      settings.to ? std::min(ElementAt(*settings.to, settings.row_length), settings.elements) : settings.elements;
  // Nothing taken or laid: the table is as the run found it, and a new run is the same as going on.
  if (!on_table) return std::nullopt;
  point.next = settings.elements;
  for (int k = last + 1; k < stop; ++k) {
    const int p = element_portals[static_cast<std::size_t>(k)];
    if (!settings.only_selected ||
        std::find(settings.portals.begin(), settings.portals.end(), p) != settings.portals.end()) {
      point.next = k;
      break;
    }
  }
  if (point.next >= settings.elements && !point.unconfirmed) return std::nullopt;
  return point;
}

std::string ResumeCaption(int index, int row_length) {
  const MatrixPlace place = PlaceOf(index, row_length);
  return Tr("Продолжить с элемента %1 (ряд %2, колонка %3)",
            {IntToStr(index + 1), IntToStr(place.row), IntToStr(place.column)});
}

}  // namespace rzk
