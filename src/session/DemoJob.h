#pragma once
// The demonstration job: the whole way from a picture to tiles on the table, on the simulated machine, in the
// order an operator goes through the tabs.
//
//   1. Settings tab: the machine profile is loaded ("Загрузить профиль").
//   2. Colours tab: the demo picture is reduced to the colours of the profile's tiles and its palette taken.
//   3. Palette preparation: every palette colour is given the portal of its own tile colour.
//   4. Digitisation: the three buttons of the layout, then "Генерация проекта" into DIR/demo.rzk.
//   5. Project tab: the project is opened and its first matrix chosen.
//   6. Run control: "Старт" lays the matrix, with a short pulse so that the demonstration takes seconds.
//   7. The simulator's put-downs are read back into a picture and compared with the reduced picture's first
//      matrix, and the summary is written.
//
// Steps 1 to 5 are PrepareDemoProject, which leaves the window ready for one press of "Старт"; step 6 and
// the reading back are PlayDemoMatrix; RunDemoJob does all of it and writes the laid picture and the summary.
//
// Simulated time. On the real machine every pass of the work thread, and every Z step of the climb to the
// travel height, waits TimeSleep + 1 iterations of the busy-wait loop. The demonstration counts those waits
// and converts them with the measured rate of the loop on this processor:
//   time = (passes + climb steps) (TimeSleep + 1) / (iterations per microsecond) microseconds.
// Every climb is a GoToFlatLevel and every descent a pass's step while the travel height lies above every
// portal and the release height, so climb steps = (Z step edges + Z travel up - Z travel down) / 2; the job
// refuses a profile or project for which that does not hold. A profile with simulated motors or the pace
// keys plays on simulated time instead (session/SimulatedPlay.h), and the summary says what the motors lost.
//
// Thread-safety: the functions belong to the thread that owns the models (the UI thread or rzk-cli's main
// thread); the run itself goes on THWork, and `progress` is called on the calling thread.
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/Color.h"
#include "base/Messages.h"
#include "form/DigitisationTab.h"
#include "form/FormModel.h"
#include "form/RunControl.h"
#include "imaging/Bitmap.h"
#include "profile/DemoProfileFile.h"
#include "project/LaidMatrix.h"
#include "project/WorkProgress.h"
#include "session/RunSession.h"
#include "session/SimulatedPlay.h"

namespace rzk {

inline constexpr const char kDemoProjectFile[] = "demo.rzk";
inline constexpr const char kDemoPictureFile[] = "picture.bmp";
inline constexpr const char kDemoReducedFile[] = "reduced.bmp";
inline constexpr const char kDemoLaidFile[] = "laid.bmp";
inline constexpr const char kDemoSummaryFile[] = "summary.txt";

struct DemoOptions {
  std::string profile_path;  // the machine profile; data/profiles/demo.ini for the demonstration
  std::string out_dir;       // made when missing
  // The folder the project and the summary name the files by: where the caller will move out_dir once the
  // demonstration has succeeded. out_dir itself when empty.
  std::string named_dir;
  // The picture to lay; MakeDemoPicture() when none.
  std::optional<Bitmap> picture;
  // The layout of the digitisation tab, mm.
  double element_mm = 10;
  double element_height_mm = 2;
  double seam_mm = 1;
  // TimeSleep of the simulated run ("-1": no wait). The summary reports time at the profile's TimeSleep.
  std::string run_time_sleep = "-1";
  // Iterations of the busy-wait loop per microsecond; 0: measured on this processor.
  double iterations_per_us = 0;
  // Set from another thread to end the run after its current pass.
  const std::atomic<bool>* cancel = nullptr;
  // Where the simulator's record of its port writes goes (sim/EdgeLog.h), with each wait of the cycles form
  // counted at the profile's TimeSleep; none when empty. Written when the job has laid its matrix.
  std::optional<std::string> edge_log;
};

struct DemoProgress {
  // One line per step of the job, as it begins.
  std::function<void(const std::string& line)> stage;
  // About ten times a second while the matrix is laid, and once at its end.
  std::function<void(const WorkProgress::Figures& figures)> running;
};

// What PrepareDemoProject made.
struct DemoProject {
  std::string project_path;
  Bitmap picture;  // as given
  Bitmap reduced;  // in tile colours only
  std::size_t picture_colours = 0;
  std::size_t reduced_colours = 0;  // the palette that was taken over
  int matrix_count = 0;
  int matrix_width = 0;   // rows of matrix 1 (along X and the picture's width)
  int matrix_height = 0;  // elements of its rows (along Y and the picture's height)
};

// One portal's share of the laid matrix.
struct DemoPortalTiles {
  int portal = 0;  // row of the portal table
  std::string label;
  TColor colour = clBlack;
  long long tiles = 0;
};

// What PlayDemoMatrix saw.
struct DemoRun {
  LaidMatrix laid;
  long long differing_pixels = 0;  // against the reduced picture's first matrix
  std::vector<DemoPortalTiles> tiles;
  long long steps_x = 0, steps_y = 0, steps_z = 0;  // step edges the simulator counted
  std::uint64_t passes = 0;
  long long climb_steps = 0;  // Z steps of GoToFlatLevel
  long long PulseWaits() const { return static_cast<long long>(passes) + climb_steps; }
  int profile_time_sleep = 0;
  std::string run_time_sleep;
  double iterations_per_us = 0;
  double simulated_seconds = 0;  // on the machine at profile_time_sleep
  // The profile's simulated motors and pace keys (session/SimulatedPlay.h); with either, simulated_seconds is
  // the simulated time of the passes.
  SimulatedPlay play;
  SimulatedOutcome outcome;
  double wall_seconds = 0;  // the simulated run as it went here
};

struct DemoResult {
  DemoProject project;
  DemoRun run;
  std::string summary;        // the text of summary.txt, in Russian whatever the language
  std::string shown_summary;  // the same in the language in use, for the terminal
  // The files written into the out folder.
  std::string picture_path, reduced_path, laid_path, summary_path;
};

// Steps 1 to 5 on `form`, whose FormCreate has run. `digitisation` must be the tab over form's settings,
// colours, palette and portals. Afterwards the profile is loaded (decimal texts that use the other separator
// than the locale's are rewritten with it), the colours tab holds the reduced picture, every palette row has
// its portal, the project is in DIR/demo.rzk (beside picture.bmp, the picture as given, and reduced.bmp, the
// picture the project was made from) and open on the project tab with matrix 1 chosen. Throws Error
// with the operator's text when a step fails; what the steps before it did stays.
DemoProject PrepareDemoProject(FormModel& form, DigitisationTab& digitisation, const DemoOptions& options,
                               const DemoProgress& progress = {});

// Step 6 and the reading back, for the project and matrix that PrepareDemoProject left on `form`. `session`
// must drive form's project tab and a run control over form's motion and portals, and no run may be active;
// the run begins and ends through it, as a job of rzk-cli run does. TimeSleep is
// options.run_time_sleep during the run and the profile's value again afterwards. Throws Error when the
// travel height is not above every portal and the release height, when the run is stopped by a limit
// switch, cancelled, or ends with an error (its text).
DemoRun PlayDemoMatrix(FormModel& form, RunSession& session, const DemoProject& project, const DemoOptions& options,
                       const DemoProgress& progress = {});

// The text of summary.txt (kFile), or the same in the language in use (kShown).
std::string DemoSummaryText(const DemoProject& project, const DemoRun& run, Wording wording);

// The whole job on `form` and its tabs: prepares, plays, and writes laid.bmp and summary.txt into the out
// folder beside the files of PrepareDemoProject, each through a temporary file.
DemoResult RunDemoJob(FormModel& form, DigitisationTab& digitisation, RunSession& session, const DemoOptions& options,
                      const DemoProgress& progress = {});

// The same on a simulated machine of its own: a FormModel on port "sim", with its own digitisation tab, run
// control and run session.
DemoResult RunDemoJob(const DemoOptions& options, const DemoProgress& progress = {});

}  // namespace rzk
