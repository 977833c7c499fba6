#pragma once
// What every fuzz target shares: a check that stops the run on a broken promise, so that libFuzzer keeps the
// input that broke it, and the view of an input as bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "base/Error.h"

namespace rzk::fuzz {

// Aborts with `what` when `condition` is false. Unlike assert it stays in every build.
inline void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

inline std::string_view Bytes(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// What `read` returns, or nullopt when it refuses its input with Error, as a reader may.
template <class Read>
auto UnlessRefused(Read read) -> std::optional<decltype(read())> {
  try {
    return read();
  } catch (const Error&) {
    return std::nullopt;
  }
}

}  // namespace rzk::fuzz
