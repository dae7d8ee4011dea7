#pragma once

#include <QWidget>
#include <filesystem>

class QLabel;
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

  // Opens the topic; a note shown for the previous request goes.
  void open(const std::filesystem::path& helpFolder, const QString& topic);
  // A line under the page, for this request only; empty hides it.
  void setNote(const QString& text);

  QString topic() const { return topic_; }
  QTextBrowser* browser() const { return browser_; }
  QLabel* note() const { return note_; }

 private:
  // Centres the viewer on its owner, or on the screen when the owner is hidden.
  void placeOver(const QWidget* owner);

  QTextBrowser* browser_;
  QLabel* note_;
  QString topic_;
};

}  // namespace korvane
