#pragma once

class QWidget;

namespace korvane {

// Moves a window, frame included, to the middle of the primary screen's free area.
void centreOnScreen(QWidget* window);

}  // namespace korvane
