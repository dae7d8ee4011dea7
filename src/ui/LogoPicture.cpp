/*
 * Paints the program's logo in code. paintDog draws a greyhound in a 100 by 50 design space scaled
 * into any box. paintBadge lays out the round badge in proportion to the side of the largest
 * centred square: a turf disc with a gold rim, a sand oval between two rails, gold speed lines and
 * the dog. badgeImage paints the badge onto a transparent square. paintEvent paints the badge
 * alone or, for the wide form, fills the widget with a gradient and stacks the badge, the name and
 * a motto, all sized from the widget's smaller side.
 */
#include "ui/LogoPicture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <initializer_list>

namespace korvane {

namespace {

// Colours shared by the badge, the dog and the wide backdrop.
const QColor kTurf(22, 92, 52);
const QColor kTurfDark(9, 48, 27);
const QColor kSand(214, 178, 112);
const QColor kGold(238, 196, 74);
const QColor kRail(250, 248, 240);

// A greyhound at full stretch, facing right, drawn in a 100 x 50 box: body, neck and head
// filled, legs and tail as strokes with round ends.
void paintDog(QPainter& painter, const QRectF& box, const QColor& colour) {
  // save and restore enclose the transform, brush and pen changes, so the caller's painter comes
  // back unchanged.
  painter.save();
  painter.translate(box.topLeft());
  // The two axes are scaled separately, so the design box maps exactly onto box. The badge's 72 by
  // 36 percent box is 2:1, so on a 100-pixel side both scales are 0.72; a box of another shape
  // would stretch the dog.
  painter.scale(box.width() / 100.0, box.height() / 50.0);
  painter.setBrush(colour);
  painter.setPen(Qt::NoPen);

  QPainterPath body(QPointF(75, 16));
  body.cubicTo(62, 11, 44, 9, 31, 15);       // the arched back
  body.cubicTo(24, 18, 22, 26, 28, 28.5);    // rump
  body.cubicTo(35, 30, 41, 25.5, 48, 26);    // tucked-up waist
  body.cubicTo(55, 26.5, 60, 33, 68, 31.5);  // deep chest
  body.cubicTo(75, 30, 79, 24, 78, 18.5);    // brisket up to the neck
  body.closeSubpath();
  painter.drawPath(body);
  painter.drawEllipse(QPointF(30, 23.5), 6.5, 5.5);  // the driving hind quarters

  QPainterPath head(QPointF(73, 21));
  head.cubicTo(76, 14, 79, 10, 84, 8.5);     // back of the neck
  head.cubicTo(88, 7.5, 92, 9, 98.5, 12.5);  // skull to nose
  head.cubicTo(98.5, 14, 97, 14.5, 95, 14.5);
  head.cubicTo(91, 14.5, 88, 15.5, 85, 17);  // jaw and throat
  head.cubicTo(82, 19, 80, 22, 78, 25);
  head.closeSubpath();
  painter.drawPath(head);

  QPainterPath ear(QPointF(84, 9));
  ear.lineTo(78.5, 7.5);
  ear.lineTo(82, 11.5);
  ear.closeSubpath();
  painter.drawPath(ear);

  // Each leg is a polyline of joints. The first segment, the thigh, is drawn at the upper width
  // and the rest at the lower width, and the round caps and joins hide the seams. A leg needs at
  // least two joints.
  auto leg = [&](std::initializer_list<QPointF> joints, qreal upper, qreal lower) {
    const auto* p = joints.begin();
    painter.setPen(QPen(colour, upper, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(p[0], p[1]);
    painter.setPen(QPen(colour, lower, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (size_t i = 1; i + 1 < joints.size(); ++i) painter.drawLine(p[i], p[i + 1]);
  };
  // Fore legs reach forward, hind legs push back.
  leg({{70, 28}, {79, 33}, {90, 35}, {94, 34}}, 4.5, 2.6);
  leg({{67, 29}, {75, 36}, {86, 40}, {90, 40}}, 4.0, 2.4);
  leg({{30, 23}, {20, 30}, {8, 31}, {4, 29.5}}, 6.5, 2.6);
  leg({{33, 25}, {24, 34}, {12, 38}, {8, 37.5}}, 5.5, 2.4);

  QPainterPath tail(QPointF(27, 19));
  tail.cubicTo(18, 19, 13, 25, 4, 22);
  // The tail is an open path, so the brush is cleared to stroke it without filling.
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(colour, 1.6, Qt::SolidLine, Qt::RoundCap));
  painter.drawPath(tail);
  painter.restore();
}

}  // namespace

LogoPicture::LogoPicture(Form form, QWidget* parent) : QWidget(parent), form_(form) {
  // Only the wide form fills every pixel, with its gradient. The badge form leaves the corners
  // outside the disc unpainted, so only the wide form claims to be opaque.
  setAttribute(Qt::WA_OpaquePaintEvent, form == Form::Wide);
}

QSize LogoPicture::sizeHint() const {
  return form_ == Form::Badge ? QSize(160, 160) : QSize(640, 360);
}

void LogoPicture::paintBadge(QPainter& painter, const QRectF& area) {
  // For example, an area of 640 by 360 gives a side of 360 and a 360-pixel disc centred
  // horizontally.
  const qreal side = std::min(area.width(), area.height());
  const QRectF disc(area.center().x() - side / 2, area.center().y() - side / 2, side, side);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);

  QRadialGradient turf(disc.center(), side / 2);
  turf.setColorAt(0.0, kTurf.lighter(125));
  turf.setColorAt(1.0, kTurfDark);
  painter.setPen(QPen(kGold, side * 0.035));
  painter.setBrush(turf);
  // The inset is 2 percent of side on each edge, so the gold rim pen, 3.5 percent wide and centred
  // on the edge, stays inside the square.
  painter.drawEllipse(disc.adjusted(side * 0.02, side * 0.02, -side * 0.02, -side * 0.02));

  // The racing oval: a sand track between two white rails.
  const QRectF oval = disc.adjusted(side * 0.12, side * 0.27, -side * 0.12, -side * 0.27);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(kSand, side * 0.075));
  painter.drawEllipse(oval);
  painter.setPen(QPen(kRail, side * 0.012));
  // The lane is half the sand stroke's width, so the two rails sit on the track's outer and inner
  // edges.
  const qreal lane = side * 0.0375;
  painter.drawEllipse(oval.adjusted(-lane, -lane, lane, lane));
  painter.drawEllipse(oval.adjusted(lane, lane, -lane, -lane));

  // Speed lines behind the dog.
  const QRectF dogBox(disc.left() + side * 0.17, disc.top() + side * 0.31, side * 0.72,
                      side * 0.36);
  painter.setPen(QPen(kGold, side * 0.014, Qt::SolidLine, Qt::RoundCap));
  for (int i = 0; i < 3; ++i) {
    // The lines lie at 14, 27 and 40 percent down the dog box. Each starts 2.5 percent of side
    // further right than the last, and all end 10 percent of side inside the dog box, behind the
    // dog.
    const qreal y = dogBox.top() + dogBox.height() * (0.14 + 0.13 * i);
    painter.drawLine(QPointF(disc.left() + side * (0.1 + 0.025 * i), y),
                     QPointF(dogBox.left() + side * 0.1, y));
  }

  paintDog(painter, dogBox, kRail);
  painter.restore();
}

QImage LogoPicture::badgeImage(int side) {
  QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds uninitialised pixels, so it is filled with transparency to keep the corners
  // outside the disc clear for an icon.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  paintBadge(painter, QRectF(0, 0, side, side));
  return image;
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

  // For example, a 640 by 360 widget gives a 198-pixel badge whose top lies 28.8 pixels down.
  const qreal side = std::min(area.width(), area.height()) * 0.55;
  const QRectF badge(area.center().x() - side / 2, area.top() + area.height() * 0.08, side, side);
  paintBadge(painter, badge);

  QFont name(QStringLiteral("Arial"));
  name.setBold(true);
  name.setItalic(true);
  // Font sizes follow the badge but never drop below 12 and 10 pixels. A 198-pixel badge gives 47
  // for the name and 14 for the motto.
  name.setPixelSize(std::max(12, static_cast<int>(side * 0.24)));
  painter.setFont(name);
  painter.setPen(kGold);
  const QRectF nameBox(area.left(), badge.bottom() + side * 0.02, area.width(), side * 0.3);
  painter.drawText(nameBox, Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("Korvane"));

  QFont motto(QStringLiteral("Arial"));
  motto.setPixelSize(std::max(10, static_cast<int>(side * 0.075)));
  painter.setFont(motto);
  painter.setPen(kRail);
  // The motto box starts where the name box ends, so the two lines stack without overlap below the
  // badge.
  const QRectF mottoBox(area.left(), nameBox.bottom(), area.width(), side * 0.12);
  painter.drawText(mottoBox, Qt::AlignHCenter | Qt::AlignTop,
                   QStringLiteral("Greyhound handicapping"));
}

}  // namespace korvane
