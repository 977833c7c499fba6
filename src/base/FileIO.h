#pragma once
// Whole-file reads and safe writes. A write goes to a temporary file beside the target, is flushed to the
// disk and then renamed over the target, so a failed write never leaves a half-written file and the old
// file stays as it was.
#include <string>
#include <string_view>

namespace rzk {

// Throws Error "Cannot open file "<path>". <reason>" when the file cannot be read.
std::string ReadWholeFile(const std::string& path);
// Throws Error naming the path and the reason; the target is then untouched.
void WriteFileAtomically(const std::string& path, std::string_view bytes);
bool FileExists(const std::string& path);

}  // namespace rzk
