/*
 * Checks the window helpers: the primary screen's resolution text and the width read back from it,
 * the twips-to-pixels scale, and UnloadAllForms. UnloadAllForms is driven with widgets that record
 * the order in which they close and that can refuse a close.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "ui/Windows.h"

namespace korvane::testing {
namespace {

TEST(ScreenResolution, IsWidthXHeightOfThePrimaryScreen) {
  const QSize size = QGuiApplication::primaryScreen()->size();
  EXPECT_EQ(ScreenResolution(), QStringLiteral("%1 X %2").arg(size.width()).arg(size.height()));
}

// Leading spaces are skipped, so " 640 X 480" gives 640; a text with no number before the X, or an
// empty one, gives no width.
TEST(ScreenResolution, WidthIsTheWholeNumberBeforeTheX) {
  const std::pair<const char*, std::optional<int>> cases[] = {
      {"800 X 600", 800},  {"1024 X 768", 1024},    {"10240 X 4320", 10240},
      {" 640 X 480", 640}, {"X 480", std::nullopt}, {"", std::nullopt}};
  for (const auto& [text, width] : cases)
    EXPECT_EQ(resolutionWidth(QString::fromLatin1(text)), width) << text;
}

// Each case divides exactly by fifteen: 14745 / 15 = 983, 7710 / 15 = 514 and 14835 / 15 = 989.
TEST(TwipsToPixels, FifteenTwipsMakeAPixel) {
  EXPECT_EQ(twipsToPixels(14745), 983);
  EXPECT_EQ(twipsToPixels(7710), 514);
  EXPECT_EQ(twipsToPixels(14835), 989);
}

// A window that may refuse to close.
class Stubborn : public QWidget {
 public:
  bool refuse = false;
  std::vector<std::string>* closed = nullptr;

 protected:
  // An ignored event keeps the window open, which is how UnloadAllForms is made to return false;
  // an accepted one records the object name, so the order of closing can be checked.
  void closeEvent(QCloseEvent* event) override {
    if (refuse) {
      event->ignore();
      return;
    }
    if (closed) closed->push_back(objectName().toStdString());
    event->accept();
  }
};

TEST(UnloadAllForms, ClosesTheActiveWindowFirstThenTheRest) {
  std::vector<std::string> closed;
  Stubborn first, active, hidden;
  for (auto [w, name] : {std::pair{&first, "first"}, {&active, "active"}, {&hidden, "hidden"}}) {
    w->setObjectName(QString::fromLatin1(name));
    w->closed = &closed;
  }
  first.show();
  active.show();
  QApplication::setActiveWindow(&active);
  ASSERT_EQ(QApplication::activeWindow(), static_cast<QWidget*>(&active));

  EXPECT_TRUE(UnloadAllForms(true));

  ASSERT_FALSE(closed.empty());
  EXPECT_EQ(closed.front(), "active");
  EXPECT_NE(std::find(closed.begin(), closed.end(), "first"), closed.end());
  // A hidden window is still an open one.
  EXPECT_NE(std::find(closed.begin(), closed.end(), "hidden"), closed.end());
  EXPECT_FALSE(first.isVisible());
  EXPECT_FALSE(active.isVisible());
}

TEST(UnloadAllForms, FalseWhenAWindowStaysOpen) {
  Stubborn willing, refusing;
  refusing.refuse = true;
  willing.show();
  refusing.show();

  EXPECT_FALSE(UnloadAllForms(false));
  EXPECT_FALSE(willing.isVisible());
  EXPECT_TRUE(refusing.isVisible());

  refusing.refuse = false;
  refusing.close();
}

}  // namespace
}  // namespace korvane::testing
