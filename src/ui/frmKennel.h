#pragma once

#include <QWidget>
#include <vector>

#include "core/stats/KennelStats.h"

namespace korvane {

struct Session;
class frmEntries;
class StatsGrid;

// The kennel analysis window: every kennel with the results of its dogs and its rating. Each
// opening computes the ratings and stores them in the database. A click on a heading sorts by
// that column, ascending first, then alternately descending and ascending. The main window is
// hidden while it is open and comes back when it closes, unless a new database is being
// filled. It deletes itself when closed.
class frmKennel : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kGridTopTwips = 120;
  static constexpr int kNameWidthTwips = 2000;
  static constexpr int kIDWidthTwips = 300;
  static constexpr int kFigureWidthTwips = 900;

  frmKennel(Session& session, frmEntries& mainWindow);

  // Fits the window to the table: every row, as far as the screen allows.
  void SizeKennelGrid();
  void ComputeKennelStats();
  void SaveKennelRatings();

  // The rows as shown, in their current order.
  const std::vector<KennelRow>& rows() const { return rows_; }

  StatsGrid* gridKennel;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void Form_Load();
  void sortByColumn(int column);
  void showRows();

  Session& session_;
  frmEntries& mainWindow_;
  KennelStats stats_;
  std::vector<KennelRow> rows_;
  bool nextAscending_ = true;
  bool placed_ = false;
};

}  // namespace korvane
