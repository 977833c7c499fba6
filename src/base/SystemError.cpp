/*
 * Turns an errno value into a message by looking it up in a constant table. A code found there
 * gives its translated text followed by the symbolic name in brackets; another code gives a
 * numbered message. Both ways translate at the time of the call, so the table itself holds only
 * Russian source texts.
 */
#include "base/SystemError.h"

#include <cerrno>

#include "base/Messages.h"

namespace rzk {
namespace {

struct SystemErrorName {
  int code;
  const char* name;
  // Also the key of the translation: a change here needs the same change in the translation file,
  // or the Russian is shown.
  const char* text;
};

// The codes a file, a folder, a pipe or a port can give; the rest are named by number.
constexpr SystemErrorName kSystemErrors[] = {
    {EPERM, "EPERM", TrMark("Операция не позволена")},
    {ENOENT, "ENOENT", TrMark("Нет такого файла или папки")},
    {EINTR, "EINTR", TrMark("Вызов прерван сигналом")},
    {EIO, "EIO", TrMark("Ошибка ввода-вывода")},
    {ENXIO, "ENXIO", TrMark("Нет такого устройства или адреса")},
    {EBADF, "EBADF", TrMark("Неверный дескриптор файла")},
    {EAGAIN, "EAGAIN", TrMark("Ресурс временно недоступен")},
    {ENOMEM, "ENOMEM", TrMark("Недостаточно памяти")},
    {EACCES, "EACCES", TrMark("Отказано в доступе")},
    {EFAULT, "EFAULT", TrMark("Неверный адрес")},
    {EBUSY, "EBUSY", TrMark("Устройство или ресурс занято")},
    {EEXIST, "EEXIST", TrMark("Файл уже существует")},
    {EXDEV, "EXDEV", TrMark("Ссылка между разными файловыми системами")},
    {ENODEV, "ENODEV", TrMark("Нет такого устройства")},
    {ENOTDIR, "ENOTDIR", TrMark("Это не папка")},
    {EISDIR, "EISDIR", TrMark("Это папка")},
    {EINVAL, "EINVAL", TrMark("Недопустимый аргумент")},
    {ENFILE, "ENFILE", TrMark("Слишком много открытых файлов в системе")},
    {EMFILE, "EMFILE", TrMark("Слишком много открытых файлов")},
    {ENOTTY, "ENOTTY", TrMark("Неподходящий вызов управления вводом-выводом")},
    {ETXTBSY, "ETXTBSY", TrMark("Текстовый файл занят")},
    {EFBIG, "EFBIG", TrMark("Файл слишком велик")},
    {ENOSPC, "ENOSPC", TrMark("Нет места на устройстве")},
    {ESPIPE, "ESPIPE", TrMark("Недопустимое позиционирование")},
    {EROFS, "EROFS", TrMark("Файловая система только для чтения")},
    {EMLINK, "EMLINK", TrMark("Слишком много ссылок")},
    {EPIPE, "EPIPE", TrMark("Канал разорван")},
    {ENAMETOOLONG, "ENAMETOOLONG", TrMark("Слишком длинное имя файла")},
    {ENOTEMPTY, "ENOTEMPTY", TrMark("Папка не пуста")},
    {ELOOP, "ELOOP", TrMark("Слишком много уровней символических ссылок")},
    {EDQUOT, "EDQUOT", TrMark("Превышена дисковая квота")},
    {ETIMEDOUT, "ETIMEDOUT", TrMark("Время ожидания истекло")},
    {ESTALE, "ESTALE", TrMark("Устаревший дескриптор файла")},
    {EOVERFLOW, "EOVERFLOW", TrMark("Значение слишком велико для типа данных")},
    {ENOTSUP, "ENOTSUP", TrMark("Операция не поддерживается")},
};

}  // namespace

std::string SystemErrorText(int code) {
  // The first match wins, and where a platform gives two names one number, the name in the table
  // is shown: on Linux EOPNOTSUPP comes out as [ENOTSUP].
  for (const SystemErrorName& entry : kSystemErrors)
    if (entry.code == code) return Translated(entry.text) + " [" + entry.name + "]";
  // The number is an argument and no part of the key, so one translation serves every code outside
  // the table; 0, which no entry has, gives "Системная ошибка 0" in Russian.
  return Tr("Системная ошибка %1", {std::to_string(code)});
}

}  // namespace rzk
