/*
 * Shows one race of the program as a card: the dogs in the upper grid, the selected dog's past
 * races in the lower grid, and buttons that walk the races. ShowRace clears the card, builds the
 * new one through LoadGrid1 and hands it to showCard, which fills the grid and then calls
 * ShowDogHistory for the top dog. Every dog the grid selects, by click or by keyboard, loads its
 * history the same way. A generation counter, raised each time the card is cleared, lets a history
 * load stop once the events it pumps have replaced the card. Sorting the card on screen also
 * reorders card_.rows, so readers of card() see the order on screen.
 */
#include "ui/RaceCardView.h"

#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <algorithm>

#include "core/base/NumberedError.h"
#include "core/base/UserPort.h"
#include "core/db/Session.h"
#include "core/handicap/DogHistoryTable.h"
#include "core/handicap/RaceCardBuilder.h"
#include "core/handicap/RaceProgram.h"
#include "ui/GenericSortItem.h"
#include "ui/PostImageDelegate.h"
#include "ui/PostPictures.h"
#include "ui/WaitCursor.h"
#include "ui/Windows.h"

namespace korvane {

namespace {

// Every row and both headings are this many pixels high, and the rows cannot be resized.
constexpr int kRowHeight = 18;
// The speed and trouble headings are the longest of the factors': their columns are a little
// wider than the others, and columns 12 to 14 share what is left, so the card fits the grid.
constexpr int kFactorColumnTwips = 500;
// The speed factor's column, in twips, converted with twipsToPixels like every twips value here.
constexpr int kSpeedColumnTwips = 750;
constexpr int kTroubleColumnTwips = 600;
// Also the header's default section size, so any column that designWidth does not name gets this
// width.
constexpr int kCardDefaultColumnTwips = 765;
// The history's columns (the finish time's and RaceID's widened to show their headings), and
// the grid wide enough for them and a vertical scroll bar, without a horizontal one.
constexpr int kHistoryWidths[DogHistoryTable::kColumns] = {600, 1000, 500, 500,  500, 500,
                                                           500, 900,  800, 2000, 700, 650};
// Nine columns of 500 twips keep the history grid narrower than the card, which starts 480 twips
// further left.
constexpr int kHistoryGridTwips = 9400;
constexpr int kCardGridTwips = 10830;

// A compact face for the grids, so that the headings and dates fit their columns.
QFont gridFont(const QFont& base) {
  QFont font = base;
  font.setPointSize(8);
  font.setStretch(QFont::SemiCondensed);
  return font;
}

// Converts each of the four values separately with twipsToPixels, so the right edge can round
// differently from left plus width.
QRect twipsRect(int left, int top, int width, int height) {
  return {twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height)};
}

// Sunken panel with text always centred vertically; the caller picks only the horizontal
// alignment.
QLabel* borderedLabel(QWidget* parent, const char* name, Qt::Alignment alignment) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  label->setAlignment(alignment | Qt::AlignVCenter);
  return label;
}

// The heading names the card's date and time of day on every track: one too long for its label
// is set in a smaller font rather than cut at both ends.
void fitToWidth(QLabel* label) {
  // The first call stores the label's own size in a dynamic property, so that later texts start
  // again from full size instead of from a size already shrunk.
  if (!label->property("fullPointSize").isValid())
    label->setProperty("fullPointSize", label->font().pointSizeF());
  const qreal full = label->property("fullPointSize").toReal();
  // A font set in pixels reports a point size of -1; such a label is left as it is.
  if (full <= 0) return;
  QFont font = label->font();
  font.setPointSizeF(full);
  // Six pixels are kept free of the contents width, so the text does not touch the sunken frame.
  const int room = label->contentsRect().width() - 6;
  // Steps down half a point at a time and stops at 6 points even when the text is still too wide.
  // A 10-point heading that fits at 8.5 points takes three steps.
  while (font.pointSizeF() > 6 && QFontMetrics(font).horizontalAdvance(label->text()) > room)
    font.setPointSizeF(font.pointSizeF() - 0.5);
  label->setFont(font);
}

// The races are walked from the keyboard too; the tooltip names the key.
QPushButton* navButton(QWidget* parent, const char* name, const char* caption, int left,
                       const char* what, const QKeySequence& key) {
  auto* button = new QPushButton(QString::fromLatin1(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  // All four buttons share the row at 480 twips and the same 855 x 375 size; only the left edge
  // differs.
  button->setGeometry(twipsRect(left, 480, 855, 375));
  // With tab focus only, a click on a button leaves the focus on the card grid, so the arrow keys
  // still move between dogs.
  button->setFocusPolicy(Qt::TabFocus);
  button->setShortcut(key);
  button->setToolTip(QStringLiteral("%1 (%2)").arg(QString::fromLatin1(what),
                                                   key.toString(QKeySequence::NativeText)));
  return button;
}

// The fixed column widths cut long names, pedigrees and comments: the whole text shows on hover.
void showsWholeTextOnHover(QTableWidgetItem* item) {
  // Empty cells get no tooltip, so hovering over them shows nothing.
  if (!item->text().isEmpty()) item->setToolTip(item->text());
}

void setUpGrid(QTableWidget* grid, const char* name) {
  grid->setObjectName(QString::fromLatin1(name));
  grid->setFont(gridFont(grid->font()));
  grid->verticalHeader()->hide();
  // The minimum size is lowered as well, because the style's minimum could otherwise hold rows
  // above 18 pixels.
  grid->verticalHeader()->setMinimumSectionSize(kRowHeight);
  grid->verticalHeader()->setDefaultSectionSize(kRowHeight);
  grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid->horizontalHeader()->setFixedHeight(kRowHeight);
  // The person may widen a column that cuts its text.
  grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  // A minimum of zero lets fitCardColumns and the person narrow a column below its heading's size.
  grid->horizontalHeader()->setMinimumSectionSize(0);
  grid->horizontalHeader()->setHighlightSections(false);
  grid->horizontalHeader()->setSectionsClickable(true);
  // Headings are never elided, while cell texts are cut at the right with an ellipsis; the full
  // cell text is in the tooltip.
  grid->horizontalHeader()->setTextElideMode(Qt::ElideNone);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setWordWrap(false);
  grid->setTextElideMode(Qt::ElideRight);
}

// Takes any range of std::string, such as a card or history row, and keeps its order.
QStringList qtTexts(const auto& row) {
  QStringList texts;
  for (const std::string& text : row) texts << QString::fromStdString(text);
  return texts;
}

// Name, sire, dame and kennel are read as text and aligned left; every other column holds a figure
// or an image and is centred.
Qt::Alignment cardAlignment(std::size_t column) {
  switch (column) {
    case RaceCard::Name:
    case RaceCard::Sire:
    case RaceCard::Dame:
    case RaceCard::Kennel:
      return Qt::AlignLeft | Qt::AlignVCenter;
    default:
      return Qt::AlignCenter;
  }
}

}  // namespace

RaceCardView::RaceCardView(Session& session, RaceProgram& program, QWidget* parent)
    : QWidget(parent),
      lblTrack(borderedLabel(this, "lblTrack", Qt::AlignHCenter)),
      lblRaceInfo(borderedLabel(this, "lblRaceInfo", Qt::AlignHCenter)),
      cmdFirst(navButton(this, "cmdFirst", "|<<", 2040, "First race",
                         QKeySequence(Qt::CTRL | Qt::Key_Home))),
      cmdPrev(navButton(this, "cmdPrev", "<", 2880, "Previous race", QKeySequence(Qt::Key_PageUp))),
      cmdNext(navButton(this, "cmdNext", ">", 5400, "Next race", QKeySequence(Qt::Key_PageDown))),
      cmdLast(navButton(this, "cmdLast", ">>|", 6240, "Last race",
                        QKeySequence(Qt::CTRL | Qt::Key_End))),
      lblRace(borderedLabel(this, "lblRace", Qt::AlignHCenter)),
      Grid1(new QTableWidget(this)),
      Line1(new QFrame(this)),
      picNumber(new QLabel(this)),
      lblDogHistoryCount(borderedLabel(this, "lblDogHistoryCount", Qt::AlignLeft)),
      Grid2(new QTableWidget(this)),
      session_(session),
      program_(program) {
  // All positions below are the design's layout in twips and are fixed; only resizeEvent changes
  // widths and the history's height.
  setObjectName(QStringLiteral("RaceCardView"));
  lblTrack->setGeometry(twipsRect(840, 120, 1215, 375));
  lblRaceInfo->setGeometry(twipsRect(2040, 120, 5775, 375));
  lblRace->setGeometry(twipsRect(3720, 480, 1695, 375));
  for (QLabel* label : {lblTrack, lblRaceInfo, lblRace}) {
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
  }

  setUpGrid(Grid1, "Grid1");
  Grid1->setGeometry(twipsRect(240, 840, kCardGridTwips, 2505));
  Grid1->setColumnCount(int(RaceCard::kColumns));
  Grid1->horizontalHeader()->setDefaultSectionSize(twipsToPixels(kCardDefaultColumnTwips));
  // The grid takes ownership of the delegate. That column's items carry no text, only the picture
  // that ShowPostImages sets.
  Grid1->setItemDelegateForColumn(RaceCard::PostImage, new PostImageDelegate(Grid1));

  Line1->setObjectName(QStringLiteral("Line1"));
  Line1->setFrameShape(QFrame::HLine);
  Line1->setFrameShadow(QFrame::Sunken);
  // A three-pixel line centred on the 3480-twip mark, so it is not converted with twipsRect.
  Line1->setGeometry(twipsToPixels(240), twipsToPixels(3480) - 1, twipsToPixels(11040 - 240), 3);

  picNumber->setObjectName(QStringLiteral("picNumber"));
  picNumber->move(twipsToPixels(720), twipsToPixels(3550));
  lblDogHistoryCount->setGeometry(twipsRect(1560, 3960, 7815, 375));

  setUpGrid(Grid2, "Grid2");
  Grid2->setGeometry(twipsRect(720, 4320, kHistoryGridTwips, 2655));
  Grid2->setColumnCount(int(DogHistoryTable::kColumns));

  // Slot 0 is left empty so a post number can index the array directly.
  for (int post = 1; post <= 8; ++post)
    imgNumbers[std::size_t(post)] = PostPictures::listImage(post);

  connect(cmdFirst, &QPushButton::clicked, this, &RaceCardView::cmdFirst_Click);
  connect(cmdPrev, &QPushButton::clicked, this, &RaceCardView::cmdPrev_Click);
  connect(cmdNext, &QPushButton::clicked, this, &RaceCardView::cmdNext_Click);
  connect(cmdLast, &QPushButton::clicked, this, &RaceCardView::cmdLast_Click);
  // Clicks on the row that is already current still reload the history, because currentCellChanged
  // does not fire for them.
  connect(Grid1, &QTableWidget::cellClicked, this, [this] { Grid1_Click(); });
  connect(Grid1, &QTableWidget::currentCellChanged, this,
          [this](int row, int, int previousRow, int) {
            // Grid rows are 0-based and card rows 1-based (row 0 of the card is its heading).
            // Signals are blocked while the grid is filled, so this runs only for moves the person
            // makes.
            if (row >= 0 && row != previousRow) ShowDogHistory(row + 1);
          });
  connect(Grid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
          &RaceCardView::Grid1_HeaderClick);
  // Only a heading sorts the history: a click on a race selects it and leaves the order.
  connect(Grid2->horizontalHeader(), &QHeaderView::sectionClicked, this,
          &RaceCardView::Grid2_MouseUp);

  // Sets the widths and hides the post and dog-ID columns before any card exists;
  // ShowRaceCard(false) then hides every control until the first card is shown.
  SetColumnWidths();
  ShowRaceCard(false);
}

void RaceCardView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The grids and the line keep their left edges and margins and take the room the view is
  // given beyond its design size.
  const int cardWidth = std::max(twipsToPixels(kCardGridTwips), width() - twipsToPixels(240 + 390));
  Grid1->resize(cardWidth, Grid1->height());
  Line1->resize(std::max(twipsToPixels(11040 - 240), width() - twipsToPixels(240 + 420)),
                Line1->height());
  const int historyTop = Grid2->y();
  Grid2->resize(std::max(twipsToPixels(kHistoryGridTwips), width() - twipsToPixels(720 + 1340)),
                std::max(twipsToPixels(2655), height() - historyTop - twipsToPixels(120)));
  // Both grids' column widths depend on the widths just set, so they are fitted again after each
  // resize.
  fitCardColumns();
  fitHistoryColumns();
}

void RaceCardView::fitCardColumns() {
  // The details take the width their texts need when the grid has room for it, the kennel
  // the rest; in the design's size they keep their widths (the whole text shows on hover).
  QHeaderView* header = Grid1->horizontalHeader();
  const int available = Grid1->viewport()->width();
  int used = 0;
  // Hidden columns keep 0 here and add nothing to the sum.
  std::array<int, RaceCard::kColumns> wanted{};
  for (int c = 0; c < int(RaceCard::kColumns); ++c) {
    if (Grid1->isColumnHidden(c)) continue;
    wanted[std::size_t(c)] = designWidth(c);
    // Only the columns from Name on can grow to fit their content or heading. Those before it keep
    // their design widths.
    if (c >= int(RaceCard::Name))
      wanted[std::size_t(c)] =
          std::max(wanted[std::size_t(c)],
                   std::max(static_cast<QAbstractItemView*>(Grid1)->sizeHintForColumn(c),
                            header->sectionSizeHint(c)));
    used += wanted[std::size_t(c)];
  }
  // When the wanted widths do not all fit the viewport, every column goes back to its design width
  // together, not just the widest ones.
  const bool room = used <= available;
  const bool grown = Grid1->width() > twipsToPixels(kCardGridTwips);
  for (int c = 0; c < int(RaceCard::kColumns); ++c) {
    if (Grid1->isColumnHidden(c)) continue;
    int columnWidth = room ? wanted[std::size_t(c)] : designWidth(c);
    // The kennel takes the spare width only once the grid is wider than its design size. Example:
    // with a 900-pixel viewport and 820 pixels wanted, the kennel gains 80.
    if (room && grown && c == int(RaceCard::Kennel)) columnWidth += available - used;
    Grid1->setColumnWidth(c, columnWidth);
  }
}

void RaceCardView::fitHistoryColumns() {
  // The comments take what the history grid has beyond the design's widths.
  int used = 0;
  for (std::size_t c = 0; c < DogHistoryTable::kColumns; ++c)
    used += twipsToPixels(kHistoryWidths[c]);
  // Clamped at zero, so a viewport narrower than the design's sum leaves the columns at their
  // design widths and scrolls.
  const int extra = std::max(0, Grid2->viewport()->width() - used);
  for (std::size_t c = 0; c < DogHistoryTable::kColumns; ++c)
    Grid2->setColumnWidth(
        int(c), twipsToPixels(kHistoryWidths[c]) + (c == DogHistoryTable::Comments ? extra : 0));
}

void RaceCardView::cmdFirst_Click() {
  GoToRace(1);
}

void RaceCardView::cmdPrev_Click() {
  // Reads the program's current race, so the buttons step from the race last shown, whichever
  // control showed it.
  GoToRace(program_.CurrentRace - 1);
}

void RaceCardView::cmdNext_Click() {
  GoToRace(program_.CurrentRace + 1);
}

void RaceCardView::cmdLast_Click() {
  GoToRace(program_.raceCount());
}

void RaceCardView::GoToRace(int race) {
  // The buttons are enabled only where a race exists; a call from elsewhere is held to the same.
  if (race < 1 || race > program_.raceCount()) return;
  // The cursor is restored when this scope ends, after the race has been rebuilt and shown.
  WaitCursor hourglass;
  program_.CurrentRace = static_cast<std::int16_t>(race);
  ShowRace();
}

void RaceCardView::ShowRace() {
  // The buttons stay off while the card is built and events are pumped, so a second click cannot
  // start a nested rebuild.
  for (QPushButton* button : {cmdFirst, cmdPrev, cmdNext, cmdLast}) button->setEnabled(false);
  // Clearing raises the generation, which makes any history load still pumping events abandon the
  // card it was reading.
  ClearRaceCard();
  UserPort& port = *session_.port;
  port.pumpEvents();
  std::optional<RaceCard> built;
  try {
    built = LoadGrid1(session_, program_, program_.CurrentRace);
  } catch (const NumberedError& e) {
    // On a build error the card stays cleared and hidden; only the message box reports the
    // failure.
    port.message(errorBoxText(e, "LoadGrid1 Sub"), Icon::Critical);
  }
  if (built) showCard(std::move(*built));
  port.pumpEvents();
  // Runs on failure too, so the buttons come back for the race number now stored.
  UpdateNavButtons();
}

void RaceCardView::showCard(RaceCard card) {
  card_ = std::move(card);
  const int dogs = int(card_.dogCount());
  Grid1->blockSignals(true);
  // card_.rows[0] holds the headings, so a card with n dogs has n + 1 rows, and dog r of the grid
  // is rows[r + 1].
  Grid1->setRowCount(dogs);
  Grid1->setHorizontalHeaderLabels(qtTexts(card_.rows[0]));
  for (int r = 0; r < dogs; ++r) {
    const RaceCard::Row& row = card_.rows[std::size_t(r) + 1];
    for (std::size_t c = 0; c < RaceCard::kColumns; ++c) {
      // The post image column gets an empty item; it exists so ShowPostImages has an item on which
      // to set the decoration.
      auto* item = new GenericSortItem(c == RaceCard::PostImage ? QString()
                                                                : QString::fromStdString(row[c]));
      showsWholeTextOnHover(item);
      item->setTextAlignment(cardAlignment(c));
      Grid1->setItem(r, int(c), item);
    }
    // Where the row stands in the card, so that a sort on screen can reorder the card too.
    Grid1->item(r, RaceCard::Post)->setData(Qt::UserRole, r + 1);
  }
  lblRace->setText(QString::fromStdString(card_.raceLabel));
  lblRaceInfo->setText(
      QString::fromStdString(card_.heading.empty() ? card_.raceInfo : card_.heading));
  fitToWidth(lblRaceInfo);
  ShowPostImages();
  fitCardColumns();
  // The first dog's speed cell becomes current while signals are still blocked, so the history is
  // then loaded once, explicitly, below.
  if (dogs > 0) Grid1->setCurrentCell(0, RaceCard::Speed);
  Grid1->blockSignals(false);
  if (dogs > 0) ShowDogHistory(1);
  ShowRaceCard(true);
}

void RaceCardView::UpdateNavButtons() {
  const int race = program_.CurrentRace;
  const int races = program_.raceCount();
  // At race 1, First and Previous are off, and at the last race, Next and Last are off. A one-race
  // program disables all four.
  cmdFirst->setEnabled(race != 1);
  cmdPrev->setEnabled(race != 1);
  cmdNext->setEnabled(race != races);
  cmdLast->setEnabled(race != races);
}

void RaceCardView::ShowRaceCard(bool visible) {
  // Drawing stays off while hidden, so a grid being filled behind a hidden card does not repaint.
  Grid1->setUpdatesEnabled(visible);
  Grid2->setUpdatesEnabled(visible);
  for (QWidget* control : std::initializer_list<QWidget*>{
           lblTrack, Grid1, cmdFirst, cmdPrev, cmdNext, cmdLast, lblRace, lblRaceInfo,
           lblDogHistoryCount, Grid2, Line1, picNumber})
    control->setVisible(visible);
  if (visible) Grid1->setFocus(Qt::OtherFocusReason);
  shown_ = visible;
  emit cardShown(visible);
}

void RaceCardView::ClearRaceCard() {
  for (QTableWidget* grid : {Grid1, Grid2}) {
    // With signals blocked, removing the rows does not fire currentCellChanged, which would load a
    // history during the clear.
    grid->blockSignals(true);
    grid->clearContents();
    grid->setRowCount(0);
    grid->setHorizontalHeaderLabels({});
    grid->blockSignals(false);
  }
  // Until the next card is built, card() has no rows and selectedRow() returns 0.
  card_ = RaceCard{};
  ++generation_;
  ShowRaceCard(false);
}

void RaceCardView::ShowPostImages() {
  // Only the first eight rows are looked at, since there are saddle cloths only for posts 1 to 8.
  const int rows = std::min(Grid1->rowCount(), 8);
  for (int r = 0; r < rows; ++r) {
    const int post = Grid1->item(r, RaceCard::Post)->text().trimmed().toInt();
    // A post that is not a number parses as 0 and is skipped, like any post outside 1 to 8.
    if (post < 1 || post > 8) continue;
    Grid1->item(r, RaceCard::PostImage)->setData(Qt::DecorationRole, imgNumbers[std::size_t(post)]);
  }
}

void RaceCardView::ShowDogHistory(int row) {
  if (row < 1 || row > int(card_.dogCount())) return;
  // Copies: events run below, and a rebuild meanwhile replaces the card.
  const RaceCard::Row dog = card_.rows[std::size_t(row)];
  const std::string maxRaceID = card_.MaxRaceID;
  const unsigned generation = generation_;
  UserPort& port = *session_.port;

  const int post = QString::fromStdString(dog[RaceCard::Post]).trimmed().toInt();
  picNumber->setPixmap(PostPictures::picture(session_.paths.picturesFolder(), post));
  picNumber->adjustSize();
  port.pumpEvents();
  // After the pump, a cleared card or a closed database stops the load. The post picture is
  // already set, but the grid keeps the previous dog's races.
  if (generation != generation_ || !session_.db) return;

  DogHistoryTable history;
  try {
    history = DogHistoryTable::Load(*session_.db, port, dog[RaceCard::DogID], maxRaceID);
  } catch (const NumberedError&) {
    // The count label also keeps its old text, so both describe the previous dog.
    return;  // the grid stays as it was
  }

  const int races = int(history.raceCount());
  Grid2->blockSignals(true);
  Grid2->clearContents();
  Grid2->setRowCount(races);
  Grid2->setHorizontalHeaderLabels(qtTexts(history.rows[0]));
  for (int r = 0; r < races; ++r) {
    const DogHistoryTable::Row& cells = history.rows[std::size_t(r) + 1];
    for (std::size_t c = 0; c < DogHistoryTable::kColumns; ++c) {
      auto* item = new GenericSortItem(QString::fromStdString(cells[c]));
      showsWholeTextOnHover(item);
      item->setTextAlignment(c == DogHistoryTable::Comments ? Qt::AlignLeft | Qt::AlignVCenter
                                                            : Qt::AlignCenter);
      Grid2->setItem(r, int(c), item);
    }
  }
  Grid2->blockSignals(false);
  lblDogHistoryCount->setText(
      QString::fromStdString(DogHistoryCountText(dog[RaceCard::Name], history.raceCount())));

  fitHistoryColumns();

  // Trouble races are coloured only when the UseTroubleRaces setting is off.
  if (!session_.settings.UseTroubleRaces) MarkTroubleRaces();
  port.pumpEvents();
}

void RaceCardView::MarkTroubleRaces() {
  const QBrush red(QColor(255, 0, 0));
  for (int r = 0; r < Grid2->rowCount(); ++r) {
    const QTableWidgetItem* comment = Grid2->item(r, DogHistoryTable::Comments);
    // A row is marked by its comment text alone; every cell of that row turns red, and missing
    // items are skipped.
    if (!comment || !IsTroubleComment(comment->text().toStdString())) continue;
    for (int c = 0; c < Grid2->columnCount(); ++c)
      if (QTableWidgetItem* item = Grid2->item(r, c)) item->setForeground(red);
  }
}

int RaceCardView::designWidth(int column) {
  switch (column) {
    case RaceCard::Speed:
      return twipsToPixels(kSpeedColumnTwips);
    case RaceCard::Trouble:
      return twipsToPixels(kTroubleColumnTwips);
    case RaceCard::Name:
    case RaceCard::Kennel:
      return twipsToPixels(1700);
    case RaceCard::Color:
      return twipsToPixels(750);
    case RaceCard::Sex:
      return twipsToPixels(500);
    default:
      // Columns numbered up to 8 that are not named above are factor columns and get the narrow
      // width; the rest get the default width.
      return twipsToPixels(column <= 8 ? kFactorColumnTwips : kCardDefaultColumnTwips);
  }
}

void RaceCardView::SetColumnWidths() {
  for (int c = 0; c < int(RaceCard::kColumns); ++c) Grid1->setColumnWidth(c, designWidth(c));
  // The post and dog ID columns are hidden but still filled: the post cell holds each row's place
  // in the card, and its text gives the post picture.
  Grid1->setColumnHidden(RaceCard::Post, true);
  Grid1->setColumnHidden(RaceCard::DogID, true);
  fitCardColumns();
}

int RaceCardView::selectedRow() const {
  const int row = Grid1->currentRow();
  // Converts the grid's 0-based row to a 1-based card row. No selection, or a row past the card's
  // dogs, gives 0.
  return row < 0 || row >= int(card_.dogCount()) ? 0 : row + 1;
}

void RaceCardView::Grid1_Click() {
  const int row = selectedRow();
  // A click while no card is shown, such as during a rebuild, is ignored.
  if (row < 1 || !shown_) return;
  Grid2->setUpdatesEnabled(false);
  picNumber->hide();
  lblDogHistoryCount->hide();
  ShowDogHistory(row);
  session_.port->pumpEvents();
  Grid2->setUpdatesEnabled(true);
  // Events may have hidden the card meanwhile; the picture and the label follow it.
  picNumber->setVisible(shown_);
  lblDogHistoryCount->setVisible(shown_);
}

void RaceCardView::Grid1_HeaderClick(int column) {
  // Only columns up to PR sort; headings to the right of it and an empty card are ignored.
  if (column < 0 || column > int(RaceCard::PR) || card_.dogCount() == 0) return;
  // The order starts at 0, so the first click sorts ascending (1); each click after that switches
  // between 1 and 2, whichever column is clicked.
  Grid1SortOrder = Grid1SortOrder != 1 ? 1 : 2;
  Grid1->sortItems(column, Grid1SortOrder == 1 ? Qt::AscendingOrder : Qt::DescendingOrder);
  // The card follows the grid: the windows that read the top rows read what is on screen.
  std::vector<RaceCard::Row> rows{card_.rows[0]};
  for (int r = 0; r < Grid1->rowCount(); ++r) {
    const int was = Grid1->item(r, RaceCard::Post)->data(Qt::UserRole).toInt();
    rows.push_back(card_.rows[std::size_t(was)]);
  }
  for (int r = 0; r < Grid1->rowCount(); ++r)
    Grid1->item(r, RaceCard::Post)->setData(Qt::UserRole, r + 1);
  card_.rows = std::move(rows);
}

void RaceCardView::Grid2_MouseUp(int column) {
  // Clicks on the date column's heading are ignored, and the order is toggled the same way as for
  // the card.
  if (column == DogHistoryTable::Date || column < 0) return;
  Grid2SortOrder = Grid2SortOrder != 1 ? 1 : 2;
  Grid2->sortItems(column, Grid2SortOrder == 1 ? Qt::AscendingOrder : Qt::DescendingOrder);
}

}  // namespace korvane
