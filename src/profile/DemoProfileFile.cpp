/*
 * Turns the lookup of the demonstration's profile in the data folders into a path string, or into
 * an Error that lists the places searched and names the --profile option.
 */
#include "profile/DemoProfileFile.h"

#include <filesystem>
#include <optional>

#include "base/DataLocation.h"
#include "base/Error.h"
#include "base/Messages.h"

namespace rzk {

std::string FindDemoProfile() {
  if (const std::optional<std::filesystem::path> found = FindDataFile(kDemoProfileData)) return found->string();
  throw Error(
      Tr("Профиль демонстрации %1 не найден ни в share/rzk рядом с программой, ни в data текущей папки, "
         "ни в data выше программы: укажите его с --profile FILE.ini",
         {kDemoProfileData}));
}

}  // namespace rzk
