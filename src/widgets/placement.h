#pragma once
#include <QRect>

class QWidget;

namespace vel {

// Moves a top-level window so that its frame, the window manager's title bar
// and borders included, is centred on `area`, and kept on the screen there.
// A window that has not been shown yet has no frame to measure: it is taken
// to get the frame `framedLike` has (a shown window of the same kind of
// decoration), so that even the first opening is centred and not a title
// bar's height too low.
void centreFrame(QWidget* window, const QRect& area, const QWidget* framedLike = nullptr);

}  // namespace vel
