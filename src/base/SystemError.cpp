#include "base/SystemError.h"

#include <cerrno>

namespace rzk {
namespace {

struct SystemErrorName {
  int code;
  const char* name;
  const char* text;
};

// The codes a file, a folder, a pipe or a port can give; the rest are named by number.
constexpr SystemErrorName kSystemErrors[] = {
    {EPERM, "EPERM", "Операция не позволена"},
    {ENOENT, "ENOENT", "Нет такого файла или папки"},
    {EINTR, "EINTR", "Вызов прерван сигналом"},
    {EIO, "EIO", "Ошибка ввода-вывода"},
    {ENXIO, "ENXIO", "Нет такого устройства или адреса"},
    {EBADF, "EBADF", "Неверный дескриптор файла"},
    {EAGAIN, "EAGAIN", "Ресурс временно недоступен"},
    {ENOMEM, "ENOMEM", "Недостаточно памяти"},
    {EACCES, "EACCES", "Отказано в доступе"},
    {EFAULT, "EFAULT", "Неверный адрес"},
    {EBUSY, "EBUSY", "Устройство или ресурс занято"},
    {EEXIST, "EEXIST", "Файл уже существует"},
    {EXDEV, "EXDEV", "Ссылка между разными файловыми системами"},
    {ENODEV, "ENODEV", "Нет такого устройства"},
    {ENOTDIR, "ENOTDIR", "Это не папка"},
    {EISDIR, "EISDIR", "Это папка"},
    {EINVAL, "EINVAL", "Недопустимый аргумент"},
    {ENFILE, "ENFILE", "Слишком много открытых файлов в системе"},
    {EMFILE, "EMFILE", "Слишком много открытых файлов"},
    {ENOTTY, "ENOTTY", "Неподходящий вызов управления вводом-выводом"},
    {ETXTBSY, "ETXTBSY", "Текстовый файл занят"},
    {EFBIG, "EFBIG", "Файл слишком велик"},
    {ENOSPC, "ENOSPC", "Нет места на устройстве"},
    {ESPIPE, "ESPIPE", "Недопустимое позиционирование"},
    {EROFS, "EROFS", "Файловая система только для чтения"},
    {EMLINK, "EMLINK", "Слишком много ссылок"},
    {EPIPE, "EPIPE", "Канал разорван"},
    {ENAMETOOLONG, "ENAMETOOLONG", "Слишком длинное имя файла"},
    {ENOTEMPTY, "ENOTEMPTY", "Папка не пуста"},
    {ELOOP, "ELOOP", "Слишком много уровней символических ссылок"},
    {EDQUOT, "EDQUOT", "Превышена дисковая квота"},
    {ETIMEDOUT, "ETIMEDOUT", "Время ожидания истекло"},
    {ESTALE, "ESTALE", "Устаревший дескриптор файла"},
    {EOVERFLOW, "EOVERFLOW", "Значение слишком велико для типа данных"},
    {ENOTSUP, "ENOTSUP", "Операция не поддерживается"},
};

}  // namespace

std::string SystemErrorText(int code) {
  for (const SystemErrorName& entry : kSystemErrors)
    if (entry.code == code) return std::string(entry.text) + " [" + entry.name + "]";
  return "Системная ошибка " + std::to_string(code);
}

}  // namespace rzk
