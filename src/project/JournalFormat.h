#pragma once
// The run journal's format: what a record is, how a line is sealed, and the few values every record is built of.
// The reader (project/JournalReader.h) and the writer (project/JournalWriter.h) each do one side of it.
//
// The file is text, one record per line, each line closed by a CRC-32 of its own bytes (lines shortened):
// clang-format off
//   RZKJ1 run size=10240 hash=8f3a...e1 matrix=1 kind=lay portals=all from=- to=- elements=400 row=20 profile=5c...
//             time=... *1a2b3c4d
//   RZKJ1 element matrix=1 index=17 portal=3 taken=? down=0 time=... *...
//   RZKJ1 element matrix=1 index=17 portal=3 taken=1 down=0 time=... *...
//   RZKJ1 element matrix=1 index=17 portal=3 taken=1 down=1 time=... *...
//   RZKJ1 resume from=18 time=... *...
//   RZKJ1 stop at=18 reason=signal time=... *...
//   RZKJ1 end time=... *...
// clang-format on
// A `run` line opens a run and binds it to the project file by its size and a 64-bit FNV-1a hash of its
// bytes, and names the machine profile it was started with (`profile`, which older journals lack); the records after
// it, up to the next `run`, belong to that run, and the latest record of an element says where it stands: on its way
// (taken=?, the head set off to take it), taken (the gripper closed at its portal), down (released at its place), put
// back or never taken (taken=0), or unknown (down=?, the program was stopped at once with the tile in hand). A run is
// finished by its `end` line; one without it is unfinished and may be resumed.
//
// Thread-safety: every function here is pure, but BindingOfFile, which reads the file it names.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rzk {

enum class RunKind { Laying, Burning };

// The project file a run belongs to.
struct ProjectBinding {
  std::uint64_t size = 0;
  std::uint64_t hash = 0;
  bool operator==(const ProjectBinding&) const = default;
};
ProjectBinding BindingOfBytes(std::string_view bytes);
// The text by which a run's journal names its machine profile: 16 hex digits of the same hash of
// `profile_text` (profile/MachineProfile.h ComparableProfileText).
std::string ProfileFingerprint(std::string_view profile_text);
// Throws Error when the file cannot be read.
ProjectBinding BindingOfFile(const std::string& path);

// A row and a column of a matrix, both counted from 1.
struct MatrixPlace {
  int row = 0;
  int column = 0;
  bool operator==(const MatrixPlace&) const = default;
};

// How a run was started: what a resume sets again.
struct RunSettings {
  int matrix = 0;  // from 1, the MatrixList item + 1
  RunKind kind = RunKind::Laying;
  bool only_selected = false;       // WorkOnlySelected
  std::vector<int> portals;         // XMLSP at the start, when only_selected
  std::optional<MatrixPlace> from;  // workFromPos: the start and stop positions
  std::optional<MatrixPlace> to;
  int first = 0;       // ElementIndex when the run began: where it goes on while nothing is down
  int elements = 0;    // work elements of the matrix
  int row_length = 0;  // KXS
  // The machine profile the run was started with (ProfileFingerprint), "" when unknown: journals written
  // before it was recorded, or a run control that was not told.
  std::string profile;
  bool operator==(const RunSettings&) const = default;
};

// Element index of a place with rows of `row_length`: (row - 1) * row_length + column - 1, held to the range
// of int (a place far beyond any matrix gives INT_MAX, one before it INT_MIN).
int ElementAt(const MatrixPlace& place, int row_length);
// The place of element `index`: row index / row_length + 1, column index % row_length + 1.
MatrixPlace PlaceOf(int index, int row_length);

// Fetching: the head set off to take its tile, which may be in hand by now; Taken: the gripper closed at the
// portal; PutBack: back in its portal, or never taken.
enum class ElementStand { Fetching, Taken, Down, PutBack, Unknown };

// `record` closed by its checksum and an end of line, as the journal stores it.
std::string SealedJournalLine(std::string_view record);

// The pieces of the format that only the journal's own reader and writer use.
namespace journal_format {

inline constexpr std::string_view kMagic = "RZKJ";     // every version of the journal opens its lines with it
inline constexpr std::string_view kVersion = "RZKJ1";  // the version this program reads and writes

std::uint32_t Crc32(std::string_view bytes);
std::uint64_t Fnv1a(std::string_view bytes);
// `value` in `digits` lower-case hex digits (at most 16).
std::string Hex(std::uint64_t value, int digits);
// Lower-case hex of 1 to 16 digits; false for anything else.
bool ParseHex(std::string_view text, std::uint64_t& value);
// The record of `line` (without its '\n') when its checksum holds.
std::optional<std::string_view> Unsealed(std::string_view line);
// UTC now, to the millisecond: 2026-12-24T12:34:56.789Z.
std::string TimeNow();

}  // namespace journal_format

}  // namespace rzk
