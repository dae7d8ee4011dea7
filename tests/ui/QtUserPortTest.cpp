/*
 * Drives QtUserPort against real Qt dialogs. Tests that open a box first arm whenModalShows, then
 * call a port method that blocks in that box; the armed callback reads the box and answers it as a
 * person would. Cases cover the answer given by each button set, the default button under Enter,
 * with the discarding variant going through AskToDiscard, ownership and stay-on-top under a splash
 * window, a custom title and icon, input with cancel, status and progress sent to a work window,
 * and wait keeping events running.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <functional>

#include "ui/QtUserPort.h"

namespace korvane::testing {
namespace {

// Acts on the modal box once it is on screen, as a person would.
void whenModalShows(std::function<void(QWidget*)> act) {
  // The timer has no parent and frees itself with deleteLater once a modal is found; it must be
  // armed before the blocking call, because the test's own code does not run again until the box
  // closes.
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, act] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      // Stopping before act runs keeps a further tick from acting on the same box while it is
      // still closing.
      poll->stop();
      poll->deleteLater();
      act(modal);
    }
  });
  poll->start(5);
}

struct BoxCase {
  const char* name;
  Buttons buttons;
  QMessageBox::StandardButton pressed;
  Answer expected;
};

class QtUserPortBoxTest : public ::testing::TestWithParam<BoxCase> {};

TEST_P(QtUserPortBoxTest, RealBoxShowsTheTextAndGivesTheAnswer) {
  QtUserPort port;
  port.setTitleSource([] { return std::string("Korvane"); });
  QString title, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  whenModalShows([&](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    title = box->windowTitle();
    text = box->text();
    icon = box->icon();
    box->button(GetParam().pressed)->click();
  });

  // The \r\n in the text must reach the box as a single \n, and the title must come from the title
  // source set above.
  const Answer answer = port.ask("First line\r\nSecond line", GetParam().buttons, Icon::Question);

  EXPECT_EQ(answer, GetParam().expected);
  EXPECT_EQ(title.toStdString(), "Korvane");
  EXPECT_EQ(text.toStdString(), "First line\nSecond line");
  EXPECT_EQ(icon, QMessageBox::Question);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, QtUserPortBoxTest,
    ::testing::Values(BoxCase{"OK", Buttons::OK, QMessageBox::Ok, Answer::OK},
                      BoxCase{"OKCancelOK", Buttons::OKCancel, QMessageBox::Ok, Answer::OK},
                      BoxCase{"OKCancelCancel", Buttons::OKCancel, QMessageBox::Cancel,
                              Answer::Cancel},
                      BoxCase{"YesNoYes", Buttons::YesNo, QMessageBox::Yes, Answer::Yes},
                      BoxCase{"YesNoNo", Buttons::YesNo, QMessageBox::No, Answer::No}),
    [](const auto& info) { return std::string(info.param.name); });

struct EnterCase {
  const char* name;
  Buttons buttons;
  bool discards;  // a question whose Yes throws data away
  Answer expected;
};

class QtUserPortEnterTest : public ::testing::TestWithParam<EnterCase> {};

// Enter pressed by habit answers the default button: on a question that throws data away it
// must keep the data.
TEST_P(QtUserPortEnterTest, EnterGivesTheDefaultAnswer) {
  QtUserPort port;
  whenModalShows([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Return); });
  const EnterCase& c = GetParam();
  // AskToDiscard takes the same buttons but must make the negative one the default, so Return
  // gives No or Cancel in the last two cases.
  const Answer answer = c.discards ? AskToDiscard(port, "Clear?", c.buttons, Icon::Critical)
                                   : port.ask("Go on?", c.buttons, Icon::Question);
  EXPECT_EQ(answer, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Defaults, QtUserPortEnterTest,
    ::testing::Values(EnterCase{"YesNo", Buttons::YesNo, false, Answer::Yes},
                      EnterCase{"OKCancel", Buttons::OKCancel, false, Answer::OK},
                      EnterCase{"YesNoDiscarding", Buttons::YesNo, true, Answer::No},
                      EnterCase{"OKCancelDiscarding", Buttons::OKCancel, true, Answer::Cancel}),
    [](const auto& info) { return std::string(info.param.name); });

// A splash or creation window is kept above the others: a box shown meanwhile belongs to it
// and is kept on top too, or it would stand hidden under it.
TEST(QtUserPort, BoxesShownUnderATopmostWindowStandAboveIt) {
  // Boxes are expected to be children of this visible stay-on-top window and to carry the hint
  // themselves; hiding it further down changes both.
  QWidget splash(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  splash.resize(200, 100);
  splash.show();
  QtUserPort port;
  std::vector<std::pair<QWidget*, bool>> seen;
  const auto record = [&](QWidget* modal) {
    seen.emplace_back(modal->parentWidget(),
                      modal->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  };
  whenModalShows([&](QWidget* modal) {
    record(modal);
    qobject_cast<QMessageBox*>(modal)->button(QMessageBox::Ok)->click();
  });
  port.message("Check your internet connection.", Icon::None);
  // A new poll is armed for the input box because the first timer was already deleted once the
  // message box was found.
  whenModalShows([&](QWidget* modal) {
    record(modal);
    qobject_cast<QInputDialog*>(modal)->accept();
  });
  EXPECT_EQ(port.input("Amount", "Bet", "2"), "2");
  ASSERT_EQ(seen.size(), 2u);
  for (const auto& [owner, onTop] : seen) {
    EXPECT_EQ(owner, &splash);
    EXPECT_TRUE(onTop);
  }

  // Without one, a box belongs to the active window and is not kept on top.
  splash.hide();
  whenModalShows([&](QWidget* modal) {
    record(modal);
    qobject_cast<QMessageBox*>(modal)->button(QMessageBox::Ok)->click();
  });
  port.message("Ready", Icon::None);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_NE(seen[2].first, &splash);
  EXPECT_FALSE(seen[2].second);
}

TEST(QtUserPort, BoxWithItsOwnTitleAndIcon) {
  QtUserPort port;
  QString title;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  whenModalShows([&](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    title = box->windowTitle();
    icon = box->icon();
    box->button(QMessageBox::Ok)->click();
  });

  port.message("Gone", Icon::Critical, "Error in CloseTheDatabase");

  EXPECT_EQ(title.toStdString(), "Error in CloseTheDatabase");
  EXPECT_EQ(icon, QMessageBox::Critical);
}

TEST(QtUserPort, InputBoxGivesTheTypedTextOrNothingOnCancel) {
  QtUserPort port;
  QString prompt, shownDefault;
  whenModalShows([&](QWidget* modal) {
    auto* box = qobject_cast<QInputDialog*>(modal);
    ASSERT_NE(box, nullptr);
    prompt = box->labelText();
    shownDefault = box->textValue();
    box->setTextValue(QStringLiteral("7.5"));
    box->accept();
  });
  EXPECT_EQ(port.input("Enter the number of races you would like to use", "", "10"),
            std::optional<std::string>("7.5"));
  EXPECT_EQ(prompt.toStdString(), "Enter the number of races you would like to use");
  EXPECT_EQ(shownDefault.toStdString(), "10");

  whenModalShows([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
  // reject is the Cancel path: input must give nullopt, not the default "10".
  EXPECT_EQ(port.input("Enter your new speed weight", "", "10"), std::nullopt);
}

TEST(QtUserPort, StatusAndProgressGoToTheWorkingWindow) {
  QtUserPort port;
  QLabel panel;
  QProgressBar bar;
  bar.hide();
  // Called before setWorkWindow, status must return without touching any widget.
  port.status("Nowhere to show this yet");  // no working window: nothing happens
  port.setWorkWindow(&panel, &bar);

  port.status("Downloading 3/5/2008\r\nrace 2");
  EXPECT_EQ(panel.text().toStdString(), "Downloading 3/5/2008\nrace 2");

  port.progress(3, 12);
  EXPECT_FALSE(bar.isHidden());
  EXPECT_EQ(bar.maximum(), 12);
  EXPECT_EQ(bar.value(), 3);
  // A maximum of -1 hides the bar again.
  port.progress(0, -1);
  EXPECT_TRUE(bar.isHidden());
}

TEST(QtUserPort, ForgetsAWorkingWindowThatClosed) {
  QtUserPort port;
  auto panel = std::make_unique<QLabel>();
  auto bar = std::make_unique<QProgressBar>();
  port.setWorkWindow(panel.get(), bar.get());
  // Both widgets are destroyed while the port still refers to them; the calls below pass only if
  // the port leaves them alone, so not crashing is the whole check.
  panel.reset();
  bar.reset();

  port.status("Ready...");
  port.progress(1, 2);
}

TEST(QtUserPort, WaitKeepsEventsRunning) {
  QtUserPort port;
  int ticks = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
  // A 1 ms timer can tick only if wait processes events during its 50 ms; a wait that blocked the
  // thread would leave ticks at 0.
  timer.start(1);

  port.wait(50);

  EXPECT_GT(ticks, 0);
}

}  // namespace
}  // namespace korvane::testing
