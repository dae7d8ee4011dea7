#pragma once

#include <QWidget>
#include <filesystem>

class QTextBrowser;

namespace korvane {

// Shows the program's help: HTML topics in the home's help folder. Each window that asks
// for help owns one viewer, which later requests reuse.
class HelpViewer : public QWidget {
  Q_OBJECT

 public:
  // Opens topic (a file name such as "Main Menu.htm") for owner, reusing owner's viewer.
  static HelpViewer* showTopic(QWidget* owner, const std::filesystem::path& helpFolder,
                               const QString& topic);

  explicit HelpViewer(QWidget* owner);

  void open(const std::filesystem::path& helpFolder, const QString& topic);

  QString topic() const { return topic_; }
  QTextBrowser* browser() const { return browser_; }

 private:
  // Centres the viewer on its owner, or on the screen when the owner is hidden.
  void placeOver(const QWidget* owner);

  QTextBrowser* browser_;
  QString topic_;
};

}  // namespace korvane
