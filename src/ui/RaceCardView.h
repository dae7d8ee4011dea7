#pragma once

#include <QPixmap>
#include <QWidget>
#include <array>
#include <cstdint>

#include "core/handicap/RaceCard.h"

class QFrame;
class QLabel;
class QPushButton;
class QTableWidget;

namespace korvane {

struct Session;
class RaceProgram;

// The race-card area of the main window: one race of the downloaded program at a time, its dogs
// sorted by power rating, the selected dog's past races below, and the buttons that move between
// the races. Every control stays hidden until a card is shown. The program and the card are
// built by the core; this view shows them.
class RaceCardView : public QWidget {
  Q_OBJECT

 public:
  RaceCardView(Session& session, RaceProgram& program, QWidget* parent = nullptr);

  QLabel* lblTrack;
  QLabel* lblRaceInfo;
  QPushButton* cmdFirst;
  QPushButton* cmdPrev;
  QPushButton* cmdNext;
  QPushButton* cmdLast;
  QLabel* lblRace;
  QTableWidget* Grid1;
  QFrame* Line1;
  QLabel* picNumber;
  QLabel* lblDogHistoryCount;
  QTableWidget* Grid2;
  // The saddle cloths of posts 1 to 8 at the card's cell size; [0] is unused.
  std::array<QPixmap, 9> imgNumbers;

  std::int16_t Grid1SortOrder = 0;
  std::int16_t Grid2SortOrder = 0;

  // Rebuilds and shows race CurrentRace of the program.
  void ShowRace();
  // The navigation buttons' actions; the tote board and the tip sheet walk the races with them.
  void cmdFirst_Click();
  void cmdPrev_Click();
  void cmdNext_Click();
  void cmdLast_Click();
  // Shows race number race (1 to the number of races; any other number does nothing).
  void GoToRace(int race);
  void UpdateNavButtons();
  // Shows or hides every card control; cardShown tells the window which menus to enable.
  void ShowRaceCard(bool visible);
  void ClearRaceCard();
  // The dog of a card row (1 = the top dog): its post picture and past races.
  void ShowDogHistory(int row);
  void MarkTroubleRaces();
  void ShowPostImages();
  // The card's column widths, set each time the main window is activated.
  void SetColumnWidths();
  // A click on a dog's row: its history again, drawn at once.
  void Grid1_Click();

  bool isCardShown() const { return shown_; }
  // The card on screen, rows in the order the grid shows them. No rows while none is shown.
  const RaceCard& card() const { return card_; }
  // The card row of the selected dog, 0 when none is selected.
  int selectedRow() const;

 signals:
  void cardShown(bool shown);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The design's width of a card column, in pixels.
  static int designWidth(int column);
  void fitCardColumns();
  void fitHistoryColumns();
  void showCard(RaceCard card);
  void Grid1_HeaderClick(int column);
  void Grid2_MouseUp(int column);

  Session& session_;
  RaceProgram& program_;
  RaceCard card_;
  unsigned generation_ = 0;  // counts the cards cleared away
  bool shown_ = false;
};

}  // namespace korvane
