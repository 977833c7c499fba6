#pragma once
// The form's panels stand closer together than the toolkit's own layouts would set them: at the toolkit's
// margins and spacing the settings, image and project tabs ask for more room than their page has at the
// design size, and their controls would overlap or run past the page's edge.
#include <QLayout>

namespace rzk::app {

constexpr int kPanelMargin = 3;
constexpr int kPanelSpacing = 3;

inline void Compact(QLayout* layout, int margin = kPanelMargin, int spacing = kPanelSpacing) {
  layout->setContentsMargins(margin, margin, margin, margin);
  layout->setSpacing(spacing);
}

}  // namespace rzk::app
