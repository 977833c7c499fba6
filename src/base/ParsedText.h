#pragma once
// A setting's text converted once per change rather than at every use: a stepping pass reads the same few
// texts millions of times a run, and converting decimal text costs more than the rest of the pass. The text
// is still read at every use, so a change takes effect at the next one, as before; a text that does not
// convert is converted (and refused) again at every use, and nothing is kept of it.
//
// Not thread-safe: its owner locks, or uses it from one thread at a time.
#include <string>
#include <utility>

#include "base/NumberText.h"

namespace rzk {

template <class T>
class ParsedText {
 public:
  // The value of `text` as `parse` gives it; `parse` runs only when the text or the decimal separator changed
  // since the last call. Whatever `parse` throws propagates.
  template <class Parse>
  const T& Of(const std::string& text, Parse&& parse) {
    const char separator = DecimalSeparator();
    if (!known_ || separator != separator_ || text != text_) {
      known_ = false;
      value_ = std::forward<Parse>(parse)(text);
      text_ = text;
      separator_ = separator;
      known_ = true;
    }
    return value_;
  }

 private:
  bool known_ = false;
  char separator_ = 0;
  std::string text_;
  T value_{};
};

}  // namespace rzk
