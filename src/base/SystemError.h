#pragma once
// The operating system's error codes in the words of the program's own messages, in the language in use, with
// the code's name kept in brackets so that a report can still be searched for ("Нет места на устройстве
// [ENOSPC]", "No space left on device [ENOSPC]").
#include <string>

namespace rzk {

// The text for errno value `code`. A code outside the table gives "Системная ошибка N".
std::string SystemErrorText(int code);

}  // namespace rzk
