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
        <translation>Picture %1 x %2, colours: %3, reduced to the tile colours: %4</translation>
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
        <translation>%1: rows: %2, elements per row: %3</translation>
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
        <translation>Laying on the simulated machine, step pulse (SleepTime) %1</translation>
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
    <message>
        <source>палитра устарела: картинка изменилась</source>
        <translation>palette out of date: the picture has changed</translation>
    </message>
    <message>
        <source>Идёт работа по проекту: ручные перемещения и калибровка запрещены, пока работа не закончена или не остановлена кнопкой &quot;Стоп&quot;</source>
        <translation>A project is running: manual moves and calibration are locked until the work ends or is stopped with &quot;Stop&quot;</translation>
    </message>
    <message>
        <source>Старт</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Продолжить</source>
        <translation>Resume</translation>
    </message>
    <message>
        <source>Работа закончена</source>
        <translation>Work finished</translation>
    </message>
    <message>
        <source>Идёт работа по проекту. Закончить элемент в руках, поднять Z на высоту перемещения и закрыть программу?</source>
        <translation>A project is running. Finish the element in hand, raise Z to the travel height and close the program?</translation>
    </message>
    <message>
        <source>Статус: пауза</source>
        <translation>Status: paused</translation>
    </message>
    <message>
        <source>Статус: остановлена</source>
        <translation>Status: stopped</translation>
    </message>
    <message>
        <source>Статус: обработана</source>
        <translation>Status: done</translation>
    </message>
    <message>
        <source>Остановить автокалибровку</source>
        <translation>Stop the auto-calibration</translation>
    </message>
    <message>
        <source>Зафиксировать координаты на 0</source>
        <translation>Fix the coordinates at 0</translation>
    </message>
    <message>
        <source>Обработка прервана - сработал один из концевых выключателей</source>
        <translation>Work stopped - a limit switch tripped</translation>
    </message>
    <message>
        <source>Двигаемся к порталу</source>
        <translation>Moving to the portal</translation>
    </message>
    <message>
        <source>Опускаем Z</source>
        <translation>Lowering Z</translation>
    </message>
    <message>
        <source>Захват вкл</source>
        <translation>Gripper on</translation>
    </message>
    <message>
        <source>Двигаемся к позиции</source>
        <translation>Moving to the position</translation>
    </message>
    <message>
        <source>Отпускаем захват</source>
        <translation>Releasing the gripper</translation>
    </message>
    <message>
        <source>Следующий элемент</source>
        <translation>Next element</translation>
    </message>
    <message>
        <source>Возвращаем плитку в портал</source>
        <translation>Putting the tile back into the portal</translation>
    </message>
    <message>
        <source>Палитра ещё не получена: сначала нажмите &quot;Получить палитру&quot;</source>
        <translation>No palette yet: press &quot;Get palette&quot; first</translation>
    </message>
    <message>
        <source>Журнал работы называет матрицу %1, а в проекте матриц %2</source>
        <translation>The run journal names matrix %1, but the project&apos;s matrix count is %2</translation>
    </message>
    <message>
        <source>все порталы матрицы</source>
        <translation>all portals of the matrix</translation>
    </message>
    <message>
        <source>выбранные порталы: нет</source>
        <translation>selected portals: none</translation>
    </message>
    <message>
        <source>выбранные порталы:%1</source>
        <translation>selected portals:%1</translation>
    </message>
    <message>
        <source>%1, раскладка мозаики</source>
        <translation>%1, laying the mosaic</translation>
    </message>
    <message>
        <source>%1, выжигание</source>
        <translation>%1, burning</translation>
    </message>
    <message>
        <source>Порталы: %1</source>
        <translation>Portals: %1</translation>
    </message>
    <message>
        <source>Уже положено плиток: %1 из %2</source>
        <translation>Tiles already laid: %1 of %2</translation>
    </message>
    <message>
        <source>Уже выжжено элементов: %1 из %2</source>
        <translation>Elements already burnt: %1 of %2</translation>
    </message>
    <message>
        <source>До позиции Стоп: %1</source>
        <translation>Up to the Stop position: %1</translation>
    </message>
    <message>
        <source>Элемент %1 под вопросом: посмотрите на стол и скажите, положить его снова или считать положенным</source>
        <translation>Element %1 is in doubt: look at the table and say whether to lay it again or count it as laid</translation>
    </message>
    <message>
        <source>Продолжить работу можно только с журналом работы</source>
        <translation>A run can be continued only with a run journal</translation>
    </message>
    <message>
        <source>Файл &quot;%1&quot; не является профилем машины: в нём нет ни одного из разделов MechOptions, LPTOptions, Portals, Other. Настройки не изменены.</source>
        <translation>File &quot;%1&quot; is not a machine profile: it has none of the sections MechOptions, LPTOptions, Portals, Other. The settings are unchanged.</translation>
    </message>
    <message>
        <source>В профиле &quot;%1&quot; указано порталов: %2, а их может быть не больше %3. Настройки не изменены.</source>
        <translation>Profile &quot;%1&quot; gives %2 portals, but there can be no more than %3. The settings are unchanged.</translation>
    </message>
    <message>
        <source>Файл профиля &quot;%1&quot; не найден. Настройки не изменены.</source>
        <translation>Profile file &quot;%1&quot; not found. The settings are unchanged.</translation>
    </message>
    <message>
        <source>Не удалось прочитать файл профиля: %1. Настройки не изменены.</source>
        <translation>Could not read the profile file: %1. The settings are unchanged.</translation>
    </message>
    <message>
        <source>Файл проекта &quot;%1&quot;, Матрица номер: %2</source>
        <translation>Project file &quot;%1&quot;, matrix number: %2</translation>
    </message>
    <message>
        <source>%1: ряд %2 короче первого (%3 элементов вместо %4)</source>
        <translation>%1: row %2 is shorter than the first (elements: %3 instead of %4)</translation>
    </message>
    <message>
        <source>%1, ряд %2, элемент %3</source>
        <translation>%1, row %2, element %3</translation>
    </message>
    <message>
        <source>Значение &quot;%1&quot; должно быть больше нуля: &apos;%2&apos;</source>
        <translation>&quot;%1&quot; must be greater than zero: &apos;%2&apos;</translation>
    </message>
    <message>
        <source>Значение &quot;%1&quot; не может быть меньше нуля: &apos;%2&apos;</source>
        <translation>&quot;%1&quot; cannot be less than zero: &apos;%2&apos;</translation>
    </message>
    <message>
        <source>Размер поля по X</source>
        <translation>Field size along X</translation>
    </message>
    <message>
        <source>Размер поля по Y</source>
        <translation>Field size along Y</translation>
    </message>
    <message>
        <source>Размер элемента по X</source>
        <translation>Element size along X</translation>
    </message>
    <message>
        <source>Размер элемента по Y</source>
        <translation>Element size along Y</translation>
    </message>
    <message>
        <source>Ширина шва</source>
        <translation>Seam width</translation>
    </message>
    <message>
        <source>Количество элементов матрицы по X</source>
        <translation>Number of matrix elements along X</translation>
    </message>
    <message>
        <source>Количество элементов матрицы по Y</source>
        <translation>Number of matrix elements along Y</translation>
    </message>
    <message>
        <source>Размер изображения по X ширина</source>
        <translation>Picture size along X, width</translation>
    </message>
    <message>
        <source>Размер изображения по Y высота</source>
        <translation>Picture size along Y, height</translation>
    </message>
    <message>
        <source>Файл проекта &quot;%1&quot;: кодировка &quot;%2&quot; не поддерживается</source>
        <translation>Project file &quot;%1&quot;: encoding &quot;%2&quot; is not supported</translation>
    </message>
    <message>
        <source>Файл проекта &quot;%1&quot;: текст не в кодировке UTF-8 (%2)</source>
        <translation>Project file &quot;%1&quot;: the text is not UTF-8 (%2)</translation>
    </message>
    <message>
        <source>позиция %1</source>
        <translation>position %1</translation>
    </message>
    <message>
        <source>Файл проекта &quot;%1&quot; не является правильным XML: %2 (%3)</source>
        <translation>Project file &quot;%1&quot; is not valid XML: %2 (%3)</translation>
    </message>
    <message>
        <source>Файл проекта &quot;%1&quot; не содержит ни одного элемента</source>
        <translation>Project file &quot;%1&quot; holds no element</translation>
    </message>
    <message>
        <source>по %1 %2 элементов в матрице (матриц %3)</source>
        <translation>along %1 %2 elements per matrix (matrices: %3)</translation>
    </message>
    <message>
        <source>по X %1 элементов в матрице (матриц %2, лишних рядов %3)</source>
        <translation>along X %1 elements per matrix (matrices: %2, extra rows: %3)</translation>
    </message>
    <message>
        <source>по Y %1 элементов в матрице (матриц %2, лишних колонок %3)</source>
        <translation>along Y %1 elements per matrix (matrices: %2, extra columns: %3)</translation>
    </message>
    <message>
        <source>или картинка %1 пикселей, целые матрицы %2 x %3</source>
        <translation>or a picture of %1 pixels, whole matrices %2 x %3</translation>
    </message>
    <message>
        <source>Проект не создан: цвета %1 пикселя %2, %3 нет в палитре мозаики; загрузите палитру заново</source>
        <translation>Project not made: colour %1 of pixel %2, %3 is not in the mosaic palette; load the palette again</translation>
    </message>
    <message>
        <source>Проект не создан: цвету %1 пикселя %2, %3 не назначен портал</source>
        <translation>Project not made: colour %1 of pixel %2, %3 has no portal</translation>
    </message>
    <message>
        <source>Проект слишком велик: %1 x %2 элементов, не более %3</source>
        <translation>Project too large: %1 x %2 elements, at most %3</translation>
    </message>
    <message>
        <source>Палитра мозаики пуста: загрузите палитру на вкладке &quot;Подготовка палитры&quot;</source>
        <translation>The mosaic palette is empty: load the palette on the &quot;Palette preparation&quot; tab</translation>
    </message>
    <message>
        <source>Файл проекта &quot;%1&quot;</source>
        <translation>Project file &quot;%1&quot;</translation>
    </message>
    <message>
        <source>%1: нет раздела %2</source>
        <translation>%1: no section %2</translation>
    </message>
    <message>
        <source>%1: элемент %2 раздела PortalsPallete</source>
        <translation>%1: element %2 of section PortalsPallete</translation>
    </message>
    <message>
        <source>%1: отчёт не выведен: %2</source>
        <translation>%1: the report was not written out: %2</translation>
    </message>
    <message>
        <source>Проект сгенерирован и сохранен: %1, матриц %2</source>
        <translation>The project was generated and saved: %1, matrices: %2</translation>
    </message>
    <message>
        <source>Не удаётся открыть файл &quot;%1&quot;. %2</source>
        <translation>Cannot open the file &quot;%1&quot;. %2</translation>
    </message>
    <message>
        <source>Файл &quot;%1&quot; слишком велик: в файле этого вида не больше %2 МБ</source>
        <translation>The file &quot;%1&quot; is too large: a file of this kind holds at most %2 MB</translation>
    </message>
    <message>
        <source>Не удаётся записать файл &quot;%1&quot;. %2</source>
        <translation>Cannot write the file &quot;%1&quot;. %2</translation>
    </message>
    <message>
        <source>Это не обычный файл</source>
        <translation>This is not a regular file</translation>
    </message>
    <message>
        <source>Файл защищён от записи: %1</source>
        <translation>The file is write-protected: %1</translation>
    </message>
    <message>
        <source>Не удаётся создать временный файл в папке &quot;%1&quot;: %2</source>
        <translation>Cannot create a temporary file in the folder &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Операция не позволена</source>
        <translation>Operation not permitted</translation>
    </message>
    <message>
        <source>Нет такого файла или папки</source>
        <translation>No such file or directory</translation>
    </message>
    <message>
        <source>Вызов прерван сигналом</source>
        <translation>Call interrupted by a signal</translation>
    </message>
    <message>
        <source>Ошибка ввода-вывода</source>
        <translation>Input/output error</translation>
    </message>
    <message>
        <source>Нет такого устройства или адреса</source>
        <translation>No such device or address</translation>
    </message>
    <message>
        <source>Неверный дескриптор файла</source>
        <translation>Bad file descriptor</translation>
    </message>
    <message>
        <source>Ресурс временно недоступен</source>
        <translation>Resource temporarily unavailable</translation>
    </message>
    <message>
        <source>Недостаточно памяти</source>
        <translation>Out of memory</translation>
    </message>
    <message>
        <source>Отказано в доступе</source>
        <translation>Permission denied</translation>
    </message>
    <message>
        <source>Неверный адрес</source>
        <translation>Bad address</translation>
    </message>
    <message>
        <source>Устройство или ресурс занято</source>
        <translation>Device or resource busy</translation>
    </message>
    <message>
        <source>Файл уже существует</source>
        <translation>File exists</translation>
    </message>
    <message>
        <source>Ссылка между разными файловыми системами</source>
        <translation>Link across file systems</translation>
    </message>
    <message>
        <source>Нет такого устройства</source>
        <translation>No such device</translation>
    </message>
    <message>
        <source>Это не папка</source>
        <translation>Not a folder</translation>
    </message>
    <message>
        <source>Это папка</source>
        <translation>Is a folder</translation>
    </message>
    <message>
        <source>Недопустимый аргумент</source>
        <translation>Invalid argument</translation>
    </message>
    <message>
        <source>Слишком много открытых файлов в системе</source>
        <translation>Too many open files in the system</translation>
    </message>
    <message>
        <source>Слишком много открытых файлов</source>
        <translation>Too many open files</translation>
    </message>
    <message>
        <source>Неподходящий вызов управления вводом-выводом</source>
        <translation>Inappropriate I/O control call</translation>
    </message>
    <message>
        <source>Текстовый файл занят</source>
        <translation>Text file busy</translation>
    </message>
    <message>
        <source>Файл слишком велик</source>
        <translation>File too large</translation>
    </message>
    <message>
        <source>Нет места на устройстве</source>
        <translation>No space left on device</translation>
    </message>
    <message>
        <source>Недопустимое позиционирование</source>
        <translation>Illegal seek</translation>
    </message>
    <message>
        <source>Файловая система только для чтения</source>
        <translation>Read-only file system</translation>
    </message>
    <message>
        <source>Слишком много ссылок</source>
        <translation>Too many links</translation>
    </message>
    <message>
        <source>Канал разорван</source>
        <translation>Broken pipe</translation>
    </message>
    <message>
        <source>Слишком длинное имя файла</source>
        <translation>File name too long</translation>
    </message>
    <message>
        <source>Папка не пуста</source>
        <translation>Folder not empty</translation>
    </message>
    <message>
        <source>Слишком много уровней символических ссылок</source>
        <translation>Too many levels of symbolic links</translation>
    </message>
    <message>
        <source>Превышена дисковая квота</source>
        <translation>Disk quota exceeded</translation>
    </message>
    <message>
        <source>Время ожидания истекло</source>
        <translation>Timed out</translation>
    </message>
    <message>
        <source>Устаревший дескриптор файла</source>
        <translation>Stale file handle</translation>
    </message>
    <message>
        <source>Значение слишком велико для типа данных</source>
        <translation>Value too large for the data type</translation>
    </message>
    <message>
        <source>Операция не поддерживается</source>
        <translation>Operation not supported</translation>
    </message>
    <message>
        <source>Профиль &quot;%1&quot;, раздел %2, ключ %3: %4</source>
        <translation>Profile &quot;%1&quot;, section %2, key %3: %4</translation>
    </message>
    <message>
        <source>Файл проекта &quot;%1&quot;, элемент %2, атрибут %3: %4</source>
        <translation>Project file &quot;%1&quot;, element %2, attribute %3: %4</translation>
    </message>
    <message>
        <source>Нет изображения на вкладке &quot;Цвета&quot;</source>
        <translation>No picture on the &quot;Colours&quot; tab</translation>
    </message>
    <message>
        <source>Импульс, мкс</source>
        <translation>Pulse, µs</translation>
    </message>
    <message>
        <source>Начальная скорость X, мм/с</source>
        <translation>Start speed X, mm/s</translation>
    </message>
    <message>
        <source>Наибольшая скорость X, мм/с</source>
        <translation>Top speed X, mm/s</translation>
    </message>
    <message>
        <source>Ускорение X, мм/с²</source>
        <translation>Acceleration X, mm/s²</translation>
    </message>
    <message>
        <source>Начальная скорость Y, мм/с</source>
        <translation>Start speed Y, mm/s</translation>
    </message>
    <message>
        <source>Наибольшая скорость Y, мм/с</source>
        <translation>Top speed Y, mm/s</translation>
    </message>
    <message>
        <source>Ускорение Y, мм/с²</source>
        <translation>Acceleration Y, mm/s²</translation>
    </message>
    <message>
        <source>Начальная скорость Z, мм/с</source>
        <translation>Start speed Z, mm/s</translation>
    </message>
    <message>
        <source>Наибольшая скорость Z, мм/с</source>
        <translation>Top speed Z, mm/s</translation>
    </message>
    <message>
        <source>Ускорение Z, мм/с²</source>
        <translation>Acceleration Z, mm/s²</translation>
    </message>
    <message>
        <source>Нет поля темпа %1</source>
        <translation>No pace field %1</translation>
    </message>
    <message>
        <source>Палитра мозаики не загружена: нажмите &quot;Загрузить палитру из цветов&quot;</source>
        <translation>The mosaic palette is not loaded: press &quot;Load the palette from Colours&quot;</translation>
    </message>
    <message>
        <source>В таблице порталов нет ни одного портала</source>
        <translation>The portal table has no portal</translation>
    </message>
    <message>
        <source>Список порталов не соответствует таблице порталов</source>
        <translation>The portal list does not match the portal table</translation>
    </message>
    <message>
        <source>Номер портала &apos;%1&apos; не является целым числом: порталы не назначены</source>
        <translation>Portal number &apos;%1&apos; is not a whole number: no portals assigned</translation>
    </message>
    <message>
        <source>Память отмены (512 МБ) заполнена: самые старые изменения больше нельзя отменить</source>
        <translation>The undo memory (512 MB) is full: the oldest changes can no longer be undone</translation>
    </message>
    <message>
        <source>Расстояний: %1 (не выведены по одному), наименьшее ненулевое: %2, наибольшее: %3</source>
        <translation>Distances: %1 (not listed one by one), smallest non-zero: %2, largest: %3</translation>
    </message>
    <message>
        <source>нет</source>
        <translation>none</translation>
    </message>
    <message>
        <source>%1 % цветов: %2</source>
        <translation>%1 % of colours: %2</translation>
    </message>
    <message>
        <source>Разброс, при котором сливаются%1</source>
        <translation>Spread that merges%1</translation>
    </message>
    <message>
        <source>Неизвестная мера различия цветов &apos;%1&apos;: возможны de2000, de76, rgb</source>
        <translation>Unknown colour difference &apos;%1&apos;: use de2000, de76 or rgb</translation>
    </message>
    <message>
        <source>Неизвестный способ смешения &apos;%1&apos;: возможны %2</source>
        <translation>Unknown dithering &apos;%1&apos;: use %2</translation>
    </message>
    <message>
        <source>Слишком много цветов плиток: %1</source>
        <translation>Too many tile colours: %1</translation>
    </message>
    <message>
        <source>Запасы плиток даны не для всех порталов: %1 из %2</source>
        <translation>Tile stock given for only %1 of %2 portals</translation>
    </message>
    <message>
        <source>Запас плиток не может быть отрицательным: %1</source>
        <translation>Tile stock cannot be negative: %1</translation>
    </message>
    <message>
        <source>PulseUs = &apos;%1&apos;: импульс должен быть больше нуля</source>
        <translation>PulseUs = &apos;%1&apos;: the pulse must be greater than zero</translation>
    </message>
    <message>
        <source>Разгон: задайте начальную скорость, максимальную скорость и ускорение всех трёх осей</source>
        <translation>Ramp: give the start speed, top speed and acceleration of all three axes</translation>
    </message>
    <message>
        <source>Сигнал %1 не назначен</source>
        <translation>Signal %1 is not assigned</translation>
    </message>
    <message>
        <source>Файл состояния имитатора &quot;%1&quot; не читается: строка %2</source>
        <translation>The simulator state file &quot;%1&quot; cannot be read: line %2</translation>
    </message>
    <message>
        <source>Разгон оси %1: задайте начальную скорость, максимальную скорость и ускорение</source>
        <translation>Ramp of axis %1: give the start speed, top speed and acceleration</translation>
    </message>
    <message>
        <source>Разгон оси %1: нужно 0 &lt; начальная скорость &lt;= максимальная скорость и ускорение &gt; 0</source>
        <translation>Ramp of axis %1: needs 0 &lt; start speed &lt;= top speed and acceleration &gt; 0</translation>
    </message>
    <message>
        <source>Реальное время для шагов недоступно (%1: %2), шаги идут с обычным приоритетом. Разрешите его: rtprio и memlock в /etc/security/limits.conf (ulimit -r 99, ulimit -l unlimited) или права программы: setcap cap_sys_nice,cap_ipc_lock+ep</source>
        <translation>Real time for stepping is not available (%1: %2), steps run at normal priority. Allow it: rtprio and memlock in /etc/security/limits.conf (ulimit -r 99, ulimit -l unlimited) or program rights: setcap cap_sys_nice,cap_ipc_lock+ep</translation>
    </message>
    <message>
        <source>Шаги в реальном времени идут на одном ядре (%1): поток спит часть каждого ожидания, и шаги неровнее на десятки микросекунд</source>
        <translation>Real-time steps run on one core (%1): the thread sleeps part of each wait, and steps are uneven by tens of microseconds</translation>
    </message>
    <message>
        <source>Запас портала %1 (строка %2): &apos;%3&apos; не является целым числом</source>
        <translation>Stock of portal %1 (row %2): &apos;%3&apos; is not a whole number</translation>
    </message>
    <message>
        <source>Запас портала %1 (строка %2) не может быть отрицательным: %3</source>
        <translation>Stock of portal %1 (row %2) cannot be negative: %3</translation>
    </message>
    <message>
        <source>%1: ключа нет</source>
        <translation>%1: no such key</translation>
    </message>
    <message>
        <source>%1: &apos;%2&apos; не число</source>
        <translation>%1: &apos;%2&apos; is not a number</translation>
    </message>
    <message>
        <source>[%1] ось %2: нужно 0 &lt; PullIn &lt;= MaxSpeed и MaxAcceleration &gt; 0</source>
        <translation>[%1] axis %2: needs 0 &lt; PullIn &lt;= MaxSpeed and MaxAcceleration &gt; 0</translation>
    </message>
    <message>
        <source>%1: %2 мм за пределами хода оси %3 (%4 %5 мм)</source>
        <translation>%1: %2 mm is outside the travel of axis %3 (%4 %5 mm)</translation>
    </message>
    <message>
        <source>%1, высота элемента EZ (ezsize)</source>
        <translation>%1, element height EZ (ezsize)</translation>
    </message>
    <message>
        <source>Элемент %1: портала %2 нет среди порталов проекта и таблицы</source>
        <translation>Element %1: portal %2 is not among the portals of the project and the table</translation>
    </message>
    <message>
        <source>Портал %1, %2</source>
        <translation>Portal %1, %2</translation>
    </message>
    <message>
        <source>Шаг по осям и шаг элементов матрицы должны быть больше нуля</source>
        <translation>The axis step and the element pitch must be greater than zero</translation>
    </message>
    <message>
        <source>Матрица без элементов</source>
        <translation>The matrix has no elements</translation>
    </message>
    <message>
        <source>поле %1 не число</source>
        <translation>field %1 is not a number</translation>
    </message>
    <message>
        <source>поле %1 не позиция</source>
        <translation>field %1 is not a position</translation>
    </message>
    <message>
        <source>вид работы &apos;%1&apos; неизвестен</source>
        <translation>unknown kind of job &apos;%1&apos;</translation>
    </message>
    <message>
        <source>поле portals не список порталов</source>
        <translation>field portals is not a list of portals</translation>
    </message>
    <message>
        <source>журнал другой версии программы (%1)</source>
        <translation>journal of another program version (%1)</translation>
    </message>
    <message>
        <source>это не строка журнала</source>
        <translation>not a journal line</translation>
    </message>
    <message>
        <source>поле без значения</source>
        <translation>field without a value</translation>
    </message>
    <message>
        <source>нет вида записи</source>
        <translation>no record type</translation>
    </message>
    <message>
        <source>поле down не 0, 1 или ?</source>
        <translation>field down is not 0, 1 or ?</translation>
    </message>
    <message>
        <source>поле taken не 0, 1 или ?</source>
        <translation>field taken is not 0, 1 or ?</translation>
    </message>
    <message>
        <source>Не удалось создать папку &quot;%1&quot;: %2</source>
        <translation>Could not create the folder &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>не сходится с контрольной суммой</source>
        <translation>does not match its checksum</translation>
    </message>
    <message>
        <source>поле hash не число</source>
        <translation>field hash is not a number</translation>
    </message>
    <message>
        <source>поле size меньше нуля</source>
        <translation>field size is below zero</translation>
    </message>
    <message>
        <source>запись до начала работы</source>
        <translation>record before the start of the run</translation>
    </message>
    <message>
        <source>вид записи &apos;%1&apos; неизвестен</source>
        <translation>unknown record type &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Журнал не читается: строка %1: %2</source>
        <translation>The journal cannot be read: line %1: %2</translation>
    </message>
    <message>
        <source>Журнал работы относится к другой версии проекта: файл проекта изменён после начала работы, продолжить по этому журналу нельзя</source>
        <translation>The run journal belongs to another version of the project: the project file changed after the run began, so the run cannot be continued from this journal</translation>
    </message>
    <message>
        <source>%1; по нему не узнать, на каком элементе остановилась работа: отложите журнал (кнопка «Отложить журнал» или rzk-cli run … --set-journal-aside) и задайте начало вручную</source>
        <translation>%1; it does not tell at which element the run stopped: set the journal aside (&quot;Set the journal aside&quot; button or rzk-cli run … --set-journal-aside) and set the start by hand</translation>
    </message>
    <message>
        <source>Журнал работы говорит о %1 элементах матрицы %2, а в проекте их %3</source>
        <translation>The run journal speaks of %1 elements of matrix %2, but the project has %3</translation>
    </message>
    <message>
        <source>Журнал работы называет элемент %1, которого нет в матрице</source>
        <translation>The run journal names element %1, which is not in the matrix</translation>
    </message>
    <message>
        <source>Элемент %1, левый край по X</source>
        <translation>Element %1, left edge along X</translation>
    </message>
    <message>
        <source>Элемент %1, правый край по X</source>
        <translation>Element %1, right edge along X</translation>
    </message>
    <message>
        <source>Элемент %1, ближний край по Y</source>
        <translation>Element %1, near edge along Y</translation>
    </message>
    <message>
        <source>Элемент %1, дальний край по Y</source>
        <translation>Element %1, far edge along Y</translation>
    </message>
    <message>
        <source>Элемент %1 (X = %2 мм, Y = %3 мм) доходит до места портала %4 (X = %5 мм, Y = %6 мм): плитка легла бы на стопку портала. Сдвиньте портал или матрицу</source>
        <translation>Element %1 (X = %2 mm, Y = %3 mm) reaches the place of portal %4 (X = %5 mm, Y = %6 mm): the tile would land on the portal&apos;s stack. Move the portal or the matrix</translation>
    </message>
    <message>
        <source>Высота элемента EZ</source>
        <translation>Element height EZ</translation>
    </message>
    <message>
        <source>Портал %1 ищется в строке %2 таблицы порталов, а в ней номер &quot;%3&quot;: плитки были бы взяты не из того портала. Номер портала должен совпадать с номером его строки</source>
        <translation>Portal %1 is looked up in row %2 of the portal table, but that row holds number &quot;%3&quot;: tiles would be taken from the wrong portal. A portal&apos;s number must match its row number</translation>
    </message>
    <message>
        <source>Позиция %1, ряд</source>
        <translation>Position %1, row</translation>
    </message>
    <message>
        <source>Позиция %1, колонка</source>
        <translation>Position %1, column</translation>
    </message>
    <message>
        <source>Позиция %1: номер элемента вне пределов</source>
        <translation>Position %1: element number out of range</translation>
    </message>
    <message>
        <source>Профиль программы</source>
        <translation>Program profile</translation>
    </message>
    <message>
        <source>Высота перемещения FlatLevel %1 мм ниже высоты укладки %2 мм</source>
        <translation>The travel height FlatLevel %1 mm is below the laying height %2 mm</translation>
    </message>
    <message>
        <source>Головка стоит выше высоты перемещения FlatLevel %1 мм</source>
        <translation>The head stands above the travel height FlatLevel %1 mm</translation>
    </message>
    <message>
        <source>Высота перемещения FlatLevel %1 мм ниже портала %2 (Z %3 мм)</source>
        <translation>The travel height FlatLevel %1 mm is below portal %2 (Z %3 mm)</translation>
    </message>
    <message>
        <source>Время имитации есть только у имитатора станка (порт sim)</source>
        <translation>Only the machine simulator (port sim) has a simulated time</translation>
    </message>
    <message>
        <source>Стоп</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>&apos;%1&apos; вне диапазона целых чисел</source>
        <translation>&apos;%1&apos; is out of the integer range</translation>
    </message>
    <message>
        <source>Разгон оси %1: %2</source>
        <translation>Ramp of axis %1: %2</translation>
    </message>
    <message>
        <source>%1, атрибут %2: %3</source>
        <translation>%1, attribute %2: %3</translation>
    </message>
    <message>
        <source>Оценка времени: ход по оси %1 на %2 мм шагами по %3 мм не сосчитать</source>
        <translation>Time estimate: a move along %1 of %2 mm in steps of %3 mm cannot be counted</translation>
    </message>
    <message>
        <source>Элемент %1</source>
        <translation>Element %1</translation>
    </message>
    <message>
        <source>Портал %1</source>
        <translation>Portal %1</translation>
    </message>
    <message>
        <source>у одного из цветов нет ни одного бита</source>
        <translation>a colour channel has no bits</translation>
    </message>
    <message>
        <source>маска цвета выходит за пределы точки</source>
        <translation>a colour mask lies outside the pixel</translation>
    </message>
    <message>
        <source>маска цвета не сплошная</source>
        <translation>a colour mask is not contiguous</translation>
    </message>
    <message>
        <source>маски цветов пересекаются</source>
        <translation>colour masks overlap</translation>
    </message>
    <message>
        <source>файл слишком короткий</source>
        <translation>the file is too short</translation>
    </message>
    <message>
        <source>нет подписи BMP</source>
        <translation>no BMP signature</translation>
    </message>
    <message>
        <source>файл короче, чем говорит его заголовок</source>
        <translation>the file is shorter than its header says</translation>
    </message>
    <message>
        <source>неизвестный размер заголовка %1</source>
        <translation>unknown header size %1</translation>
    </message>
    <message>
        <source>заголовок оборван</source>
        <translation>the header is cut off</translation>
    </message>
    <message>
        <source>число плоскостей не равно 1</source>
        <translation>the number of planes is not 1</translation>
    </message>
    <message>
        <source>ширина равна %1</source>
        <translation>the width is %1</translation>
    </message>
    <message>
        <source>высота равна 0</source>
        <translation>the height is 0</translation>
    </message>
    <message>
        <source>рисунок слишком велик (%1 x %2)</source>
        <translation>the picture is too large (%1 x %2)</translation>
    </message>
    <message>
        <source>число бит на точку не поддерживается: %1</source>
        <translation>unsupported bits per pixel: %1</translation>
    </message>
    <message>
        <source>нелепая плотность точек (%1 x %2)</source>
        <translation>absurd pixel density (%1 x %2)</translation>
    </message>
    <message>
        <source>сжатие RLE не подходит к числу бит на точку</source>
        <translation>RLE compression does not match the bits per pixel</translation>
    </message>
    <message>
        <source>рисунок со сжатием RLE не может храниться сверху вниз</source>
        <translation>an RLE picture cannot be stored top-down</translation>
    </message>
    <message>
        <source>сжатые рисунки OS/2 не поддерживаются</source>
        <translation>OS/2 compressed pictures are not supported</translation>
    </message>
    <message>
        <source>битовые маски требуют 16 или 32 бит на точку</source>
        <translation>bit fields need 16 or 32 bits per pixel</translation>
    </message>
    <message>
        <source>встроенные рисунки JPEG и PNG не поддерживаются</source>
        <translation>embedded JPEG or PNG pictures are not supported</translation>
    </message>
    <message>
        <source>неизвестное сжатие %1</source>
        <translation>unknown compression %1</translation>
    </message>
    <message>
        <source>маски цветов оборваны</source>
        <translation>the colour masks are cut off</translation>
    </message>
    <message>
        <source>начало данных точек %1 лежит за пределами файла</source>
        <translation>the pixel data offset %1 lies outside the file</translation>
    </message>
    <message>
        <source>заголовок обещает больше данных точек, чем есть в файле</source>
        <translation>the header claims more pixel data than the file holds</translation>
    </message>
    <message>
        <source>таблица цветов выходит за конец файла</source>
        <translation>the colour table runs past the end of the file</translation>
    </message>
    <message>
        <source>нет таблицы цветов</source>
        <translation>the colour table is missing</translation>
    </message>
    <message>
        <source>номер цвета выходит за таблицу цветов</source>
        <translation>a colour index lies outside the colour table</translation>
    </message>
    <message>
        <source>файл оборван в данных точек</source>
        <translation>the file is cut off in the pixel data</translation>
    </message>
    <message>
        <source>данные RLE выходят за пределы рисунка</source>
        <translation>RLE data runs outside the picture</translation>
    </message>
    <message>
        <source>данные RLE оборваны</source>
        <translation>the RLE data is cut off</translation>
    </message>
    <message>
        <source>смещение RLE уводит за пределы рисунка</source>
        <translation>an RLE move leaves the picture</translation>
    </message>
    <message>
        <source>Рисунок BMP неправилен: %1</source>
        <translation>Bitmap image is not valid: %1</translation>
    </message>
    <message>
        <source>Файл &quot;%1&quot; не является правильным рисунком BMP: %2</source>
        <translation>File &quot;%1&quot; is not a valid bitmap image: %2</translation>
    </message>
    <message>
        <source>Журнал работы &quot;%1&quot; не обычный файл: работа по нему не ведётся</source>
        <translation>The run journal &quot;%1&quot; is not a regular file: no run is kept in it</translation>
    </message>
    <message>
        <source>Журнал работы говорит о рядах по %1 элементов в матрице %2, а в проекте ряды по %3</source>
        <translation>The run journal speaks of rows of %1 elements in matrix %2, but the project has rows of %3</translation>
    </message>
    <message>
        <source>Журнал работы называет позицию %1 (ряд %2, колонка %3), которой нет в матрице %4 (%5 x %6)</source>
        <translation>The run journal names position %1 (row %2, column %3), which is not in matrix %4 (%5 x %6)</translation>
    </message>
    <message>
        <source>Журнал работы называет для элемента %1 портал %2, а в проекте у него портал %3</source>
        <translation>The run journal names portal %2 for element %1, but in the project it has portal %3</translation>
    </message>
    <message>
        <source>Журнал работы не читается: под вопросом два элемента, %1 и %2; отложите журнал (кнопка «Отложить журнал» или rzk-cli run … --set-journal-aside) и задайте начало вручную</source>
        <translation>The run journal cannot be read: two elements are in doubt, %1 and %2; set the journal aside (the button “Set the journal aside” or rzk-cli run … --set-journal-aside) and choose the start by hand</translation>
    </message>
    <message>
        <source>Порты ядра (/proc/sys/dev/parport): %1</source>
        <translation>Kernel ports (/proc/sys/dev/parport): %1</translation>
    </message>
    <message>
        <source>%1: нет устройства %2: драйвер ppdev не загружен (sudo modprobe ppdev)</source>
        <translation>%1: no device %2: the ppdev driver is not loaded (sudo modprobe ppdev)</translation>
    </message>
    <message>
        <source>%1: ни один порт не отвечает</source>
        <translation>%1: no port answers</translation>
    </message>
    <message>
        <source>%1: нет прав на %2: нужна группа lp (sudo adduser $USER lp, затем войти заново)</source>
        <translation>%1: no right to %2: the group lp is needed (sudo adduser $USER lp, then log in again)</translation>
    </message>
    <message>
        <source>Проверка задержек: импульс должен быть больше нуля</source>
        <translation>Latency test: the pulse must be above zero</translation>
    </message>
    <message>
        <source>Проверка задержек: время должно быть больше нуля</source>
        <translation>Latency test: the time must be above zero</translation>
    </message>
    <message>
        <source>Промежутков между шагами не измерено: вывода нет</source>
        <translation>No gap between steps was measured: no verdict</translation>
    </message>
    <message>
        <source>Самый короткий PulseUs, который держит этот ПК: %1 мкс</source>
        <translation>The shortest PulseUs this PC holds: %1 µs</translation>
    </message>
    <message>
        <source>(правило: p99,9 промежутков не больше импульса + %1 %, самый длинный не больше %2 импульсов; измерено при импульсе %3 мкс)</source>
        <translation>(the rule: p99.9 of the gaps at most the pulse + %1 %, the longest at most %2 pulses; measured at a pulse of %3 µs)</translation>
    </message>
    <message>
        <source>Импульс проверки выдержан; более короткий не проверялся</source>
        <translation>The pulse tested is held; a shorter one was not tested</translation>
    </message>
    <message>
        <source>Проверьте ещё раз при импульсе %1 мкс</source>
        <translation>Test again at a pulse of %1 µs</translation>
    </message>
    <message>
        <source>Реальное время не получено: цифры без него</source>
        <translation>Real time was not granted: the figures are without it</translation>
    </message>
    <message>
        <source>порт %1</source>
        <translation>port %1</translation>
    </message>
    <message>
        <source>реальное время и закреплённая память</source>
        <translation>real time and locked memory</translation>
    </message>
    <message>
        <source>Права программы (файловые capabilities): %1</source>
        <translation>The program&apos;s rights (file capabilities): %1</translation>
    </message>
    <message>
        <source>Запущено от root, работает от пользователя %1 (uid %2, gid %3); права root оставлены: %4</source>
        <translation>Started as root, working as the user %1 (uid %2, gid %3); root&apos;s rights kept: %4</translation>
    </message>
    <message>
        <source>Работает от root: не указан --user и нет SUDO_UID; файлы будут принадлежать root</source>
        <translation>Working as root: no --user given and no SUDO_UID; the files will belong to root</translation>
    </message>
    <message>
        <source>Ввод-вывод порта не получен: %1</source>
        <translation>Port I/O not granted: %1</translation>
    </message>
    <message>
        <source>Пределы реального времени не подняты: %1</source>
        <translation>The real-time limits were not raised: %1</translation>
    </message>
    <message>
        <source>реальное время и закреплённая память (CAP_SYS_NICE, CAP_IPC_LOCK)</source>
        <translation>real time and locked memory (CAP_SYS_NICE, CAP_IPC_LOCK)</translation>
    </message>
    <message>
        <source>Перемещение на заданный шаг не начато: ось движется, пока кнопка удерживается</source>
        <translation>Fixed-step move not started: the axis moves while the button is held</translation>
    </message>
    <message>
        <source>Поиск нуля оси %1: задайте все три ключа %2</source>
        <translation>Homing of axis %1: set all three keys %2</translation>
    </message>
    <message>
        <source>Поиск нуля оси %1: %2</source>
        <translation>Homing of axis %1: %2</translation>
    </message>
    <message>
        <source>Поиск нуля оси %1: нужно 0 &lt; %2 &lt;= %3 и %4 &gt; 0</source>
        <translation>Homing of axis %1: needs 0 &lt; %2 &lt;= %3 and %4 &gt; 0</translation>
    </message>
    <message>
        <source>%1 = &apos;%2&apos;: нужно число больше 0 и не больше %3</source>
        <translation>%1 = &apos;%2&apos;: a number above 0 and at most %3 is needed</translation>
    </message>
    <message>
        <source>SoftLimits = &apos;%1&apos;: нужно 1 (включены) или 0 (выключены)</source>
        <translation>SoftLimits = &apos;%1&apos;: 1 (on) or 0 (off) is needed</translation>
    </message>
    <message>
        <source>Импульс шага драйвера, мкс</source>
        <translation>Driver step pulse, µs</translation>
    </message>
    <message>
        <source>Направление до шага, мкс</source>
        <translation>Direction before step, µs</translation>
    </message>
    <message>
        <source>Люфт X, мм</source>
        <translation>X backlash, mm</translation>
    </message>
    <message>
        <source>Люфт Y, мм</source>
        <translation>Y backlash, mm</translation>
    </message>
    <message>
        <source>Люфт Z, мм</source>
        <translation>Z backlash, mm</translation>
    </message>
    <message>
        <source>Поиск нуля X, мм/с</source>
        <translation>X homing seek, mm/s</translation>
    </message>
    <message>
        <source>Касание нуля X, мм/с</source>
        <translation>X homing latch, mm/s</translation>
    </message>
    <message>
        <source>Отход от нуля X, мм</source>
        <translation>X homing pull-off, mm</translation>
    </message>
    <message>
        <source>Поиск нуля Y, мм/с</source>
        <translation>Y homing seek, mm/s</translation>
    </message>
    <message>
        <source>Касание нуля Y, мм/с</source>
        <translation>Y homing latch, mm/s</translation>
    </message>
    <message>
        <source>Отход от нуля Y, мм</source>
        <translation>Y homing pull-off, mm</translation>
    </message>
    <message>
        <source>Поиск нуля Z, мм/с</source>
        <translation>Z homing seek, mm/s</translation>
    </message>
    <message>
        <source>Касание нуля Z, мм/с</source>
        <translation>Z homing latch, mm/s</translation>
    </message>
    <message>
        <source>Отход от нуля Z, мм</source>
        <translation>Z homing pull-off, mm</translation>
    </message>
</context>
<context>
    <name>rzk::AutoCalibration</name>
    <message>
        <source>Поиск нуля: скорости поиска и касания требуют импульса в мкс или разгона осей</source>
        <translation>Homing: the seek and latch speeds need a pulse in µs or the axes&apos; acceleration</translation>
    </message>
</context>
<context>
    <name>rzk::ColoursTab</name>
    <message>
        <source>В палитре %1 цветов</source>
        <translation>Colours in the palette: %1</translation>
    </message>
    <message>
        <source>Строка %1 не относится к палитре</source>
        <translation>Row %1 is not in the palette</translation>
    </message>
    <message>
        <source>Склеивание отменено: строки %1 больше нет в палитре</source>
        <translation>Merge cancelled: row %1 is no longer in the palette</translation>
    </message>
    <message>
        <source>%1; выберите другую строку</source>
        <translation>%1; choose another row</translation>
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
    <name>rzk::DigitisationTab</name>
    <message>
        <source>Проект сгенерирован и сохранен</source>
        <translation>The project was generated and saved</translation>
    </message>
    <message>
        <source>Только матрицы с картинкой</source>
        <translation>Only matrices with picture</translation>
    </message>
    <message>
        <source>Вид на стол спереди, начало координат %1</source>
        <translation>The table seen from the front, origin %1</translation>
    </message>
    <message>
        <source>Нет изображения на вкладке &quot;Цвета&quot;</source>
        <translation>No picture on the &quot;Colours&quot; tab</translation>
    </message>
    <message>
        <source>Внимание: матрица %1 мм x %2 мм доходит до места портала %3 (X = %4 мм, Y = %5 мм): работа такой матрицы будет отклонена</source>
        <translation>Warning: the %1 mm x %2 mm matrix reaches the place of portal %3 (X = %4 mm, Y = %5 mm): a run of such a matrix will be refused</translation>
    </message>
    <message>
        <source>Мозаики палитра № %1 - %2 шт</source>
        <translation>Mosaic palette no. %1 - %2 pcs</translation>
    </message>
    <message>
        <source>Размер готовой мозаики: %1 мм в ширину и %2 мм в высоту</source>
        <translation>Finished mosaic: %1 mm wide and %2 mm high</translation>
    </message>
    <message>
        <source>Внимание: %1</source>
        <translation>Warning: %1</translation>
    </message>
    <message>
        <source>Элементов вне картинки: %1 из %2 (лишних рядов по X: %3, колонок по Y: %4)</source>
        <translation>Elements outside the picture: %1 of %2 (extra rows along X: %3, columns along Y: %4)</translation>
    </message>
    <message>
        <source>; палитра мозаики не загружена</source>
        <translation>; the mosaic palette is not loaded</translation>
    </message>
    <message>
        <source>%1 - %2 шт</source>
        <translation>%1 - %2 pcs</translation>
    </message>
    <message>
        <source>(не назначен)</source>
        <translation>(not assigned)</translation>
    </message>
    <message>
        <source>; их положат плитками портала %1</source>
        <translation>; they will be laid with tiles of portal %1</translation>
    </message>
    <message>
        <source>Без лишних элементов: %1</source>
        <translation>Without extra elements: %1</translation>
    </message>
    <message>
        <source>Мозаика не показана: %1</source>
        <translation>Mosaic not shown: %1</translation>
    </message>
    <message>
        <source>Мозаика из %1 элементов: предпросмотр показывает не больше %2</source>
        <translation>The mosaic has %1 elements: the preview shows at most %2</translation>
    </message>
    <message>
        <source>Не выбран файл проекта: нажмите &quot;Выбрать &quot;</source>
        <translation>No project file chosen: press &quot;Choose&quot;</translation>
    </message>
    <message>
        <source>Проект не создан: %1; получите палитру и загрузите её на вкладке &quot;Подготовка палитры&quot; заново</source>
        <translation>Project not made: %1; get the palette and load it again on the &quot;Palette preparation&quot; tab</translation>
    </message>
    <message>
        <source>Внимание: плитки матрицы по X доходят до %1 мм, дальше хода оси X (XSize %2 мм): работа таких элементов будет отклонена</source>
        <translation>Warning: the matrix&apos;s tiles reach %1 mm along X, beyond the travel of axis X (XSize %2 mm): a run of those elements will be refused</translation>
    </message>
    <message>
        <source>Внимание: плитки матрицы по Y доходят до %1 мм, дальше хода оси Y (YSize %2 мм): работа таких элементов будет отклонена</source>
        <translation>Warning: the matrix&apos;s tiles reach %1 mm along Y, beyond the travel of axis Y (YSize %2 mm): a run of those elements will be refused</translation>
    </message>
    <message>
        <source>Проект не создан: %1</source>
        <translation>Project not made: %1</translation>
    </message>
    <message>
        <source>Ни одна матрица этих элементов не помещается в ход осей вне мест порталов</source>
        <translation>No matrix of these elements fits the axes&apos; travel clear of the portals</translation>
    </message>
    <message>
        <source>Помещается матрица %1 x %2 элементов: &quot;%3&quot; ставит этот размер</source>
        <translation>A matrix of %1 x %2 elements fits: &quot;%3&quot; sets this size</translation>
    </message>
    <message>
        <source>Без лишних элементов только с флажком &quot;%1&quot;</source>
        <translation>No extra elements only with &quot;%1&quot; ticked</translation>
    </message>
    <message>
        <source>Взять размер, который помещается</source>
        <translation>Take the size that fits</translation>
    </message>
    <message>
        <source>Не выведены ещё %1 цветов палитры мозаики, вместе %2 шт</source>
        <translation>%1 more colours of the mosaic palette not listed, %2 pcs together</translation>
    </message>
</context>
<context>
    <name>rzk::GeneratingScope</name>
    <message>
        <source>Генерация проекта уже идёт</source>
        <translation>A project is already being generated</translation>
    </message>
</context>
<context>
    <name>rzk::ImageEditorTab</name>
    <message>
        <source>режим редактирования</source>
        <translation>edit mode</translation>
    </message>
    <message>
        <source>режим просмотра</source>
        <translation>view mode</translation>
    </message>
</context>
<context>
    <name>rzk::JournalWriter</name>
    <message>
        <source>Не удалось открыть журнал работы &quot;%1&quot;: %2</source>
        <translation>Could not open the run journal &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Не удалось обрезать оборванную строку журнала &quot;%1&quot;: %2</source>
        <translation>Could not cut off the torn line of the journal &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Не удалось записать журнал работы на диск &quot;%1&quot;: %2</source>
        <translation>Could not write the run journal to disk &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Не удалось записать журнал работы &quot;%1&quot;: %2</source>
        <translation>Could not write the run journal &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Журнал работы &quot;%1&quot; не обычный файл: работа по нему не ведётся</source>
        <translation>The run journal &quot;%1&quot; is not a regular file: no run is kept in it</translation>
    </message>
    <message>
        <source>Журнал работы &quot;%1&quot; занят: по этому проекту уже идёт работа (в этом окне, другом окне или rzk-cli); две работы одного проекта сразу не ведутся</source>
        <translation>The run journal &quot;%1&quot; is in use: a run of this project is already going on (in this window, another window or rzk-cli); two runs of one project are not made at once</translation>
    </message>
    <message>
        <source>Не удалось закрепить журнал работы &quot;%1&quot;: %2</source>
        <translation>Could not lock the run journal &quot;%1&quot;: %2</translation>
    </message>
</context>
<context>
    <name>rzk::Machine</name>
    <message>
        <source>Ошибка при создании объекта Lpt,  драйвер ERROR,  код = %1</source>
        <translation>Error creating the Lpt object, driver ERROR, code = %1</translation>
    </message>
</context>
<context>
    <name>rzk::MachineProfile</name>
    <message>
        <source>Не удалось прочитать файл профиля: %1. Профиль не сохранён, прежний файл не изменён.</source>
        <translation>Could not read the profile file: %1. The profile was not saved, the old file is unchanged.</translation>
    </message>
    <message>
        <source>%1. Профиль не сохранён, прежний файл не изменён.</source>
        <translation>%1. The profile was not saved, the old file is unchanged.</translation>
    </message>
</context>
<context>
    <name>rzk::ManualJog</name>
    <message>
        <source>Сделать %1 шагов</source>
        <translation>Make %1 steps</translation>
    </message>
    <message>
        <source>Перемещение %1 остановлено: концевой выключатель оси %2 сработал в этом направлении; от выключателя ось отводится кнопкой %3</source>
        <translation>Move %1 stopped: the %2 axis limit switch is closed in this direction; move the axis off the switch with %3</translation>
    </message>
</context>
<context>
    <name>rzk::MosaicPreview</name>
    <message>
        <source>В проекте нет размера элемента: предпросмотр мозаики невозможен</source>
        <translation>The project has no element size: no mosaic preview possible</translation>
    </message>
    <message>
        <source>В проекте нет элементов: предпросмотр мозаики невозможен</source>
        <translation>The project has no elements: no mosaic preview possible</translation>
    </message>
</context>
<context>
    <name>rzk::Motion</name>
    <message>
        <source>Ось %1 остановлена на программном пределе %2 мм: движение вышло бы за 0..%3 мм</source>
        <translation>Axis %1 stopped at its soft limit %2 mm: the move would leave 0..%3 mm</translation>
    </message>
</context>
<context>
    <name>rzk::NearestTileTable</name>
    <message>
        <source>Не хватает памяти для таблицы цветов</source>
        <translation>Not enough memory for the colour table</translation>
    </message>
</context>
<context>
    <name>rzk::OrderedMixCache</name>
    <message>
        <source>Не хватает памяти для таблицы цветов</source>
        <translation>Not enough memory for the colour table</translation>
    </message>
</context>
<context>
    <name>rzk::PaceEdits</name>
    <message>
        <source>%1: &apos;%2&apos; — не число; значение не изменено</source>
        <translation>%1: &apos;%2&apos; is not a number; value unchanged</translation>
    </message>
    <message>
        <source>%1: нужно число больше нуля, а не %2; значение не изменено</source>
        <translation>%1: needs a number above zero, not %2; value unchanged</translation>
    </message>
    <message>
        <source>%1: %2 больше наибольшей скорости %3; значение не изменено</source>
        <translation>%1: %2 is above the top speed %3; value unchanged</translation>
    </message>
    <message>
        <source>%1: %2 меньше начальной скорости %3; значение не изменено</source>
        <translation>%1: %2 is below the start speed %3; value unchanged</translation>
    </message>
</context>
<context>
    <name>rzk::PaletteTab</name>
    <message>
        <source>Палитра не загружена: сначала нажмите &quot;Загрузить палитру из цветов&quot;</source>
        <translation>No palette loaded: press &quot;Load the palette from Colours&quot; first</translation>
    </message>
    <message>
        <source>Строка %1 не относится к палитре: выберите цвет палитры</source>
        <translation>Row %1 is not in the palette: choose a palette colour</translation>
    </message>
    <message>
        <source>Список порталов не совпадает с таблицей порталов</source>
        <translation>The portal list does not match the portal table</translation>
    </message>
    <message>
        <source>Портала под номером строки %1 нет в списке порталов</source>
        <translation>No portal with row number %1 in the portal list</translation>
    </message>
    <message>
        <source>В палитре мозаики %1 цветов, а в таблице порталов %2: каждому порталу достанется много цветов, и назначение займёт время. Лучше сначала уменьшить картинку до цветов плиток (вкладка &quot;Цвета&quot;, &quot;Цвета плиток&quot;), потом снова получить палитру.</source>
        <translation>The mosaic palette has %1 colours and the portal table %2: each portal gets many colours, and assigning takes time. Better first reduce the picture to the tile colours (&quot;Colours&quot; tab, &quot;Tile colours&quot;), then get the palette again.</translation>
    </message>
    <message>
        <source>Порталы назначены для других цветов: в %1 строках палитры мозаики цвет уже не тот, для которого выбран портал (строки %2). Назначьте им порталы заново или подтвердите их кнопкой &quot;Оставить порталы для новых цветов&quot; на вкладке &quot;Подготовка палитры&quot;</source>
        <translation>Portals chosen for other colours: in %1 rows of the mosaic palette the colour is no longer the one the portal was chosen for (rows %2). Assign their portals again or confirm them with &quot;Keep the portals for the new colours&quot; on the &quot;Palette preparation&quot; tab</translation>
    </message>
</context>
<context>
    <name>rzk::PictureOrientation</name>
    <message>
        <source>поворот 90° по часовой</source>
        <translation>turned 90° clockwise</translation>
    </message>
    <message>
        <source>поворот 180°</source>
        <translation>turned 180°</translation>
    </message>
    <message>
        <source>поворот 90° против часовой</source>
        <translation>turned 90° anticlockwise</translation>
    </message>
    <message>
        <source>без поворота</source>
        <translation>no turn</translation>
    </message>
    <message>
        <source>отражение слева направо</source>
        <translation>mirrored left to right</translation>
    </message>
    <message>
        <source>отражение слева направо, %1</source>
        <translation>mirrored left to right, %1</translation>
    </message>
</context>
<context>
    <name>rzk::PortalTable</name>
    <message>
        <source> Номер</source>
        <translation> No.</translation>
    </message>
    <message>
        <source> Запас</source>
        <translation> Stock</translation>
    </message>
</context>
<context>
    <name>rzk::PrivateProfile</name>
    <message>
        <source>Значение ключа &quot;%1&quot; содержит перевод строки, а строка профиля его не вмещает</source>
        <translation>The value of key &quot;%1&quot; has a line break, which a profile line cannot hold</translation>
    </message>
    <message>
        <source>Значение &quot;%1&quot; ключа &quot;%2&quot; содержит символы, которых нет в кодировке профиля Windows-1251</source>
        <translation>The value &quot;%1&quot; of key &quot;%2&quot; has characters that the profile&apos;s Windows-1251 encoding lacks</translation>
    </message>
</context>
<context>
    <name>rzk::ProjectDocument</name>
    <message>
        <source>Документ проекта слишком велик</source>
        <translation>The project document is too large</translation>
    </message>
    <message>
        <source>Нет такого элемента документа (%1)</source>
        <translation>No such document element (%1)</translation>
    </message>
    <message>
        <source>Значение атрибута слишком длинное</source>
        <translation>Attribute value too long</translation>
    </message>
</context>
<context>
    <name>rzk::ProjectTab</name>
    <message>
        <source>Информация о проекте</source>
        <translation>Project information</translation>
    </message>
    <message>
        <source>Файл изображения: %1</source>
        <translation>Picture file: %1</translation>
    </message>
    <message>
        <source>Статус: не обработана</source>
        <translation>Status: not worked</translation>
    </message>
    <message>
        <source>Оценка времени: %1</source>
        <translation>Estimated time: %1</translation>
    </message>
    <message>
        <source>Идёт работа над матрицей: %1 можно после кнопки &quot;Стоп&quot;</source>
        <translation>A matrix is in work: press &quot;Stop&quot; first to %1</translation>
    </message>
    <message>
        <source>открыть другой проект</source>
        <translation>open another project</translation>
    </message>
    <message>
        <source>выбрать другую матрицу</source>
        <translation>choose another matrix</translation>
    </message>
</context>
<context>
    <name>rzk::Record</name>
    <message>
        <source>%1. В захвате плитка элемента %2 (ряд %3, колонка %4) из портала %5; головка на X %6, Y %7, Z %8 мм. Снимите плитку и посмотрите на стол, прежде чем продолжать</source>
        <translation>%1. The gripper holds the tile of element %2 (row %3, column %4) from portal %5; the head is at X %6, Y %7, Z %8 mm. Take the tile out and look at the table before going on</translation>
    </message>
    <message>
        <source>%1. Плитка элемента %2 (ряд %3, колонка %4) положена, но журнал этого не знает</source>
        <translation>%1. The tile of element %2 (row %3, column %4) is down, but the journal does not know it</translation>
    </message>
</context>
<context>
    <name>rzk::ReductionTab</name>
    <message>
        <source>Выберите, как сравнивать цвета</source>
        <translation>Choose how to compare colours</translation>
    </message>
    <message>
        <source>Выберите способ смешения</source>
        <translation>Choose a dithering</translation>
    </message>
    <message>
        <source>Нет картинки: откройте файл или возьмите картинку из редактора</source>
        <translation>No picture: open a file or take the picture from the editor</translation>
    </message>
    <message>
        <source>В таблице порталов нет ни одного портала</source>
        <translation>The portal table has no portal</translation>
    </message>
    <message>
        <source>Портал %1: нужно %2</source>
        <translation>Portal %1: needs %2</translation>
    </message>
    <message>
        <source>Портал %1: нужно %2, в запасе %3, уложено %4</source>
        <translation>Portal %1: needs %2, in stock %3, laid %4</translation>
    </message>
    <message>
        <source>без счёта</source>
        <translation>not counted</translation>
    </message>
    <message>
        <source>Всего плиток: %1, перенесено на другие порталы: %2</source>
        <translation>Tiles in all: %1, moved to other portals: %2</translation>
    </message>
    <message>
        <source>Всего плиток: %1</source>
        <translation>Tiles in all: %1</translation>
    </message>
    <message>
        <source>Картинка на вкладке изменилась, пока уменьшались цвета: результат не применён, повторите</source>
        <translation>The picture on the tab changed while the colours were being reduced: the result was not applied, try again</translation>
    </message>
    <message>
        <source> «%1»</source>
        <translation> &quot;%1&quot;</translation>
    </message>
</context>
<context>
    <name>rzk::RegularFile</name>
    <message>
        <source>Это не обычный файл</source>
        <translation>This is not a regular file</translation>
    </message>
    <message>
        <source>Не удаётся прочитать файл &quot;%1&quot;. %2</source>
        <translation>Cannot read the file &quot;%1&quot;. %2</translation>
    </message>
</context>
<context>
    <name>rzk::ResumeOffer</name>
    <message>
        <source>Папка проекта закрыта для записи: журнал работы ведётся в %1</source>
        <translation>The project folder is not writable: the run journal is kept in %1</translation>
    </message>
    <message>
        <source>последняя строка журнала (%1) оборвана и не учтена</source>
        <translation>the last journal line (%1) is torn and was skipped</translation>
    </message>
    <message>
        <source>; продолжение предложено по остальным строкам</source>
        <translation>; continuing is offered from the other lines</translation>
    </message>
    <message>
        <source>Проект не открыт</source>
        <translation>No project open</translation>
    </message>
    <message>
        <source>Журнал работы отложен: %1</source>
        <translation>Run journal set aside: %1</translation>
    </message>
</context>
<context>
    <name>rzk::RunControl</name>
    <message>
        <source>Работа уже идёт: нажмите &quot;Пауза&quot; или &quot;Стоп&quot;, прежде чем запускать её снова</source>
        <translation>A run is already going: press &quot;Pause&quot; or &quot;Stop&quot; before starting it again</translation>
    </message>
    <message>
        <source>Журнал работы меняется только между работами</source>
        <translation>The run journal can be changed only between runs</translation>
    </message>
    <message>
        <source>Матрица не выбрана: выберите матрицу в списке &quot;Матрицы проекта&quot;</source>
        <translation>No matrix is chosen: choose a matrix in the list &quot;Project matrices&quot;</translation>
    </message>
    <message>
        <source>Журнал работы не говорит, что лежит на столе: %1. Новая работа может положить плитки поверх прежних</source>
        <translation>The run journal cannot tell what lies on the table: %1. A new run may lay tiles over the earlier ones</translation>
    </message>
    <message>
        <source>В журнале работы незаконченная работа по матрице %1: уже положено плиток %2 из %3. Новая работа начнёт с начала и положит плитки поверх них</source>
        <translation>The run journal holds an unfinished run of matrix %1: %2 of %3 tiles are down already. A new run begins from the start and lays tiles over them</translation>
    </message>
    <message>
        <source>В журнале работы незаконченная работа по матрице %1: уже выжжено элементов %2 из %3. Новая работа начнёт с начала и пройдёт их снова</source>
        <translation>The run journal holds an unfinished run of matrix %1: %2 of %3 elements are burnt already. A new run begins from the start and works them again</translation>
    </message>
</context>
<context>
    <name>rzk::RunSession</name>
    <message>
        <source>Журнала работы &quot;%1&quot; нет: продолжать нечего</source>
        <translation>There is no run journal &quot;%1&quot;: nothing to go on with</translation>
    </message>
    <message>
        <source>Продолжить работу можно только с журналом работы</source>
        <translation>A run can be continued only with a run journal</translation>
    </message>
    <message>
        <source>Журнал откладывается только между работами</source>
        <translation>The journal can be set aside only between runs</translation>
    </message>
    <message>
        <source>Незаконченной работы нет</source>
        <translation>No unfinished run</translation>
    </message>
</context>
<context>
    <name>rzk::SimulatedTableFile</name>
    <message>
        <source>Не удалось открыть файл состояния имитатора &quot;%1&quot;: %2</source>
        <translation>Could not open the simulator state file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Не удалось исправить файл состояния имитатора &quot;%1&quot;: %2</source>
        <translation>Could not repair the simulator state file &quot;%1&quot;: %2</translation>
    </message>
</context>
<context>
    <name>rzk::SrgbToLabTable</name>
    <message>
        <source>Не удалось создать преобразование цвета sRGB в Lab</source>
        <translation>Could not create the sRGB to Lab colour transform</translation>
    </message>
</context>
<context>
    <name>rzk::StepSize</name>
    <message>
        <source>Шаг %1 = &apos;%2&apos;: шаг должен быть больше нуля</source>
        <translation>Step %1 = &apos;%2&apos;: the step must be greater than zero</translation>
    </message>
</context>
<context>
    <name>rzk::ThreadComponent</name>
    <message>
        <source>ядер меньше трёх</source>
        <translation>fewer than three cores</translation>
    </message>
    <message>
        <source>sched_rt_runtime_us не больше половины sched_rt_period_us</source>
        <translation>sched_rt_runtime_us is not above half of sched_rt_period_us</translation>
    </message>
    <message>
        <source>Поток %1 не может перезапустить сам себя</source>
        <translation>Thread %1 cannot restart itself</translation>
    </message>
    <message>
        <source>Поток %1 не может ждать сам себя</source>
        <translation>Thread %1 cannot wait for itself</translation>
    </message>
    <message>
        <source>Поток %1 прерван неизвестной ошибкой</source>
        <translation>Thread %1 stopped by an unknown error</translation>
    </message>
</context>
<context>
    <name>rzk::TileColourMatcher</name>
    <message>
        <source>В таблице порталов нет ни одного портала</source>
        <translation>The portal table has no portal</translation>
    </message>
    <message>
        <source>Поиск ближней плитки по векторам берёт не больше 16 плиток</source>
        <translation>The vector search for the nearest tile takes at most 16 tiles</translation>
    </message>
    <message>
        <source>Процессор не знает команд AVX2</source>
        <translation>The processor has no AVX2 instructions</translation>
    </message>
    <message>
        <source>Процессор не знает команд AVX-512</source>
        <translation>The processor has no AVX-512 instructions</translation>
    </message>
    <message>
        <source>Процессор не знает векторных команд x86</source>
        <translation>The processor has no x86 vector instructions</translation>
    </message>
</context>
<context>
    <name>rzk::WorkControls</name>
    <message>
        <source>Статус:</source>
        <translation>Status:</translation>
    </message>
</context>
<context>
    <name>rzk::WorkCycle</name>
    <message>
        <source>Текущий ряд: %1</source>
        <translation>Current row: %1</translation>
    </message>
    <message>
        <source>Текущая колонка:%1</source>
        <translation>Current column: %1</translation>
    </message>
    <message>
        <source>KXS = 0: длина ряда матрицы должна быть больше нуля</source>
        <translation>KXS = 0: the matrix row length must be greater than zero</translation>
    </message>
    <message>
        <source>Обработка элемента %1</source>
        <translation>Working on element %1</translation>
    </message>
    <message>
        <source>Стоп</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Старт</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Выбраные порталы</source>
        <translation>Selected portals</translation>
    </message>
    <message>
        <source>Элемент %1 лежит вне матрицы: проверьте позицию Старт и KXS</source>
        <translation>Element %1 lies outside the matrix: check the Start position and KXS</translation>
    </message>
    <message>
        <source>Элемент %1: портала %2 нет среди порталов проекта</source>
        <translation>Element %1: portal %2 is not among the project&apos;s portals</translation>
    </message>
    <message>
        <source>Портал %1, X</source>
        <translation>Portal %1, X</translation>
    </message>
    <message>
        <source>Портал %1, Y</source>
        <translation>Portal %1, Y</translation>
    </message>
    <message>
        <source>Портал %1, Z</source>
        <translation>Portal %1, Z</translation>
    </message>
</context>
<context>
    <name>rzk::WorkLabels</name>
    <message>
        <source>Текущий ряд: </source>
        <translation>Current row: </translation>
    </message>
    <message>
        <source>Текущая колонка:</source>
        <translation>Current column:</translation>
    </message>
</context>
<context>
    <name>rzk::app</name>
    <message>
        <source>В проекте нет матрицы %1</source>
        <translation>The project has no matrix %1</translation>
    </message>
    <message>
        <source>Загружен профиль %1 (назван при запуске)</source>
        <translation>Profile %1 loaded (named at start)</translation>
    </message>
    <message>
        <source>Загружен профиль %1 (последний загруженный)</source>
        <translation>Profile %1 loaded (the last one loaded)</translation>
    </message>
    <message>
        <source>Не загружен последний профиль %1: %2</source>
        <translation>The last profile %1 was not loaded: %2</translation>
    </message>
    <message>
        <source>Профиль станка ещё не задан: без него все сигналы на контакте 1, а поле 1000 x 1000 мм. Загрузить демонстрационный профиль %1? Свой профиль загружается на вкладке &quot;Настройки&quot;.</source>
        <translation>No machine profile is set yet: without one every signal is on pin 1 and the field is 1000 x 1000 mm. Load the demo profile %1? Your own profile is loaded on the &quot;Settings&quot; tab.</translation>
    </message>
    <message>
        <source>Загружен профиль %1 (демонстрационный, предложен при запуске)</source>
        <translation>Profile %1 loaded (the demo profile, offered at start)</translation>
    </message>
    <message>
        <source>Загружен профиль %1 (для демонстрации)</source>
        <translation>Profile %1 loaded (for the demonstration)</translation>
    </message>
    <message>
        <source>Профиль не загружен: действуют настройки при запуске (все сигналы на контакте 1, поле 1000 x 1000 мм); профиль загружается на вкладке &quot;Настройки&quot;</source>
        <translation>No profile loaded: the settings at start are in use (every signal on pin 1, a 1000 x 1000 mm field); a profile is loaded on the &quot;Settings&quot; tab</translation>
    </message>
</context>
<context>
    <name>rzk::app::ColoursPanel</name>
    <message>
        <source>Заголовок</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>Прервать</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Открыть файл</source>
        <translation>Open file</translation>
    </message>
    <message>
        <source>Взять из редактора</source>
        <translation>Take from the editor</translation>
    </message>
    <message>
        <source>Получить палитру</source>
        <translation>Get palette</translation>
    </message>
    <message>
        <source>&quot;Склеить&quot; с нижней</source>
        <translation>&quot;Join&quot; with the one below</translation>
    </message>
    <message>
        <source>Склеить с..</source>
        <translation>Join with..</translation>
    </message>
    <message>
        <source>Оптимизировать цвета</source>
        <translation>Optimise colours</translation>
    </message>
    <message>
        <source>Разброс</source>
        <translation>Spread</translation>
    </message>
</context>
<context>
    <name>rzk::app::DigitisationPanel</name>
    <message>
        <source>Сохранить проект</source>
        <translation>Save project</translation>
    </message>
    <message>
        <source>Размер поля по X</source>
        <translation>Field size along X</translation>
    </message>
    <message>
        <source>Размер поля по Y</source>
        <translation>Field size along Y</translation>
    </message>
    <message>
        <source>Размер элемента по X</source>
        <translation>Element size along X</translation>
    </message>
    <message>
        <source>Размер элемента по Y</source>
        <translation>Element size along Y</translation>
    </message>
    <message>
        <source>Высота элемента по Z</source>
        <translation>Element height along Z</translation>
    </message>
    <message>
        <source>Ширина шва</source>
        <translation>Seam width</translation>
    </message>
    <message>
        <source>Количество элементов матрицы по X</source>
        <translation>Number of matrix elements along X</translation>
    </message>
    <message>
        <source>Количество элементов матрицы по Y</source>
        <translation>Number of matrix elements along Y</translation>
    </message>
    <message>
        <source>Размер изображения по X ширина</source>
        <translation>Picture size along X, width</translation>
    </message>
    <message>
        <source>Размер изображения по Y высота</source>
        <translation>Picture size along Y, height</translation>
    </message>
    <message>
        <source>Количество матриц</source>
        <translation>Number of matrices</translation>
    </message>
    <message>
        <source>Размер матрицы по x</source>
        <translation>Matrix size along x</translation>
    </message>
    <message>
        <source>Размер матрицы по y</source>
        <translation>Matrix size along y</translation>
    </message>
    <message>
        <source>Получить данные для оцифровки</source>
        <translation>Get the data for digitisation</translation>
    </message>
    <message>
        <source>&gt;Расчитать размер матрицы &gt;</source>
        <translation>&gt;Calculate the matrix size &gt;</translation>
    </message>
    <message>
        <source>Расчитать количества матриц мозаики</source>
        <translation>Calculate the number of mosaic matrices</translation>
    </message>
    <message>
        <source>Прервать</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Расчет количества мозаики по палитре</source>
        <translation>Mosaic count by palette</translation>
    </message>
    <message>
        <source>Выбрать </source>
        <translation>Choose </translation>
    </message>
    <message>
        <source>Генерация проекта</source>
        <translation>Generate project</translation>
    </message>
    <message>
        <source>Матриц по оси столько, сколько нужно, чтобы покрыть картинку: без матрицы из одних лишних элементов</source>
        <translation>As many matrices along each axis as the picture needs: no matrix of spare elements only</translation>
    </message>
    <message>
        <source>Предпросмотр мозаики</source>
        <translation>Mosaic preview</translation>
    </message>
    <message>
        <source>Вид на стол спереди: %1 элементов в цветах порталов, справа картинка; элементы вне картинки перечёркнуты</source>
        <translation>The table seen from the front: %1 elements in the portals&apos; colours, the picture on the right; elements outside the picture are crossed out</translation>
    </message>
    <message>
        <source>Ориентация на столе</source>
        <translation>Orientation on the table</translation>
    </message>
    <message>
        <source>Так мозаика ляжет на стол: вид спереди, ближний к оператору край внизу</source>
        <translation>This is how the mosaic will lie on the table: seen from the front, the edge nearest the operator at the bottom</translation>
    </message>
    <message>
        <source>Повернуть на 90°</source>
        <translation>Turn by 90°</translation>
    </message>
    <message>
        <source>Отразить слева направо</source>
        <translation>Mirror left to right</translation>
    </message>
    <message>
        <source>Отразить сверху вниз</source>
        <translation>Mirror top to bottom</translation>
    </message>
    <message>
        <source>Как на картинке</source>
        <translation>As in the picture</translation>
    </message>
    <message>
        <source>Без поворота</source>
        <translation>No turn</translation>
    </message>
    <message>
        <source>Количество элементов матрицы: %1 x %2</source>
        <translation>Elements of the matrix: %1 x %2</translation>
    </message>
    <message>
        <source>Вписать</source>
        <translation>Fit</translation>
    </message>
    <message>
        <source>1:1</source>
        <translation>1:1</translation>
    </message>
    <message>
        <source>портал %1: %2</source>
        <translation>portal %1: %2</translation>
    </message>
    <message>
        <source>Плиток по порталам: %1</source>
        <translation>Tiles per portal: %1</translation>
    </message>
</context>
<context>
    <name>rzk::app::Hints</name>
    <message>
        <source>Положение X, мм</source>
        <translation>Position X, mm</translation>
    </message>
    <message>
        <source>Положение Y, мм</source>
        <translation>Position Y, mm</translation>
    </message>
    <message>
        <source>Положение Z, мм</source>
        <translation>Position Z, mm</translation>
    </message>
    <message>
        <source>Длительность импульса шага, циклов ожидания</source>
        <translation>Step pulse length, in wait loops (profile key SleepTime)</translation>
    </message>
    <message>
        <source>Длительность импульса шага, мкс</source>
        <translation>Step pulse length, µs</translation>
    </message>
    <message>
        <source>Перемещение X за один шаг двигателя, мм/шаг</source>
        <translation>X travel per motor step, mm/step</translation>
    </message>
    <message>
        <source>Перемещение Y за один шаг двигателя, мм/шаг</source>
        <translation>Y travel per motor step, mm/step</translation>
    </message>
    <message>
        <source>Перемещение Z за один шаг двигателя, мм/шаг</source>
        <translation>Z travel per motor step, mm/step</translation>
    </message>
    <message>
        <source>Ход оси X, мм</source>
        <translation>X axis travel, mm</translation>
    </message>
    <message>
        <source>Ход оси Y, мм</source>
        <translation>Y axis travel, mm</translation>
    </message>
    <message>
        <source>Ход оси Z, мм</source>
        <translation>Z axis travel, mm</translation>
    </message>
    <message>
        <source>Начальная скорость X, мм/с</source>
        <translation>Start speed X, mm/s</translation>
    </message>
    <message>
        <source>Наибольшая скорость X, мм/с</source>
        <translation>Top speed X, mm/s</translation>
    </message>
    <message>
        <source>Ускорение X, мм/с²</source>
        <translation>Acceleration X, mm/s²</translation>
    </message>
    <message>
        <source>Начальная скорость Y, мм/с</source>
        <translation>Start speed Y, mm/s</translation>
    </message>
    <message>
        <source>Наибольшая скорость Y, мм/с</source>
        <translation>Top speed Y, mm/s</translation>
    </message>
    <message>
        <source>Ускорение Y, мм/с²</source>
        <translation>Acceleration Y, mm/s²</translation>
    </message>
    <message>
        <source>Начальная скорость Z, мм/с</source>
        <translation>Start speed Z, mm/s</translation>
    </message>
    <message>
        <source>Наибольшая скорость Z, мм/с</source>
        <translation>Top speed Z, mm/s</translation>
    </message>
    <message>
        <source>Ускорение Z, мм/с²</source>
        <translation>Acceleration Z, mm/s²</translation>
    </message>
    <message>
        <source>Шаг ручного перемещения, мм (0 - без счёта)</source>
        <translation>Manual move step, mm (0 - uncounted)</translation>
    </message>
    <message>
        <source>Шаг ручного перемещения, шагов двигателя (0 - без счёта)</source>
        <translation>Manual move step, motor steps (0 - uncounted)</translation>
    </message>
    <message>
        <source>Новая ширина картинки, точек</source>
        <translation>New picture width, pixels</translation>
    </message>
    <message>
        <source>Новая высота картинки, точек</source>
        <translation>New picture height, pixels</translation>
    </message>
    <message>
        <source>Цвет оттенка</source>
        <translation>Tint colour</translation>
    </message>
    <message>
        <source>Ширина блока мозаики, точек</source>
        <translation>Mosaic block width, pixels</translation>
    </message>
    <message>
        <source>Высота блока мозаики, точек</source>
        <translation>Mosaic block height, pixels</translation>
    </message>
    <message>
        <source>Сила резкости, больше 1</source>
        <translation>Sharpening strength, above 1</translation>
    </message>
    <message>
        <source>Заменяемый цвет</source>
        <translation>Colour to replace</translation>
    </message>
    <message>
        <source>Цвет замены</source>
        <translation>Replacement colour</translation>
    </message>
    <message>
        <source>Порог отчистки</source>
        <translation>Clean-up threshold</translation>
    </message>
    <message>
        <source>Цвет кисти</source>
        <translation>Brush colour</translation>
    </message>
    <message>
        <source>Разброс: цвета ближе него сводятся в один</source>
        <translation>Spread: colours closer than this are joined into one</translation>
    </message>
    <message>
        <source>Цвет изображения в выбранной строке</source>
        <translation>Picture colour of the selected row</translation>
    </message>
    <message>
        <source>Цвет палитры в выбранной строке</source>
        <translation>Palette colour of the selected row</translation>
    </message>
    <message>
        <source>Размер поля по X, мм</source>
        <translation>Field size along X, mm</translation>
    </message>
    <message>
        <source>Размер поля по Y, мм</source>
        <translation>Field size along Y, mm</translation>
    </message>
    <message>
        <source>Размер элемента по X, мм</source>
        <translation>Element size along X, mm</translation>
    </message>
    <message>
        <source>Размер элемента по Y, мм</source>
        <translation>Element size along Y, mm</translation>
    </message>
    <message>
        <source>Высота элемента по Z, мм</source>
        <translation>Element height along Z, mm</translation>
    </message>
    <message>
        <source>Ширина шва, мм</source>
        <translation>Seam width, mm</translation>
    </message>
    <message>
        <source>Элементов в матрице по X, шт.</source>
        <translation>Elements in the matrix along X, pcs.</translation>
    </message>
    <message>
        <source>Элементов в матрице по Y, шт.</source>
        <translation>Elements in the matrix along Y, pcs.</translation>
    </message>
    <message>
        <source>Ширина изображения, точек</source>
        <translation>Picture width, pixels</translation>
    </message>
    <message>
        <source>Высота изображения, точек</source>
        <translation>Picture height, pixels</translation>
    </message>
    <message>
        <source>Количество матриц, шт.</source>
        <translation>Number of matrices, pcs.</translation>
    </message>
    <message>
        <source>Размер матрицы по X, мм</source>
        <translation>Matrix size along X, mm</translation>
    </message>
    <message>
        <source>Размер матрицы по Y, мм</source>
        <translation>Matrix size along Y, mm</translation>
    </message>
    <message>
        <source>Файл проекта, в который пишется генерация</source>
        <translation>Project file the generation writes</translation>
    </message>
    <message>
        <source>Высота переездов Z, мм</source>
        <translation>Z height for travel, mm</translation>
    </message>
    <message>
        <source>Приоритет потока исполнения</source>
        <translation>Priority of the working thread</translation>
    </message>
    <message>
        <source>Увеличить</source>
        <translation>Zoom in</translation>
    </message>
    <message>
        <source>Уменьшить</source>
        <translation>Zoom out</translation>
    </message>
    <message>
        <source>Масштаб 1:1</source>
        <translation>Scale 1:1</translation>
    </message>
    <message>
        <source>Уменьшить картинку вчетверо</source>
        <translation>Reduce the picture four times</translation>
    </message>
    <message>
        <source>Взять Ц1 щелчком по картинке</source>
        <translation>Take C1 with a click on the picture</translation>
    </message>
    <message>
        <source>Взять Ц2 щелчком по картинке</source>
        <translation>Take C2 with a click on the picture</translation>
    </message>
    <message>
        <source>Склеить выбранный цвет со строкой, по которой щёлкнуть</source>
        <translation>Join the selected colour with the row clicked next</translation>
    </message>
    <message>
        <source>Записать текущее положение XYZ в выбранный портал</source>
        <translation>Write the current XYZ position into the selected portal</translation>
    </message>
    <message>
        <source>Расчитать размер матрицы</source>
        <translation>Calculate the matrix size</translation>
    </message>
    <message>
        <source>Выбрать файл проекта</source>
        <translation>Choose the project file</translation>
    </message>
    <message>
        <source>Все порталы матрицы в работу</source>
        <translation>All portals of the matrix into work</translation>
    </message>
    <message>
        <source>Выбранный портал в работу</source>
        <translation>Selected portal into work</translation>
    </message>
    <message>
        <source>Убрать выбранный портал из работы</source>
        <translation>Take the selected portal out of work</translation>
    </message>
    <message>
        <source>Убрать все порталы из работы</source>
        <translation>Take all portals out of work</translation>
    </message>
    <message>
        <source>Продолжить прерванную работу</source>
        <translation>Resume the interrupted job</translation>
    </message>
    <message>
        <source>Номер вывода порта</source>
        <translation>Port pin number</translation>
    </message>
    <message>
        <source>Уровень сигнала, 0 или 1</source>
        <translation>Signal level, 0 or 1</translation>
    </message>
    <message>
        <source>Наименьшая длительность импульса шага для драйвера, мкс</source>
        <translation>Shortest step pulse the driver needs, µs</translation>
    </message>
    <message>
        <source>Время от смены направления до шага для драйвера, мкс</source>
        <translation>Time from a direction change to the step the driver needs, µs</translation>
    </message>
    <message>
        <source>Люфт X, выбираемый при смене направления, мм</source>
        <translation>X backlash taken up when the axis turns, mm</translation>
    </message>
    <message>
        <source>Люфт Y, выбираемый при смене направления, мм</source>
        <translation>Y backlash taken up when the axis turns, mm</translation>
    </message>
    <message>
        <source>Люфт Z, выбираемый при смене направления, мм</source>
        <translation>Z backlash taken up when the axis turns, mm</translation>
    </message>
    <message>
        <source>Скорость поиска концевика X, мм/с</source>
        <translation>Speed at which X seeks its switch, mm/s</translation>
    </message>
    <message>
        <source>Скорость отхода и касания концевика X, мм/с</source>
        <translation>Speed at which X backs off and touches its switch, mm/s</translation>
    </message>
    <message>
        <source>Отход X от точки касания до нуля, мм</source>
        <translation>X pull-off from the touch point to zero, mm</translation>
    </message>
    <message>
        <source>Скорость поиска концевика Y, мм/с</source>
        <translation>Speed at which Y seeks its switch, mm/s</translation>
    </message>
    <message>
        <source>Скорость отхода и касания концевика Y, мм/с</source>
        <translation>Speed at which Y backs off and touches its switch, mm/s</translation>
    </message>
    <message>
        <source>Отход Y от точки касания до нуля, мм</source>
        <translation>Y pull-off from the touch point to zero, mm</translation>
    </message>
    <message>
        <source>Скорость поиска концевика Z, мм/с</source>
        <translation>Speed at which Z seeks its switch, mm/s</translation>
    </message>
    <message>
        <source>Скорость отхода и касания концевика Z, мм/с</source>
        <translation>Speed at which Z backs off and touches its switch, mm/s</translation>
    </message>
    <message>
        <source>Отход Z от точки касания до нуля, мм</source>
        <translation>Z pull-off from the touch point to zero, mm</translation>
    </message>
    <message>
        <source>После поиска нуля оси не выходят за 0..размер, мм</source>
        <translation>Once homed, the axes stay within 0..size, mm</translation>
    </message>
    <message>
        <source>Импульс и направление драйверов, люфт, поиск нуля, программные пределы</source>
        <translation>Driver pulse and direction, backlash, homing, soft limits</translation>
    </message>
</context>
<context>
    <name>rzk::app::ImageEditorPanel</name>
    <message>
        <source>Заголовок</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>Открыть файл</source>
        <translation>Open file</translation>
    </message>
    <message>
        <source>Импорт JPEG</source>
        <translation>Import JPEG</translation>
    </message>
    <message>
        <source>Перезагрузить</source>
        <translation>Reload</translation>
    </message>
    <message>
        <source>Сохранить как</source>
        <translation>Save as</translation>
    </message>
    <message>
        <source>Сброс</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>Взять из Цветов</source>
        <translation>Take from Colours</translation>
    </message>
    <message>
        <source>Изменить размер</source>
        <translation>Resize</translation>
    </message>
    <message>
        <source>Цвета в оттенок цвета</source>
        <translation>Colours into a tint</translation>
    </message>
    <message>
        <source>Выбор оттенка</source>
        <translation>Choose tint</translation>
    </message>
    <message>
        <source>Применить</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Зеркальное отражение</source>
        <translation>Mirror</translation>
    </message>
    <message>
        <source>По вертикали</source>
        <translation>Vertically</translation>
    </message>
    <message>
        <source>По горизонтали</source>
        <translation>Horizontally</translation>
    </message>
    <message>
        <source>Мозаика1</source>
        <translation>Mosaic1</translation>
    </message>
    <message>
        <source>Оттенки серого</source>
        <translation>Greyscale</translation>
    </message>
    <message>
        <source>Резкость</source>
        <translation>Sharpen</translation>
    </message>
    <message>
        <source>Выбор Ц1</source>
        <translation>Choose C1</translation>
    </message>
    <message>
        <source>Цвет 1</source>
        <translation>Colour 1</translation>
    </message>
    <message>
        <source>Выбор Ц2</source>
        <translation>Choose C2</translation>
    </message>
    <message>
        <source>Цвет 2</source>
        <translation>Colour 2</translation>
    </message>
    <message>
        <source>Заменить</source>
        <translation>Replace</translation>
    </message>
    <message>
        <source>Отчистка</source>
        <translation>Clean up</translation>
    </message>
    <message>
        <source>Режим редактирования</source>
        <translation>Editing mode</translation>
    </message>
    <message>
        <source>Цвет</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>Выбор</source>
        <translation>Choose</translation>
    </message>
    <message>
        <source>Размер кисти</source>
        <translation>Brush size</translation>
    </message>
    <message>
        <source>Пипетка</source>
        <translation>Eyedropper</translation>
    </message>
    <message>
        <source>Прервать</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Сплошной мазок</source>
        <translation>Joined stroke</translation>
    </message>
    <message>
        <source>Кисть по центру под курсором, мазок без разрывов при быстром движении мыши</source>
        <translation>The brush centred under the cursor, a stroke without gaps however fast the mouse moves</translation>
    </message>
    <message>
        <source>Вписать</source>
        <translation>Fit</translation>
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
    <message>
        <source>как кнопки</source>
        <translation>as buttons</translation>
    </message>
    <message>
        <source>%1 мм</source>
        <translation>%1 mm</translation>
    </message>
    <message>
        <source>Шаг клавиш: на сколько сдвигает ось одно нажатие Ctrl со стрелкой, PgUp или PgDn; &quot;как кнопки&quot; - клавиша нажимает и держит, как кнопка</source>
        <translation>Key step: how far one press of Ctrl with an arrow, PgUp or PgDn moves the axis; &quot;as buttons&quot;: the key presses and holds as a button does</translation>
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
        <translation>Step pulse, loops</translation>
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
    <message>
        <source>%1 мкс и больше</source>
        <translation>%1 µs and more</translation>
    </message>
    <message>
        <source>Проверить задержки</source>
        <translation>Test latency</translation>
    </message>
    <message>
        <source>Проверка задержек</source>
        <translation>Latency test</translation>
    </message>
    <message>
        <source>Приводы и поиск нуля</source>
        <translation>Drives and homing</translation>
    </message>
    <message>
        <source>Импульс шага, мкс</source>
        <translation>Step pulse, µs</translation>
    </message>
    <message>
        <source>Направление до шага, мкс</source>
        <translation>Direction before step, µs</translation>
    </message>
    <message>
        <source>Люфт X, Y, Z, мм</source>
        <translation>Backlash X, Y, Z, mm</translation>
    </message>
    <message>
        <source>X: поиск, касание мм/с, отход мм</source>
        <translation>X: seek, latch mm/s, pull-off mm</translation>
    </message>
    <message>
        <source>Y: поиск, касание мм/с, отход мм</source>
        <translation>Y: seek, latch mm/s, pull-off mm</translation>
    </message>
    <message>
        <source>Z: поиск, касание мм/с, отход мм</source>
        <translation>Z: seek, latch mm/s, pull-off mm</translation>
    </message>
    <message>
        <source>Программные пределы 0..размер после поиска нуля</source>
        <translation>Soft limits 0..size once homed</translation>
    </message>
    <message>
        <source>Приводы…</source>
        <translation>Drives…</translation>
    </message>
</context>
<context>
    <name>rzk::app::PalettePanel</name>
    <message>
        <source>Уменьшить до цветов плиток</source>
        <translation>Reduce to the tile colours</translation>
    </message>
    <message>
        <source>Назначить всё равно</source>
        <translation>Assign anyway</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Загрузить палитру из цветов</source>
        <translation>Load the palette from Colours</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Назначить порталы по цвету</source>
        <translation>Assign portals by colour</translation>
    </message>
    <message>
        <source>Каждому цвету палитры - портал того же цвета, а если такого нет, ближайшего</source>
        <translation>Every palette colour gets the portal of the same colour, or else the nearest one</translation>
    </message>
    <message>
        <source>Прервать</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Цвет изображения</source>
        <translation>Picture colour</translation>
    </message>
    <message>
        <source>Цвет палитры</source>
        <translation>Palette colour</translation>
    </message>
    <message>
        <source>Оставить порталы для новых цветов</source>
        <translation>Keep the portals for the new colours</translation>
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
    <name>rzk::app::PlacesKeeper</name>
    <message>
        <source>Недавние проекты</source>
        <translation>Recent projects</translation>
    </message>
    <message>
        <source>Недавние картинки</source>
        <translation>Recent pictures</translation>
    </message>
    <message>
        <source>Недавние…</source>
        <translation>Recent…</translation>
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
    <message>
        <source>Подсчёт плиток относится к другой картинке</source>
        <translation>The tile count is of another picture</translation>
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
    <message>
        <source>Продолжить её можно кнопкой «Продолжить с элемента …». Стол очищен, и начать новую работу с начала?</source>
        <translation>It can be gone on with by the button “Continue from element …”. Is the table cleared, and shall a new run begin from the start?</translation>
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
    <message>
        <source>В палитре изображения меньше двух цветов: мозаику из него не составить</source>
        <translation>The picture&apos;s palette has fewer than two colours: no mosaic can be made of it</translation>
    </message>
    <message>
        <source>Цвета %1 нет в палитре изображения</source>
        <translation>The picture&apos;s palette has no colour %1</translation>
    </message>
    <message>
        <source>%1 -&gt; портал %2 (%3)</source>
        <translation>%1 -&gt; portal %2 (%3)</translation>
    </message>
    <message>
        <source>%1 -&gt; портал %2 (%3, %4)</source>
        <translation>%1 -&gt; portal %2 (%3, %4)</translation>
    </message>
    <message>
        <source>Элементов матрицы: %1 x %2, матриц: %3, размер матрицы %4 x %5 мм</source>
        <translation>Matrix elements: %1 x %2, matrices: %3, matrix size %4 x %5 mm</translation>
    </message>
    <message>
        <source>Предпросмотр мозаики: %1</source>
        <translation>Mosaic preview: %1</translation>
    </message>
    <message>
        <source>Профиль: %1 (демонстрационный: --profile не указан)</source>
        <translation>Profile: %1 (the demo profile: no --profile given)</translation>
    </message>
    <message>
        <source>Позиция, мм: X %1; Y %2; Z %3</source>
        <translation>Position, mm: X %1; Y %2; Z %3</translation>
    </message>
    <message>
        <source>Симулятор, шаги от начала: X %1; Y %2; Z %3</source>
        <translation>Simulator, steps from the start: X %1; Y %2; Z %3</translation>
    </message>
    <message>
        <source>Автокалибровка по КВ: %1</source>
        <translation>Auto-calibration on limit switches: %1</translation>
    </message>
    <message>
        <source>Шагов: X %1; Y %2; Z %3</source>
        <translation>Steps: X %1; Y %2; Z %3</translation>
    </message>
    <message>
        <source>сработал</source>
        <translation>tripped</translation>
    </message>
    <message>
        <source>не сработал</source>
        <translation>not tripped</translation>
    </message>
    <message>
        <source>Концевые выключатели: X %1; Y %2; Z %3</source>
        <translation>Limit switches: X %1; Y %2; Z %3</translation>
    </message>
    <message>
        <source>rzk-cli calibrate: остановлено после %1 шагов по оси</source>
        <translation>rzk-cli calibrate: stopped at the limit of %1 steps on an axis</translation>
    </message>
    <message>
        <source>rzk-cli calibrate: не все концевые выключатели сработали</source>
        <translation>rzk-cli calibrate: not every limit switch tripped</translation>
    </message>
    <message>
        <source>0 шагов: перемещения нет</source>
        <translation>0 steps: no move</translation>
    </message>
    <message>
        <source>Цветов было %1, стало %2; записано в %3</source>
        <translation>Colours before %1, after %2; written to %3</translation>
    </message>
    <message>
        <source>Пикселей цвета %1 перекрашено в %2: %3; записано в %4</source>
        <translation>Pixels of colour %1 recoloured into %2: %3; written to %4</translation>
    </message>
    <message>
        <source>Профиль %1</source>
        <translation>Profile %1</translation>
    </message>
    <message>
        <source>Строка</source>
        <translation>Row</translation>
    </message>
    <message>
        <source>Номер</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>Цвет</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>Метка</source>
        <translation>Label</translation>
    </message>
    <message>
        <source>Проект %1</source>
        <translation>Project %1</translation>
    </message>
    <message>
        <source>Файл изображения: %1</source>
        <translation>Picture file: %1</translation>
    </message>
    <message>
        <source>Порталы: %1</source>
        <translation>Portals: %1</translation>
    </message>
    <message>
        <source>Матрицы: %1</source>
        <translation>Matrices: %1</translation>
    </message>
    <message>
        <source>%1  Матрица номер: %2  рядов %3, элементов в первом ряду %4</source>
        <translation>%1  Matrix %2: rows: %3, elements in the first row: %4</translation>
    </message>
    <message>
        <source>Матрица %1: порталы%2; элементов %3</source>
        <translation>Matrix %1: portals%2; elements: %3</translation>
    </message>
    <message>
        <source>Оценка времени: %1</source>
        <translation>Estimated time: %1</translation>
    </message>
    <message>
        <source>%1: в матрице нет ряда %2 (есть 1..%3)</source>
        <translation>%1: the matrix has no row %2 (it has 1..%3)</translation>
    </message>
    <message>
        <source>%1: в матрице нет колонки %2 (есть 1..%3)</source>
        <translation>%1: the matrix has no column %2 (it has 1..%3)</translation>
    </message>
    <message>
        <source>%1/%2 элементов; проходов %3; осталось %4</source>
        <translation>elements %1/%2; passes: %3; left: %4</translation>
    </message>
    <message>
        <source>Папка проекта закрыта для записи: журнал работы ведётся в %1</source>
        <translation>The project&apos;s folder cannot be written: the run journal is kept in %1</translation>
    </message>
    <message>
        <source>Последняя строка журнала (%1) оборвана и не учтена</source>
        <translation>The journal&apos;s last line (%1) is cut short and was left out</translation>
    </message>
    <message>
        <source>В журнале работы &quot;%1&quot; нет ни одной работы</source>
        <translation>The run journal &quot;%1&quot; holds no run</translation>
    </message>
    <message>
        <source>Незаконченной работы в журнале нет: продолжать нечего</source>
        <translation>The journal holds no unfinished run: nothing to go on with</translation>
    </message>
    <message>
        <source>Посмотрите на стол и запустите снова с --unconfirmed lay (положить снова) или --unconfirmed down (считать положенной)</source>
        <translation>Look at the table and start again with --unconfirmed lay (lay it again) or --unconfirmed down (count it as laid)</translation>
    </message>
    <message>
        <source>В проекте матриц %1, матрицы %2 нет</source>
        <translation>The project&apos;s matrix count is %1: there is no matrix %2</translation>
    </message>
    <message>
        <source>%1; элементов %2; выжигание</source>
        <translation>%1; elements: %2; burning</translation>
    </message>
    <message>
        <source>%1; элементов %2; раскладка</source>
        <translation>%1; elements: %2; laying</translation>
    </message>
    <message>
        <source>выжигание матрицы %1</source>
        <translation>burning of matrix %1</translation>
    </message>
    <message>
        <source>раскладка матрицы %1</source>
        <translation>laying of matrix %1</translation>
    </message>
    <message>
        <source>Заканчиваем элемент в работе; повторный сигнал остановит работу сразу</source>
        <translation>Finishing the element in hand; a second signal stops the run at once</translation>
    </message>
    <message>
        <source>Остановлено на элементе %1 из %2 (ряд %3, колонка %4)</source>
        <translation>Stopped at element %1 of %2 (row %3, column %4)</translation>
    </message>
    <message>
        <source>%1; продолжить: %2</source>
        <translation>%1; to go on: %2</translation>
    </message>
    <message>
        <source>Элементов выполнено: %1 из %2</source>
        <translation>Elements done: %1 of %2</translation>
    </message>
    <message>
        <source>Шагов: X %1; Y %2; Z %3; проходов %4; время работы %5</source>
        <translation>Steps: X %1; Y %2; Z %3; passes: %4; working time %5</translation>
    </message>
    <message>
        <source>Позиция, мм: X %1; Y %2; Z %3 (шаги машины %4; %5; %6)</source>
        <translation>Position, mm: X %1; Y %2; Z %3 (machine steps %4; %5; %6)</translation>
    </message>
    <message>
        <source>Отверстие %1 (ряд %2; колонка %3); портал %4 %5; X %6; Y %7</source>
        <translation>Hole %1 (row %2; column %3); portal %4 %5; X %6; Y %7</translation>
    </message>
    <message>
        <source>Плитка %1 (ряд %2; колонка %3); портал %4 %5; X %6; Y %7</source>
        <translation>Tile %1 (row %2; column %3); portal %4 %5; X %6; Y %7</translation>
    </message>
    <message>
        <source>Плитка %1 (ряд %2; колонка %3); портал %4 %5; X %6; Y %7; машина положила на X %8; Y %9; Z %10</source>
        <translation>Tile %1 (row %2; column %3); portal %4 %5; X %6; Y %7; the machine put it down at X %8; Y %9; Z %10</translation>
    </message>
    <message>
        <source>Плитка %1 (ряд %2; колонка %3); портал %4 %5; X %6; Y %7; машина положила на X %8; Y %9; Z %10 (захват был пуст)</source>
        <translation>Tile %1 (row %2; column %3); portal %4 %5; X %6; Y %7; the machine put it down at X %8; Y %9; Z %10 (the gripper was empty)</translation>
    </message>
    <message>
        <source>Время на станке по имитации: %1</source>
        <translation>Time on the machine by the simulation: %1</translation>
    </message>
    <message>
        <source>Картинка: %1 (%2 x %3)</source>
        <translation>Picture: %1 (%2 x %3)</translation>
    </message>
    <message>
        <source>Журнала работы &quot;%1&quot; нет: откладывать нечего</source>
        <translation>There is no run journal &quot;%1&quot;: nothing to set aside</translation>
    </message>
    <message>
        <source>Журнал работы отложен: %1</source>
        <translation>The run journal was set aside: %1</translation>
    </message>
    <message>
        <source>Работа прервана: %1</source>
        <translation>The job was stopped: %1</translation>
    </message>
    <message>
        <source>Работа остановлена концевым выключателем</source>
        <translation>The job was stopped by a limit switch</translation>
    </message>
    <message>
        <source>rzk-cli jog: перемещение не сделано до конца: концевой выключатель</source>
        <translation>rzk-cli jog: the move was not made in full: limit switch</translation>
    </message>
    <message>
        <source>Портала номер %1 нет в таблице порталов профиля (порталов в ней %2)</source>
        <translation>The profile&apos;s portal table has no portal number %1 (portals in it: %2)</translation>
    </message>
    <message>
        <source>--only: портала %1 в матрице нет, его элементов работа не коснётся</source>
        <translation>--only: the matrix has no portal %1; the run will touch none of its elements</translation>
    </message>
    <message>
        <source>Папка проекта закрыта для записи: журнал работы не ведётся, и прерванную работу нельзя будет продолжить (--journal ведёт его в %1)</source>
        <translation>The project folder is not writable: no run journal is kept, and a run cut short cannot be gone on with (--journal keeps it in %1)</translation>
    </message>
    <message>
        <source>Остановлено сразу на элементе %1 (ряд %2, колонка %3) с плиткой в захвате: положена ли она, неизвестно</source>
        <translation>Stopped at once at element %1 (row %2, column %3) with a tile in the gripper: whether it is down is unknown</translation>
    </message>
    <message>
        <source>Остановлено сразу на элементе %1 (ряд %2, колонка %3)</source>
        <translation>Stopped at once at element %1 (row %2, column %3)</translation>
    </message>
    <message>
        <source>Продолжить её: %1; начать заново, если стол очищен: добавьте --new-run</source>
        <translation>To go on with it: %1; to begin anew once the table is cleared: add --new-run</translation>
    </message>
    <message>
        <source>Расстояния в палитре: запись i, запись j, расстояние</source>
        <translation>Palette distances: entry i, entry j, distance</translation>
    </message>
    <message>
        <source>(не задан)</source>
        <translation>(not set)</translation>
    </message>
    <message>
        <source>(нет ключа)</source>
        <translation>(no such key)</translation>
    </message>
    <message>
        <source>Запас</source>
        <translation>Stock</translation>
    </message>
    <message>
        <source>Проверка задержек: импульс %1 мкс, %2 с%3</source>
        <translation>Latency test: pulse %1 µs, %2 s%3</translation>
    </message>
    <message>
        <source>, реальное время</source>
        <translation>, real time</translation>
    </message>
    <message>
        <source>Ноль найден: %1</source>
        <translation>Zero found: %1</translation>
    </message>
    <message>
        <source>rzk-cli jog: перемещение прервано ошибкой (она выше)</source>
        <translation>rzk-cli jog: the move was cut short by an error (said above)</translation>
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
    <message>
        <source>Выполнено %1 из %2, остановлено</source>
        <translation>Done %1 of %2, stopped</translation>
    </message>
    <message>
        <source>Выполнено %1 из %2, готово</source>
        <translation>Done %1 of %2, finished</translation>
    </message>
    <message>
        <source>Выполнено %1 из %2, пауза, осталось %3</source>
        <translation>Done %1 of %2, paused, %3 left</translation>
    </message>
    <message>
        <source>Выполнено %1 из %2, осталось %3</source>
        <translation>Done %1 of %2, %3 left</translation>
    </message>
    <message>
        <source>Под строкой %1 палитры нет цвета: склеивать не с чем</source>
        <translation>There is no colour below palette row %1: nothing to merge with</translation>
    </message>
    <message>
        <source>ряд %1, колонка %2</source>
        <translation>row %1, column %2</translation>
    </message>
    <message>
        <source>Элемент %1 (%2), портал %3: плитка взята, но не подтверждено, что она положена</source>
        <translation>Element %1 (%2), portal %3: the tile was taken, but it is not confirmed that it was laid</translation>
    </message>
    <message>
        <source>Элемент %1 (%2), портал %3: плитка, возможно, взята, но не подтверждено, что она положена</source>
        <translation>Element %1 (%2), portal %3: the tile may have been taken, but it is not confirmed that it was laid</translation>
    </message>
    <message>
        <source>Матрица номер: %1</source>
        <translation>Matrix number: %1</translation>
    </message>
    <message>
        <source>строка %1, позиция %2</source>
        <translation>line %1, position %2</translation>
    </message>
    <message>
        <source>Продолжить с элемента %1 (ряд %2, колонка %3)</source>
        <translation>Continue from element %1 (row %2, column %3)</translation>
    </message>
    <message>
        <source>Демонстрация RZK: матрица номер 1 проекта %1 на имитаторе станка</source>
        <translation>RZK demonstration: matrix number 1 of the project %1 on the simulated machine</translation>
    </message>
    <message>
        <source>Картинка %1 x %2; цветов %3; сведена к %4 цветам плиток; матриц в проекте %5</source>
        <translation>Picture %1 x %2; colours: %3; reduced to tile colours: %4; matrices in the project: %5</translation>
    </message>
    <message>
        <source>Матрица: %1 рядов по %2 элементов; уложено плиток %3 из %4</source>
        <translation>Matrix: rows: %1, elements per row: %2; tiles laid: %3 of %4</translation>
    </message>
    <message>
        <source>Плиток по порталам:</source>
        <translation>Tiles by portal:</translation>
    </message>
    <message>
        <source>  портал %1 %2: %3</source>
        <translation>  portal %1 %2: %3</translation>
    </message>
    <message>
        <source>  портал %1 %2 %3: %4</source>
        <translation>  portal %1 %2 %3: %4</translation>
    </message>
    <message>
        <source>Шагов: X %1; Y %2; Z %3</source>
        <translation>Steps: X %1; Y %2; Z %3</translation>
    </message>
    <message>
        <source>Проходов рабочего цикла %1; шагов Z подъёма к высоте перемещения %2; ожиданий импульса %3</source>
        <translation>Work cycle passes %1; Z steps of the climbs to the travel height %2; pulse waits %3</translation>
    </message>
    <message>
        <source>Время на станке по плану проходов (PulseUs, разгон): %1 (%2 с)</source>
        <translation>Time on the machine by the pass plan (PulseUs, acceleration): %1 (%2 s)</translation>
    </message>
    <message>
        <source>Время на станке при TimeSleep %1 профиля: %2 (%3 с = %4 ожиданий x %5 итераций / %6 итераций в мкс, измерено на этом процессоре)</source>
        <translation>Time on the machine at the profile&apos;s step pulse (SleepTime) %1: %2 (%3 s = %4 waits x %5 iterations / %6 iterations per µs, measured on this processor)</translation>
    </message>
    <message>
        <source>Имитация шла с TimeSleep %1 (без ожидания импульса) и заняла %2 с</source>
        <translation>The simulation ran at step pulse (SleepTime) %1 (no pulse wait) and took %2 s</translation>
    </message>
    <message>
        <source>Выложенная матрица совпадает с первой матрицей сведённой картинки плитка в плитку</source>
        <translation>The laid matrix matches the first matrix of the reduced picture tile for tile</translation>
    </message>
    <message>
        <source>Выложенная матрица НЕ совпадает с первой матрицей сведённой картинки: элементов не так %1; без плитки %2; пустых укладок %3; плиток не с портала %4; мимо места %5; вторых на месте %6</source>
        <translation>The laid matrix does NOT match the first matrix of the reduced picture: elements wrong: %1; without a tile: %2; empty put-downs: %3; tiles not from a portal: %4; off their place: %5; second on a place: %6</translation>
    </message>
    <message>
        <source>Потеряно шагов: X %1, Y %2, Z %3; плиток не на месте: %4 из %5</source>
        <translation>Steps lost: X %1, Y %2, Z %3; tiles off their place: %4 of %5</translation>
    </message>
    <message>
        <source>Системная ошибка %1</source>
        <translation>System error %1</translation>
    </message>
    <message>
        <source>Начало координат &apos;%1&apos; не известно; показано спереди слева</source>
        <translation>Origin &apos;%1&apos; is unknown; shown as front left</translation>
    </message>
    <message>
        <source>Пустую картинку нельзя записать в PNG</source>
        <translation>An empty picture cannot be written as PNG</translation>
    </message>
    <message>
        <source>Не удалось сжать картинку для PNG</source>
        <translation>Could not compress the picture for PNG</translation>
    </message>
    <message>
        <source>Плиток не хватает: картинке нужно %1, а во всех порталах вместе %2</source>
        <translation>Not enough tiles: the picture needs %1, and all portals together hold %2</translation>
    </message>
    <message>
        <source>Имя &quot;%1&quot; нельзя записать в кодировке windows-1251</source>
        <translation>The name &quot;%1&quot; cannot be written in the windows-1251 encoding</translation>
    </message>
    <message>
        <source>нет поля %1</source>
        <translation>no field %1</translation>
    </message>
    <message>
        <source> и ещё %1</source>
        <translation> and %1 more</translation>
    </message>
    <message>
        <source>Журнал работы повреждён: строка %1 не читается и не учтена</source>
        <translation>The run journal is damaged: line %1 cannot be read and was skipped</translation>
    </message>
    <message>
        <source>Журнал работы повреждён: строки %1 не читаются и не учтены</source>
        <translation>The run journal is damaged: lines %1 cannot be read and were skipped</translation>
    </message>
    <message>
        <source>Не удалось отложить журнал &quot;%1&quot;: %2</source>
        <translation>Could not set the journal aside &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>%1: остановлено сигналом %2</source>
        <translation>%1: stopped by signal %2</translation>
    </message>
    <message>
        <source>%1: остановлено сигналом %2 (%3)</source>
        <translation>%1: stopped by signal %2 (%3)</translation>
    </message>
    <message>
        <source>прервана запись папки %1: временная папка удалена, папка осталась прежней</source>
        <translation>writing of the folder %1 broken off: the temporary folder was removed, the folder is as it was</translation>
    </message>
    <message>
        <source>прервана запись %1: временный файл удалён, файл остался прежним</source>
        <translation>writing of %1 broken off: the temporary file was removed, the file is as it was</translation>
    </message>
    <message>
        <source>записанных файлов нет</source>
        <translation>no file was written</translation>
    </message>
    <message>
        <source>записаны целиком: %1</source>
        <translation>written whole: %1</translation>
    </message>
    <message>
        <source>Внимание: %1: плитки %2 из %3 элементов выходят за пределы хода станка, первый из них - ряд %4, элемент %5 (%6). Работа, которая доходит до них, будет отклонена</source>
        <translation>Warning: %1: the tiles of %2 of %3 elements lie beyond the machine&apos;s travel, the first of them row %4, element %5 (%6). A run that reaches them will be refused</translation>
    </message>
    <message>
        <source>&apos;%1&apos; не является правильным целым числом</source>
        <translation>&apos;%1&apos; is not a valid integer value</translation>
    </message>
    <message>
        <source>&apos;%1&apos; не является правильным числом с плавающей точкой</source>
        <translation>&apos;%1&apos; is not a valid floating point value</translation>
    </message>
    <message>
        <source>Файл JPEG &quot;%1&quot; оборван: недостающая часть рисунка серая</source>
        <translation>JPEG file &quot;%1&quot; is cut short: the missing part of the picture is grey</translation>
    </message>
    <message>
        <source>Файл JPEG &quot;%1&quot; повреждён (%2, мест: %3): рисунок прочитан, как его смог прочесть декодер</source>
        <translation>JPEG file &quot;%1&quot; is damaged (%2; %3 places): the picture is as far as the decoder could read it</translation>
    </message>
    <message>
        <source>Профиль станка не тот, с которым работа начата: места порталов, шаги и высоты могут отличаться от прежних; проверьте профиль, прежде чем продолжать</source>
        <translation>The machine profile is not the one the run was started with: portal places, steps and heights may differ from before; check the profile before going on</translation>
    </message>
    <message>
        <source>Матрицы проекта не складываются в картинку: предпросмотр мозаики невозможен</source>
        <translation>The project&apos;s matrices do not make up the picture: no mosaic preview is possible</translation>
    </message>
    <message>
        <source>%1 с, промежутков %2: медиана %3 мкс; p99 %4 мкс; p99,9 %5 мкс; максимум %6 мкс; steal %7 %</source>
        <translation>%1 s, %2 gaps: median %3 µs; p99 %4 µs; p99.9 %5 µs; maximum %6 µs; steal %7 %</translation>
    </message>
    <message>
        <source> (ядро %1: %2 %)</source>
        <translation> (core %1: %2 %)</translation>
    </message>
    <message>
        <source>Пользователь &apos;%1&apos; не найден: программа не будет работать от root</source>
        <translation>User &apos;%1&apos; not found: the program will not work as root</translation>
    </message>
    <message>
        <source>%1 не является номером: программа не будет работать от root</source>
        <translation>%1 is no number: the program will not work as root</translation>
    </message>
    <message>
        <source>Не удалось сменить группы на группы пользователя %1: %2</source>
        <translation>Could not take the groups of the user %1: %2</translation>
    </message>
    <message>
        <source>Не удалось сменить группу на группу пользователя %1: %2</source>
        <translation>Could not take the group of the user %1: %2</translation>
    </message>
    <message>
        <source>Не удалось сменить пользователя root на %1: %2</source>
        <translation>Could not change the user from root to %1: %2</translation>
    </message>
    <message>
        <source>Права root после смены пользователя на %1 не сброшены: программа не будет работать</source>
        <translation>Root&apos;s rights were not dropped after changing the user to %1: the program will not work</translation>
    </message>
    <message>
        <source>держит плитку портала %1</source>
        <translation>holds a tile of portal %1</translation>
    </message>
</context>
</TS>
