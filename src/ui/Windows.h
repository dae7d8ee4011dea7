#pragma once

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace korvane {

// Window sizes are given in twips; the screens the program was laid out on had 15 per pixel.
inline constexpr int kTwipsPerPixel = 15;
constexpr int twipsToPixels(int twips) {
  return twips / kTwipsPerPixel;
}

// Closes the active window first (when asked), then every other open window. True when no
// window remains open.
bool UnloadAllForms(bool activeFirst);

// The primary screen's size in pixels: width, " X ", height ("1024 X 768").
QString ScreenResolution();

// Keeps the widget's place in its layout while it is hidden, so that the controls around it do
// not jump when it comes and goes (the progress bars of long work).
void keepPlaceWhenHidden(QWidget* widget);

// Gives a window the size its content asks for, within 1024 x 768 and the screen's free area
// (the toolkit's own fit stops at two thirds of the screen and leaves wrapped text cut).
void fitToContent(QWidget* window);

// Escape closes the window (a secondary window of the main one), unless allowed says no at
// that moment (long work that the window must stay for).
void closesOnEscape(QWidget* window, std::function<bool()> allowed = {});

// The width part of a ScreenResolution text; nullopt when it does not start with a number.
std::optional<int> resolutionWidth(const QString& resolution);

}  // namespace korvane
