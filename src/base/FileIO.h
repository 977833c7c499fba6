#pragma once
// Whole-file reads and safe writes. A write goes to a temporary file beside the target, is flushed to the
// disk and then renamed over the target, so a failed write never leaves a half-written file and the old
// file stays as it was.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace rzk {

// What a file is read as. Each kind has one size cap, far above any real file of that kind: a larger file is
// damaged or foreign, and reading it would only exhaust memory.
enum class FileKind {
  kProfile,  // machine profile, 16 MB
  kProject,  // project file, 256 MB
  kBitmap,   // BMP picture, 1 GB
  kJpeg,     // JPEG picture, 1 GB
  kOther,    // anything else (files a test or a tool reads back), 1 GB
};
std::uint64_t MaxFileBytes(FileKind kind);

// Reads a regular file whole. Throws Error naming the file when it cannot be opened ("Не удаётся открыть
// файл "<path>". <reason>"), when it is no regular file (a folder, a device such as /dev/zero, a FIFO: such a file
// has no end to read to), or when it is larger than the cap of its kind, also when it grows past the cap while
// it is read. Never blocks on a FIFO.
std::string ReadWholeFile(const std::string& path, FileKind kind = FileKind::kOther);
// A regular file read piece by piece, for readers that never hold it whole; the same checks and messages as
// ReadWholeFile (the cap of `kind` included) when it is opened and as it is read.
class FilePieces {
 public:
  FilePieces(const std::string& path, FileKind kind);
  ~FilePieces();
  FilePieces(const FilePieces&) = delete;
  FilePieces& operator=(const FilePieces&) = delete;
  // Reads up to `count` bytes into `out`; the number read, 0 at the end of the file.
  std::size_t Read(char* out, std::size_t count);
  // The size of the file when it was opened.
  std::uint64_t Size() const;

 private:
  class File;
  std::unique_ptr<File> file_;
  std::uint64_t cap_;
  std::uint64_t read_ = 0;
  std::string path_;
  FileKind kind_;
};
// The first `count` bytes of a regular file, fewer when it is shorter; throws as ReadWholeFile does.
std::string ReadFileStart(const std::string& path, std::size_t count);
// The temporary file is ".NAME.rzk-tmp-PID" in the target's folder; one left by a writer that was killed is
// removed by the next write to the same target. A symbolic link is followed: the file it names is replaced
// and the link stays. An existing file keeps its permissions, and one without write permission is refused.
// Throws Error naming the path (or the folder, when no temporary file can be made there) and the system's
// reason; the target is then untouched.
void WriteFileAtomically(const std::string& path, std::string_view bytes);
// The same for a file made of `pieces` one after another, so that a large file need not be copied together
// first.
void WriteFileAtomically(const std::string& path, std::span<const std::string_view> pieces);
// The same for a file whose pieces `produce` hands to the writer it is given as it makes them, so that a large
// file is never whole in memory. When `produce` throws, the temporary file is removed and the target untouched.
using PieceWriter = std::function<void(std::span<const std::string_view>)>;
void WriteFileAtomically(const std::string& path, const std::function<void(const PieceWriter&)>& produce);
bool FileExists(const std::string& path);
// Throws as WriteFileAtomically would before it writes a byte: the target is a folder, no regular file or
// write-protected, or its folder takes no new file (tried with a temporary file, which is removed again).
void CheckFileCanBeWritten(const std::string& path);

}  // namespace rzk
