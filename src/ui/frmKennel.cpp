/*
 * Builds a table of figures for each kennel from the track database, shows it in a grid whose
 * column headers sort it, sizes the window to the table, and saves the computed ratings back to
 * the database. The constructor lays out the grid and runs the load at once: compute, size, save.
 * Sorting reorders only the shown copy of the rows, so what is saved keeps the computed order.
 * Closing hands control back to the main window.
 */
#include "ui/frmKennel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "core/base/UserPort.h"
#include "core/db/Session.h"
#include "ui/CentreOnScreen.h"
#include "ui/FailureBox.h"
#include "ui/StatsGrid.h"
#include "ui/WaitCursor.h"
#include "ui/Windows.h"
#include "ui/frmEntries.h"

namespace korvane {

namespace {

// The grid's space below the table: the form's 700 twips less its title bar and borders,
// which the window system adds here.
constexpr int kBelowGridTwips = 300;

}  // namespace

frmKennel::frmKennel(Session& session, frmEntries& mainWindow)
    : QWidget(&mainWindow, Qt::Window),
      gridKennel(new StatsGrid),
      session_(session),
      mainWindow_(mainWindow) {
  setObjectName(QStringLiteral("frmKennel"));
  closesOnEscape(this);
  // The window is destroyed when closed, so each opening computes the figures afresh.
  setAttribute(Qt::WA_DeleteOnClose);
  gridKennel->setObjectName(QStringLiteral("gridKennel"));
  gridKennel->setLeftAligned({KennelRow::kName});
  gridKennel->horizontalHeader()->setSectionsClickable(true);
  // A click on any column header sorts the rows by that column.
  connect(gridKennel->horizontalHeader(), &QHeaderView::sectionClicked, this,
          &frmKennel::sortByColumn);

  auto* layout = new QVBoxLayout(this);
  const int margin = twipsToPixels(kGridTopTwips);
  layout->setContentsMargins(margin, margin, margin, twipsToPixels(kBelowGridTwips));
  layout->addWidget(gridKennel);
  Form_Load();
}

void frmKennel::Form_Load() {
  setWindowTitle(QStringLiteral("Kennel Analysis") +
                 QString::fromStdString(CaptionSuffix(session_)));
  // Without an open database the window has its title and an empty grid.
  if (!session_.db) return;
  WaitCursor hourglass;
  // The name shown in the error box follows the step reached, so a failure while saving is told
  // apart from one while computing or sizing.
  const char* procedure = "Error in ComputeKennelStats";
  try {
    ComputeKennelStats();
    SizeKennelGrid();
    procedure = "Error in SaveKennelRatings";
    SaveKennelRatings();
  } catch (const std::exception& e) {
    // The wait cursor is given back before the message box, so the person does not see an
    // hourglass over the error.
    hourglass.release();
    session_.port->message(failureBoxText(e, procedure), Icon::Critical);
  }
  session_.port->pumpEvents();
}

void frmKennel::ComputeKennelStats() {
  stats_ = korvane::ComputeKennelStats(*session_.db->dbTrack);
  // A copy of the rows for display; sorting reorders this copy and leaves stats_.rows in computed
  // order.
  rows_ = stats_.rows;
  showRows();
}

void frmKennel::SaveKennelRatings() {
  // Stored as computed, whatever order the rows are shown in.
  korvane::SaveKennelRatings(*session_.db, stats_.rows);
}

void frmKennel::showRows() {
  StatsGrid::Cells cells = {{stats_.headers.begin(), stats_.headers.end()}};
  for (const KennelRow& row : rows_) {
    const auto shown = row.cells();
    cells.emplace_back(shown.begin(), shown.end());
  }
  gridKennel->setCells(cells);
  // The rating as stored before this opening stays out of sight.
  gridKennel->setColumnHidden(KennelRow::kStoredRating, true);
  // The ID column is at least its fixed width, and the name column is kept between one and two
  // times its fixed width.
  gridKennel->setColumnWidth(KennelRow::kID, std::max(gridKennel->columnWidth(KennelRow::kID),
                                                      twipsToPixels(kIDWidthTwips)));
  gridKennel->setColumnWidth(KennelRow::kName, std::clamp(gridKennel->columnWidth(KennelRow::kName),
                                                          twipsToPixels(kNameWidthTwips),
                                                          2 * twipsToPixels(kNameWidthTwips)));
  for (int c = KennelRow::kAvgFinish; c < KennelRow::kColumns; ++c)
    gridKennel->setColumnWidth(
        c, std::max(gridKennel->columnWidth(c), twipsToPixels(kFigureWidthTwips)));
}

void frmKennel::SizeKennelGrid() {
  const QMargins margins = layout()->contentsMargins();
  int height = gridKennel->fullHeight() + margins.top() + margins.bottom();
  int width = gridKennel->fullWidth() + margins.left() + margins.right();
  // Thousands of kennels would make the window taller than any screen: it stops at the screen's
  // height and the table scrolls.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    // The tallest the window may be: the screen's available height less 60 pixels.
    const int room = screen->availableGeometry().height() - 60;
    if (height > room) {
      height = room;
      // Once the height is cut, the table shows a vertical scroll bar, and the window widens by
      // its width so no column is covered.
      width += style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    }
  }
  setFixedSize(width, height);
}

void frmKennel::sortByColumn(int column) {
  // The direction flips on every click, whichever column is clicked, so a second click on the same
  // column reverses the order.
  SortKennelRows(rows_, column, nextAscending_);
  gridKennel->horizontalHeader()->setSortIndicatorShown(true);
  gridKennel->horizontalHeader()->setSortIndicator(
      column, nextAscending_ ? Qt::AscendingOrder : Qt::DescendingOrder);
  nextAscending_ = !nextAscending_;
  showRows();
}

void frmKennel::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Centred only on the first show that the program itself asks for; later shows keep where the
  // person moved it.
  if (!event->spontaneous() && !placed_) centreOnScreen(this);
  placed_ = true;
}

void frmKennel::closeEvent(QCloseEvent* event) {
  event->accept();
  // While the database is being filled, the main window is not brought back.
  if (!session_.FillingDatabase) mainWindow_.ShowMainWindow();
}

}  // namespace korvane
