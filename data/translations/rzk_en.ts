<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="ru_RU">
<context>
    <name>rzk</name>
    <message>
        <source>Не задана папка для результатов демонстрации</source>
        <translation>No folder given for the results of the demonstration</translation>
    </message>
    <message>
        <source>Профиль станка: %1</source>
        <translation>Machine profile: %1</translation>
    </message>
    <message>
        <source>Картинка демонстрации пуста</source>
        <translation>The demonstration picture is empty</translation>
    </message>
    <message>
        <source>Сведение картинки к цветам плиток прервано</source>
        <translation>Reducing the picture to the tile colours was stopped</translation>
    </message>
    <message>
        <source>Не удаётся создать папку &quot;%1&quot;: %2</source>
        <translation>Cannot create the folder &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Картинка %1 x %2, цветов %3, сведена к цветам плиток: %4</source>
        <translation>Picture %1 x %2, %3 colours, reduced to the tile colours: %4</translation>
    </message>
    <message>
        <source>В картинке, сведённой к цветам плиток, меньше двух цветов: мозаику из неё не составить</source>
        <translation>The picture reduced to the tile colours has fewer than two colours: no mosaic can be made of it</translation>
    </message>
    <message>
        <source>Цвет %1 -&gt; портал %2</source>
        <translation>Colour %1 -&gt; portal %2</translation>
    </message>
    <message>
        <source>Цвет %1 -&gt; портал %2 (%3)</source>
        <translation>Colour %1 -&gt; portal %2 (%3)</translation>
    </message>
    <message>
        <source>В проекте нет ни одной матрицы</source>
        <translation>The project has no matrix</translation>
    </message>
    <message>
        <source>%1: %2 рядов по %3 элементов</source>
        <translation>%1: %2 rows of %3 elements</translation>
    </message>
    <message>
        <source>Демонстрация идёт только на имитаторе станка (порт sim)</source>
        <translation>The demonstration runs only on the simulated machine (port sim)</translation>
    </message>
    <message>
        <source>Работа уже идёт: демонстрацию не начать</source>
        <translation>A job is already running: the demonstration cannot start</translation>
    </message>
    <message>
        <source>Раскладка на имитаторе станка, TimeSleep %1</source>
        <translation>Laying on the simulated machine, TimeSleep %1</translation>
    </message>
    <message>
        <source>Демонстрация прервана</source>
        <translation>The demonstration was stopped</translation>
    </message>
    <message>
        <source>Работа прервана: %1</source>
        <translation>The job was stopped: %1</translation>
    </message>
    <message>
        <source>Высокий</source>
        <translation>High</translation>
    </message>
    <message>
        <source>Высший</source>
        <translation>Highest</translation>
    </message>
    <message>
        <source>Низкий</source>
        <translation>Low</translation>
    </message>
    <message>
        <source>Низший</source>
        <translation>Lowest</translation>
    </message>
    <message>
        <source>Обычный</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>Критичный</source>
        <translation>Critical</translation>
    </message>
    <message>
        <source>спереди слева</source>
        <translation>front left</translation>
    </message>
    <message>
        <source>спереди справа</source>
        <translation>front right</translation>
    </message>
    <message>
        <source>сзади слева</source>
        <translation>back left</translation>
    </message>
    <message>
        <source>сзади справа</source>
        <translation>back right</translation>
    </message>
    <message>
        <source>Автокалибровка по КВ</source>
        <translation>Auto-calibration on limit switches</translation>
    </message>
</context>
<context>
    <name>rzk::Controller</name>
    <message>
        <source>События системы...</source>
        <translation>System events...</translation>
    </message>
</context>
<context>
    <name>rzk::PortalTable</name>
    <message>
        <source> Номер</source>
        <translation> Number</translation>
    </message>
    <message>
        <source> Запас</source>
        <translation> Stock</translation>
    </message>
</context>
<context>
    <name>rzk::ProjectTab</name>
    <message>
        <source>Информация о проекте</source>
        <translation>Project information</translation>
    </message>
</context>
<context>
    <name>rzk::app</name>
    <message>
        <source>В проекте нет матрицы %1</source>
        <translation>The project has no matrix %1</translation>
    </message>
</context>
<context>
    <name>rzk::app::MachineView</name>
    <message>
        <source>X %1  Y %2  Z %3  захват %4</source>
        <translation>X %1  Y %2  Z %3  gripper %4</translation>
    </message>
    <message>
        <source>закрыт</source>
        <translation>closed</translation>
    </message>
    <message>
        <source>открыт</source>
        <translation>open</translation>
    </message>
</context>
<context>
    <name>rzk::app::ManualControlPanel</name>
    <message>
        <source>Ручная калибровка</source>
        <translation>Manual calibration</translation>
    </message>
    <message>
        <source>Шаг по осям в мм</source>
        <translation>Axis step in mm</translation>
    </message>
    <message>
        <source>Шаг по осям в имп</source>
        <translation>Axis step in pulses</translation>
    </message>
    <message>
        <source>Стоп</source>
        <translation>Stop</translation>
    </message>
</context>
<context>
    <name>rzk::app::MechanicsPanel</name>
    <message>
        <source>Механика</source>
        <translation>Mechanics</translation>
    </message>
    <message>
        <source>Импульс (циклов)</source>
        <translation>Pulse (loops)</translation>
    </message>
    <message>
        <source>X мм/шаг</source>
        <translation>X mm/step</translation>
    </message>
    <message>
        <source>Y мм/шаг</source>
        <translation>Y mm/step</translation>
    </message>
    <message>
        <source>Z мм/шаг</source>
        <translation>Z mm/step</translation>
    </message>
    <message>
        <source>X размер, мм</source>
        <translation>X size, mm</translation>
    </message>
    <message>
        <source>Y размер, мм</source>
        <translation>Y size, mm</translation>
    </message>
    <message>
        <source>Z размер, мм</source>
        <translation>Z size, mm</translation>
    </message>
    <message>
        <source>Импульс, мкс</source>
        <translation>Pulse, µs</translation>
    </message>
    <message>
        <source>X: нач., макс. мм/с, мм/с²</source>
        <translation>X: start, top mm/s, mm/s²</translation>
    </message>
    <message>
        <source>Y: нач., макс. мм/с, мм/с²</source>
        <translation>Y: start, top mm/s, mm/s²</translation>
    </message>
    <message>
        <source>Z: нач., макс. мм/с, мм/с²</source>
        <translation>Z: start, top mm/s, mm/s²</translation>
    </message>
    <message>
        <source>Начало координат</source>
        <translation>Origin</translation>
    </message>
</context>
<context>
    <name>rzk::app::PinPanel</name>
    <message>
        <source>LPT пины</source>
        <translation>LPT pins</translation>
    </message>
    <message>
        <source>Пин</source>
        <translation>Pin</translation>
    </message>
    <message>
        <source>Уровень</source>
        <translation>Level</translation>
    </message>
    <message>
        <source>X шаг</source>
        <translation>X step</translation>
    </message>
    <message>
        <source>Y шаг</source>
        <translation>Y step</translation>
    </message>
    <message>
        <source>Z шаг</source>
        <translation>Z step</translation>
    </message>
    <message>
        <source>X напр.</source>
        <translation>X dir.</translation>
    </message>
    <message>
        <source>Y напр.</source>
        <translation>Y dir.</translation>
    </message>
    <message>
        <source>Z напр.</source>
        <translation>Z dir.</translation>
    </message>
    <message>
        <source>Упр1</source>
        <translation>Ctrl1</translation>
    </message>
    <message>
        <source>Упр2</source>
        <translation>Ctrl2</translation>
    </message>
    <message>
        <source>Разрешение</source>
        <translation>Enable</translation>
    </message>
    <message>
        <source>Порт LPT</source>
        <translation>LPT port</translation>
    </message>
    <message>
        <source>Адрес текущего базового порта LPT</source>
        <translation>Base address of the current LPT port</translation>
    </message>
</context>
<context>
    <name>rzk::app::PortalPanel</name>
    <message>
        <source>Управление порталами</source>
        <translation>Portal management</translation>
    </message>
    <message>
        <source>Добавить</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Удалить</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Уст XYZ</source>
        <translation>Set XYZ</translation>
    </message>
</context>
<context>
    <name>rzk::app::ProfilePanel</name>
    <message>
        <source>Сохранить профиль</source>
        <translation>Save profile</translation>
    </message>
    <message>
        <source>Загрузить профиль</source>
        <translation>Load profile</translation>
    </message>
</context>
<context>
    <name>rzk::app::ProjectPanel</name>
    <message>
        <source>Открыть файл проекта</source>
        <translation>Open project file</translation>
    </message>
    <message>
        <source>Матрица X:</source>
        <translation>Matrix X:</translation>
    </message>
    <message>
        <source>Элемент X:</source>
        <translation>Element X:</translation>
    </message>
    <message>
        <source>Высота Z:</source>
        <translation>Height Z:</translation>
    </message>
    <message>
        <source>Шов:</source>
        <translation>Seam:</translation>
    </message>
    <message>
        <source>Высота перемещения Z:</source>
        <translation>Travel height Z:</translation>
    </message>
    <message>
        <source>Матрицы проекта</source>
        <translation>Project matrices</translation>
    </message>
    <message>
        <source>Порталы матрицы</source>
        <translation>Matrix portals</translation>
    </message>
    <message>
        <source>Выбраные порталы</source>
        <translation>Selected portals</translation>
    </message>
    <message>
        <source>Порталы</source>
        <translation>Portals</translation>
    </message>
    <message>
        <source>Обрабатывать все порталы матрицы</source>
        <translation>Work all portals of the matrix</translation>
    </message>
    <message>
        <source>Обрабатывать только выбранные порталы</source>
        <translation>Work only the selected portals</translation>
    </message>
    <message>
        <source>Позиции</source>
        <translation>Positions</translation>
    </message>
    <message>
        <source>Создать от начала до конца</source>
        <translation>Make from start to end</translation>
    </message>
    <message>
        <source>Создавать с позиций Старт и Стоп</source>
        <translation>Make from the Start to the Stop position</translation>
    </message>
    <message>
        <source>Старт</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Стоп</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>X(Ряд):</source>
        <translation>X (row):</translation>
    </message>
    <message>
        <source>Y(Кол):</source>
        <translation>Y (col):</translation>
    </message>
</context>
<context>
    <name>rzk::app::ReductionPanel</name>
    <message>
        <source>Цвета плиток</source>
        <translation>Tile colours</translation>
    </message>
    <message>
        <source>Учитывать запас плиток</source>
        <translation>Mind the tile stock</translation>
    </message>
    <message>
        <source>Уменьшить до цветов плиток</source>
        <translation>Reduce to the tile colours</translation>
    </message>
    <message>
        <source>Прервать</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Сравнение цветов</source>
        <translation>Colour comparison</translation>
    </message>
    <message>
        <source>Смешение</source>
        <translation>Dithering</translation>
    </message>
</context>
<context>
    <name>rzk::app::ResumePanel</name>
    <message>
        <source>Отложить журнал</source>
        <translation>Set the journal aside</translation>
    </message>
    <message>
        <source>Незаконченная работа</source>
        <translation>Unfinished job</translation>
    </message>
    <message>
        <source>Положить снова</source>
        <translation>Lay it again</translation>
    </message>
    <message>
        <source>Считать положенной</source>
        <translation>Count it as laid</translation>
    </message>
</context>
<context>
    <name>rzk::app::RunPanel</name>
    <message>
        <source>Вид работы</source>
        <translation>Kind of job</translation>
    </message>
    <message>
        <source>Раскладка мозаики</source>
        <translation>Laying the mosaic</translation>
    </message>
    <message>
        <source>Простое выжигание (сверление)</source>
        <translation>Simple burning (drilling)</translation>
    </message>
    <message>
        <source>Высоты Z порталов - глубина прожига</source>
        <translation>Portal Z heights - burning depth</translation>
    </message>
    <message>
        <source>Выжигание со сменой инструмента</source>
        <translation>Burning with tool change</translation>
    </message>
    <message>
        <source>Пауза</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Стоп</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Приоритет потока исполнения</source>
        <translation>Priority of the working thread</translation>
    </message>
</context>
<context>
    <name>rzk::app::SettingsTab</name>
    <message>
        <source>Панель управления</source>
        <translation>Control panel</translation>
    </message>
    <message>
        <source>Порт: %1</source>
        <translation>Port: %1</translation>
    </message>
</context>
<context>
    <name>rzk::app::Shortcuts</name>
    <message>
        <source>Пробел</source>
        <translation>Space</translation>
    </message>
</context>
<context>
    <name>rzk::app::TForm1</name>
    <message>
        <source>Настройки</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Работа с изображениями</source>
        <translation>Image editing</translation>
    </message>
    <message>
        <source>Цвета</source>
        <translation>Colours</translation>
    </message>
    <message>
        <source>Подготовка палитры</source>
        <translation>Palette preparation</translation>
    </message>
    <message>
        <source>Оцифровка</source>
        <translation>Digitisation</translation>
    </message>
    <message>
        <source>Работа с проектом Мозаика</source>
        <translation>Mosaic project</translation>
    </message>
    <message>
        <source>КВ X</source>
        <translation>LS X</translation>
    </message>
    <message>
        <source>Концевой выключатель X</source>
        <translation>Limit switch X</translation>
    </message>
    <message>
        <source>разомкнут</source>
        <translation>open</translation>
    </message>
    <message>
        <source>замкнут</source>
        <translation>closed</translation>
    </message>
    <message>
        <source>КВ Y</source>
        <translation>LS Y</translation>
    </message>
    <message>
        <source>Концевой выключатель Y</source>
        <translation>Limit switch Y</translation>
    </message>
    <message>
        <source>КВ Z</source>
        <translation>LS Z</translation>
    </message>
    <message>
        <source>Концевой выключатель Z</source>
        <translation>Limit switch Z</translation>
    </message>
    <message>
        <source>Захват</source>
        <translation>Gripper</translation>
    </message>
    <message>
        <source>открыт</source>
        <translation>open</translation>
    </message>
    <message>
        <source>закрыт</source>
        <translation>closed</translation>
    </message>
    <message>
        <source>не назначен</source>
        <translation>not assigned</translation>
    </message>
</context>
<context>
    <name>rzk::app::WorkerPass</name>
    <message>
        <source>Неизвестная ошибка</source>
        <translation>Unknown error</translation>
    </message>
</context>
<context>
    <name>rzk::cli</name>
    <message>
        <source>&quot;%1&quot; не папка</source>
        <translation>&quot;%1&quot; is not a folder</translation>
    </message>
    <message>
        <source>В папке &quot;%1&quot; есть не только файлы демонстрации (%2): она не будет заменена</source>
        <translation>The folder &quot;%1&quot; holds more than the demonstration&apos;s files (%2): it will not be replaced</translation>
    </message>
    <message>
        <source>Папка &quot;%1&quot; не читается: %2</source>
        <translation>The folder &quot;%1&quot; cannot be read: %2</translation>
    </message>
    <message>
        <source>Не удаётся переименовать &quot;%1&quot; в &quot;%2&quot;: %3</source>
        <translation>Cannot rename &quot;%1&quot; to &quot;%2&quot;: %3</translation>
    </message>
    <message>
        <source>Не удаётся поставить &quot;%1&quot; на место &quot;%2&quot;: %3</source>
        <translation>Cannot put &quot;%1&quot; in the place of &quot;%2&quot;: %3</translation>
    </message>
    <message>
        <source>Не удаётся создать папку &quot;%1&quot;: %2</source>
        <translation>Cannot create the folder &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Файлы: %1 x %2 плиток в %3; проект %4; итог %5</source>
        <translation>Files: %1 x %2 tiles in %3; project %4; summary %5</translation>
    </message>
</context>
<context>
    <name>rzk::cli::ProgressView</name>
    <message>
        <source>уложено %1 из %2 плиток; проходов %3</source>
        <translation>laid %1 of %2 tiles; passes %3</translation>
    </message>
    <message>
        <source>%1/%2 плиток; проходов %3</source>
        <translation>%1/%2 tiles; passes %3</translation>
    </message>
</context>
<context>
    <name>std</name>
    <message>
        <source>Профиль демонстрации %1 не найден ни в share/rzk рядом с программой, ни в data текущей папки, ни в data выше программы: укажите его с --profile FILE.ini</source>
        <translation>The demonstration profile %1 was found neither in share/rzk beside the program, nor in data of the current folder, nor in data above the program: name it with --profile FILE.ini</translation>
    </message>
    <message>
        <source>RGB (взвешенное)</source>
        <translation>RGB (weighted)</translation>
    </message>
    <message>
        <source>Нет</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Флойд — Стейнберг</source>
        <translation>Floyd–Steinberg</translation>
    </message>
    <message>
        <source>Упорядоченное 4 × 4</source>
        <translation>Ordered 4 × 4</translation>
    </message>
    <message>
        <source>Флойд — Стейнберг в линейном свете</source>
        <translation>Floyd–Steinberg in linear light</translation>
    </message>
    <message>
        <source>≈ %1 мкс, %2 мм/с</source>
        <translation>≈ %1 µs, %2 mm/s</translation>
    </message>
</context>
</TS>
