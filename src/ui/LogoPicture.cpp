#include "ui/LogoPicture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <array>

namespace korvane {

namespace {

const QColor kTurf(22, 92, 52);
const QColor kTurfDark(9, 48, 27);
const QColor kSand(214, 178, 112);
const QColor kGold(238, 196, 74);
const QColor kRail(250, 248, 240);

// Outline of a greyhound at full stretch, facing right, in a 100 x 50 box; smoothed by
// running quadratic curves through the midpoints of the points.
constexpr std::array<QPointF, 39> kDogOutline = {{
    {98.0, 16.5}, {93.0, 12.0}, {87.5, 9.5},  {84.0, 6.0},  {80.0, 5.5},  {81.5, 8.5},
    {79.0, 11.0}, {73.0, 15.5}, {64.0, 17.5}, {52.0, 16.5}, {41.0, 14.0}, {31.0, 15.0},
    {25.0, 18.5}, {15.0, 23.0}, {5.0, 30.0},  {3.0, 28.5},  {13.0, 20.5}, {21.5, 21.5},
    {16.0, 30.5}, {7.0, 37.5},  {1.0, 39.0},  {1.5, 41.0},  {9.0, 40.5},  {22.0, 31.0},
    {31.0, 26.5}, {41.0, 24.0}, {52.0, 27.5}, {60.0, 31.5}, {72.0, 35.0}, {88.0, 38.5},
    {97.0, 39.0}, {97.5, 41.0}, {86.0, 41.5}, {68.0, 38.0}, {63.0, 33.5}, {70.0, 27.0},
    {78.0, 21.0}, {86.0, 19.0}, {96.0, 19.0},
}};

QPainterPath dogPath(const QRectF& box) {
  auto map = [&](const QPointF& p) {
    return QPointF(box.left() + p.x() * box.width() / 100.0,
                   box.top() + p.y() * box.height() / 50.0);
  };
  const size_t n = kDogOutline.size();
  auto mid = [&](size_t i) {
    return (map(kDogOutline[i % n]) + map(kDogOutline[(i + 1) % n])) / 2;
  };
  QPainterPath path(mid(0));
  for (size_t i = 1; i <= n; ++i) path.quadTo(map(kDogOutline[i % n]), mid(i));
  path.closeSubpath();
  return path;
}

}  // namespace

LogoPicture::LogoPicture(Form form, QWidget* parent) : QWidget(parent), form_(form) {
  setAttribute(Qt::WA_OpaquePaintEvent, form == Form::Wide);
}

QSize LogoPicture::sizeHint() const {
  return form_ == Form::Badge ? QSize(160, 160) : QSize(640, 360);
}

void LogoPicture::paintBadge(QPainter& painter, const QRectF& area) {
  const qreal side = std::min(area.width(), area.height());
  const QRectF disc(area.center().x() - side / 2, area.center().y() - side / 2, side, side);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);

  QRadialGradient turf(disc.center(), side / 2);
  turf.setColorAt(0.0, kTurf.lighter(125));
  turf.setColorAt(1.0, kTurfDark);
  painter.setPen(QPen(kGold, side * 0.035));
  painter.setBrush(turf);
  painter.drawEllipse(disc.adjusted(side * 0.02, side * 0.02, -side * 0.02, -side * 0.02));

  // The racing oval: a sand track between two white rails.
  const QRectF oval = disc.adjusted(side * 0.12, side * 0.27, -side * 0.12, -side * 0.27);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(kSand, side * 0.075));
  painter.drawEllipse(oval);
  painter.setPen(QPen(kRail, side * 0.012));
  const qreal lane = side * 0.0375;
  painter.drawEllipse(oval.adjusted(-lane, -lane, lane, lane));
  painter.drawEllipse(oval.adjusted(lane, lane, -lane, -lane));

  // Speed lines behind the dog.
  const QRectF dogBox(disc.left() + side * 0.2, disc.top() + side * 0.33, side * 0.66, side * 0.33);
  painter.setPen(QPen(kGold, side * 0.014, Qt::SolidLine, Qt::RoundCap));
  for (int i = 0; i < 3; ++i) {
    const qreal y = dogBox.top() + dogBox.height() * (0.28 + 0.16 * i);
    painter.drawLine(QPointF(disc.left() + side * (0.09 + 0.03 * i), y),
                     QPointF(dogBox.left() + side * 0.06, y));
  }

  painter.setPen(QPen(kTurfDark, side * 0.006));
  painter.setBrush(kRail);
  painter.drawPath(dogPath(dogBox));
  painter.restore();
}

void LogoPicture::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF area = rect();
  if (form_ == Form::Badge) {
    paintBadge(painter, area);
    return;
  }

  QLinearGradient sky(area.topLeft(), area.bottomLeft());
  sky.setColorAt(0.0, kTurfDark);
  sky.setColorAt(1.0, kTurf);
  painter.fillRect(area, sky);

  const qreal side = std::min(area.width(), area.height()) * 0.55;
  const QRectF badge(area.center().x() - side / 2, area.top() + area.height() * 0.08, side, side);
  paintBadge(painter, badge);

  QFont name(QStringLiteral("Arial"));
  name.setBold(true);
  name.setItalic(true);
  name.setPixelSize(std::max(12, static_cast<int>(side * 0.24)));
  painter.setFont(name);
  painter.setPen(kGold);
  const QRectF nameBox(area.left(), badge.bottom() + side * 0.02, area.width(), side * 0.3);
  painter.drawText(nameBox, Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("Korvane"));

  QFont motto(QStringLiteral("Arial"));
  motto.setPixelSize(std::max(10, static_cast<int>(side * 0.075)));
  painter.setFont(motto);
  painter.setPen(kRail);
  const QRectF mottoBox(area.left(), nameBox.bottom(), area.width(), side * 0.12);
  painter.drawText(mottoBox, Qt::AlignHCenter | Qt::AlignTop,
                   QStringLiteral("Greyhound handicapping"));
}

}  // namespace korvane
