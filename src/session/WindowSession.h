#pragma once
// The run of one window: its run session over the form's project tab and run control, and the offer to go on
// with an unfinished run, which works through the same session. The window's run panel and resume panel are
// views over these two; rzk-cli makes a RunSession of its own over its form.
//
// Thread-safety: as RunSession and ResumeOffer.
#include "form/FormModel.h"
#include "session/ResumeOffer.h"
#include "session/RunSession.h"

namespace rzk {

struct WindowSession {
  // `form` must outlive the session.
  explicit WindowSession(FormModel& form) : session(form.project, form.run), resume(form.project, session) {}
  WindowSession(const WindowSession&) = delete;
  WindowSession& operator=(const WindowSession&) = delete;

  RunSession session;
  ResumeOffer resume;
};

}  // namespace rzk
