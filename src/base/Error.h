#pragma once
// Errors that reach the operator. The message is the text he reads in the error box or in the event log, so it is
// written for him, not for a developer.
#include <stdexcept>
#include <string>

namespace rzk {

// Any failure of an operation that the window shows in a message box and a worker writes to the event log.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A text that does not convert to a number; the message is the toolkit's own wording
// ("'abc' не является правильным целым числом").
class ConvertError : public Error {
 public:
  using Error::Error;
};

}  // namespace rzk
