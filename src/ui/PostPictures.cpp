/*
 * Draws the posts' saddle cloths as images. clothOf gives each post's ground, optional stripe,
 * numeral and outline colours, and draw paints a rounded cloth with the numeral centred on it.
 * listImage draws at the card's cell size, picture draws only when the file fails to load, and
 * writeFiles saves the drawings of posts 1 to 8 as JPG files.
 */
#include "ui/PostPictures.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <string>

namespace korvane {

namespace {

struct Cloth {
  QColor ground;
  // A default-constructed QColor is invalid, which is how the plain cloths leave the stripe out.
  QColor stripe;  // invalid: plain cloth
  QColor numeral;
  QColor outline;
};

// The customary racing colours of the eight boxes.
Cloth clothOf(int post) {
  const QColor white(255, 255, 255), black(20, 20, 20);
  switch (post) {
    case 1:
      return {QColor(210, 30, 35), {}, white, black};
    case 2:
      return {QColor(30, 70, 190), {}, white, black};
    case 3:
      return {white, {}, black, white};
    case 4:
      return {QColor(20, 130, 60), {}, white, black};
    case 5:
      return {black, {}, QColor(250, 215, 0), black};
    case 6:
      return {QColor(250, 215, 0), {}, black, QColor(250, 215, 0)};
    case 7:
      return {QColor(20, 130, 60), white, QColor(210, 30, 35), white};
    case 8:
      return {QColor(250, 215, 0), black, QColor(210, 30, 35), white};
    default:
      return {QColor(160, 160, 160), {}, black, white};
  }
}

}  // namespace

QImage PostPictures::draw(int post, QSize size) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);

  const Cloth cloth = clothOf(post);
  // The half-pixel inset puts the one-pixel border on pixel centres, so it is drawn sharp and
  // inside the image.
  const QRectF area(0.5, 0.5, size.width() - 1.0, size.height() - 1.0);
  const qreal radius = std::min(size.width(), size.height()) * 0.12;
  QPainterPath shape;
  shape.addRoundedRect(area, radius, radius);
  p.fillPath(shape, cloth.ground);
  if (cloth.stripe.isValid()) {
    p.save();
    p.setClipPath(shape);
    // Six equal bands with the stripe in the 2nd, 4th and 6th; a width of 48 gives 8-pixel bands
    // at x 8, 24 and 40. The clip keeps them inside the rounded corners.
    const qreal band = size.width() / 6.0;
    for (int i = 1; i < 6; i += 2)
      p.fillRect(QRectF(i * band, 0, band, size.height()), cloth.stripe);
    p.restore();
  }
  p.setPen(QPen(QColor(70, 70, 70), 1));
  p.drawPath(shape);

  const QString numeral = post >= 1 && post <= 8 ? QString::number(post) : QStringLiteral("?");
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setWeight(QFont::Black);
  // A height of 40 gives a 32-pixel numeral, and the list's 17 gives 13.
  font.setPixelSize(std::max(8, int(size.height() * 0.82)));
  QPainterPath text;
  // The text is made into a path, so its bounding box can centre it exactly and the same path can
  // be filled and outlined.
  text.addText(0, 0, font, numeral);
  const QRectF bounds = text.boundingRect();
  text.translate(area.center() - bounds.center());
  // The outline keeps the numeral readable on the striped cloths and at small sizes.
  p.setPen(QPen(cloth.outline, std::max(1.0, size.height() / 20.0)));
  p.setBrush(cloth.numeral);
  p.drawPath(text);
  // The painter is ended before the image is returned.
  p.end();
  return image;
}

QPixmap PostPictures::listImage(int post) {
  return QPixmap::fromImage(draw(post, QSize(28, 17)));
}

QPixmap PostPictures::picture(const std::filesystem::path& picturesFolder, int post) {
  QPixmap file;
  const auto path = picturesFolder / (std::to_string(post) + ".JPG");
  // Any failure to load, whether a missing file or an unreadable one, falls back to the drawing at
  // the file size.
  if (file.load(QString::fromStdString(path.string()))) return file;
  return QPixmap::fromImage(draw(post, kFileSize));
}

bool PostPictures::writeFiles(const std::filesystem::path& folder) {
  bool all = true;
  for (int post = 1; post <= 8; ++post) {
    const auto path = folder / (std::to_string(post) + ".JPG");
    // The save comes before && all, so every file is attempted even after one fails.
    all = draw(post, kFileSize).save(QString::fromStdString(path.string()), "JPG", 95) && all;
  }
  return all;
}

}  // namespace korvane
