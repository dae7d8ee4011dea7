#pragma once

#include <QImage>
#include <QWidget>

class QPainter;

namespace korvane {

// The program's logo, drawn rather than loaded so that no picture file is needed: a running
// greyhound on a racing oval. The wide form adds the product name below it and fills the
// whole widget (the main window shows it while no race card is on screen).
class LogoPicture : public QWidget {
  Q_OBJECT

 public:
  enum class Form { Badge, Wide };

  explicit LogoPicture(Form form, QWidget* parent = nullptr);

  // Draws the round badge into the largest square centred in area.
  static void paintBadge(QPainter& painter, const QRectF& area);
  // The badge alone on a transparent square: the window and desktop icon.
  static QImage badgeImage(int side);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Form form_;
};

}  // namespace korvane
