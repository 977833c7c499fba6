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
</context>
</TS>
