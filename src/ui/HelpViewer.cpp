/*
 * Opens help topics in one viewer window per owner. showTopic looks for the owner's viewer among
 * its direct children and creates one only when none exists, and only a new viewer is centred.
 * open loads the topic file into the text browser or shows a not-found page, and it clears the
 * note of the previous request, so a caller sets a new note after open. The window deletes itself
 * on close, so the next request builds a fresh one.
 */
#include "ui/HelpViewer.h"
#include "ui/Windows.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace korvane {

HelpViewer* HelpViewer::showTopic(QWidget* owner, const std::filesystem::path& helpFolder,
                                  const QString& topic) {
  // Without an owner no search is made, so each call with a null owner makes a new viewer.
  auto* viewer =
      owner ? owner->findChild<HelpViewer*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
  const bool created = !viewer;
  if (created) viewer = new HelpViewer(owner);
  viewer->open(helpFolder, topic);
  // A reused viewer is not moved, so it stays where the person put it.
  if (created) viewer->placeOver(owner);
  viewer->show();
  viewer->raise();
  viewer->activateWindow();
  return viewer;
}

HelpViewer::HelpViewer(QWidget* owner)
    : QWidget(owner, Qt::Window), browser_(new QTextBrowser), note_(new QLabel) {
  // Closing destroys the viewer, which also takes it off the owner's children, so showTopic then
  // creates a new one.
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("HelpViewer"));
  closesOnEscape(this);
  browser_->setOpenExternalLinks(true);
  browser_->document()->setDocumentMargin(12);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(browser_);
  note_->setObjectName(QStringLiteral("note"));
  note_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  note_->setContentsMargins(12, 6, 12, 6);
  note_->hide();
  layout->addWidget(note_);
  resize(640, 480);
  setWindowTitle(QStringLiteral("Korvane Help"));
  // The title follows the page's HTML title each time the source changes; the not-found page sets
  // its own title in open.
  connect(browser_, &QTextBrowser::sourceChanged, this, [this] {
    const QString title = browser_->documentTitle();
    setWindowTitle(title.isEmpty() ? QStringLiteral("Korvane Help")
                                   : QStringLiteral("Korvane Help - ") + title);
  });
}

void HelpViewer::placeOver(const QWidget* owner) {
  QRect area;
  // A hidden owner gives no useful place, so the screen's free area is used instead. With no
  // screen either, area stays empty and the viewer is left where it is.
  if (owner && owner->isVisible())
    area = owner->frameGeometry();
  else if (const QScreen* screen = QGuiApplication::primaryScreen())
    area = screen->availableGeometry();
  if (area.isEmpty()) return;
  QRect frame = frameGeometry();
  frame.moveCenter(area.center());
  move(frame.topLeft());
}

void HelpViewer::setNote(const QString& text) {
  note_->setText(text);
  note_->setVisible(!text.isEmpty());
}

void HelpViewer::open(const std::filesystem::path& helpFolder, const QString& topic) {
  topic_ = topic;
  setNote(QString());
  // The topic is joined below the help folder, so "Main Menu.htm" gives <helpFolder>/Main
  // Menu.htm.
  const std::filesystem::path file = helpFolder / topic.toStdString();
  std::error_code ec;
  // The error_code overload keeps a missing or unreadable folder from throwing; any such failure
  // counts as not found.
  if (!std::filesystem::is_regular_file(file, ec)) {
    browser_->setHtml(
        QStringLiteral("<h2>Topic not found</h2><p>The help topic <b>%1</b> is not in the help "
                       "folder:</p><p><tt>%2</tt></p>")
            .arg(topic.toHtmlEscaped(),
                 QString::fromStdString(helpFolder.string()).toHtmlEscaped()));
    setWindowTitle(QStringLiteral("Korvane Help"));
    return;
  }
  // The search path lets relative links and images in the topic resolve against the help folder.
  browser_->setSearchPaths({QString::fromStdString(helpFolder.string())});
  browser_->setSource(QUrl::fromLocalFile(QString::fromStdString(file.string())));
}

}  // namespace korvane
