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
