#pragma once

#include <QImage>
#include <QPixmap>
#include <QSize>
#include <filesystem>

namespace korvane {

// The saddle cloths of posts 1 to 8, drawn rather than photographed. The race card's post column
// shows them from memory (the image list); the picture beside a dog's history loads
// Pictures/<post>.JPG, files written once from these same drawings and shipped with the program.
class PostPictures {
 public:
  // The size of the shipped picture files.
  static constexpr QSize kFileSize{48, 40};

  // The cloth of a post at any size; a post outside 1 to 8 gets a plain grey cloth.
  static QImage draw(int post, QSize size);

  // The race card's image list: the cloth of each post at the card's cell size.
  static QPixmap listImage(int post);

  // Pictures/<post>.JPG of the home's Pictures folder, or the drawing when the file is missing or
  // unreadable, so that a lost file never keeps the dog's history from showing.
  static QPixmap picture(const std::filesystem::path& picturesFolder, int post);

  // Writes 1.JPG .. 8.JPG into folder; false when a file could not be written.
  static bool writeFiles(const std::filesystem::path& folder);
};

}  // namespace korvane
