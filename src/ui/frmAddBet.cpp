/*
 * Window for recording one bet on a race: bet kind, amount, four pick lists of post numbers, and
 * amount won. Form_Load fills the lists, selects the defaults and preselects the card's top four
 * dogs. Each change of kind, amount or pick goes through UpdateBetLabel, which rebuilds the bet
 * text from entry(). Saving and the bankroll menu items first pass refusedWhileBusy, then run the
 * core's routines inside tell, so an exception becomes a message box. updatingLabel_ keeps the
 * label from being rebuilt while the code itself is changing the boxes.
 */
#include "ui/frmAddBet.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <exception>

#include "core/base/UserPort.h"
#include "core/db/Session.h"
#include "core/handicap/RaceCard.h"
#include "ui/CentreOnScreen.h"
#include "ui/FailureBox.h"
#include "ui/HelpViewer.h"
#include "ui/Windows.h"

namespace korvane {

namespace {

// One heading per pick list, in order of place; the array's size ties it to kPickLists.
constexpr std::array<const char*, kPickLists> kPickHeadings = {"1st", "2nd", "3rd", "4th"};

QString qt(const std::string& text) {
  return QString::fromStdString(text);
}

// A sunken panel for the race key; entry() reads these labels back as the bet's date, time and
// race number.
QLabel* boxedLabel(const char* objectName) {
  auto* label = new QLabel;
  label->setObjectName(QString::fromLatin1(objectName));
  label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  label->setMinimumWidth(70);
  return label;
}

}  // namespace

frmAddBet::frmAddBet(Session& session, const RaceCard& card, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      session_(session),
      menuBar_(new QMenuBar(this)),
      cboAmount(new QComboBox),
      txtAmountWon(new QLineEdit),
      lblDate(boxedLabel("lblDate")),
      lblTimeofDay(boxedLabel("lblTimeofDay")),
      lblRaceNumber(boxedLabel("lblRaceNumber")),
      lblBet(new QLabel),
      lblBankRoll(new QLabel),
      lblBetTotal(new QLabel),
      cmdSaveBet(new QPushButton(QStringLiteral("Save Bet "))) {
  setObjectName(QStringLiteral("frmAddBet"));
  // Escape closes the window, and WA_DeleteOnClose destroys it on close.
  closesOnEscape(this);
  setAttribute(Qt::WA_DeleteOnClose);

  menuBar_->setObjectName(QStringLiteral("menuBar"));
  mnuOptions = menuBar_->addMenu(QStringLiteral("Options"));
  mnuOptions->setObjectName(QStringLiteral("mnuOptions"));
  mnuUpdateBankroll = mnuOptions->addAction(QStringLiteral("Update Bankroll"));
  mnuUpdateBankroll->setObjectName(QStringLiteral("mnuUpdateBankroll"));
  mnuResetBankroll = mnuOptions->addAction(QStringLiteral("Reset Bankroll"));
  mnuResetBankroll->setObjectName(QStringLiteral("mnuResetBankroll"));
  mnuAnalyzeBets = mnuOptions->addAction(QStringLiteral("Analyze Bets"));
  mnuAnalyzeBets->setObjectName(QStringLiteral("mnuAnalyzeBets"));
  mnuHelp = menuBar_->addAction(QStringLiteral("&Help"));
  mnuHelp->setObjectName(QStringLiteral("mnuHelp"));

  auto* fraBetType = new QGroupBox(QStringLiteral("Bet Type"));
  fraBetType->setObjectName(QStringLiteral("fraBetType"));
  auto* kinds = new QGridLayout(fraBetType);
  // Five kinds per column: kind id goes to row id % 5 and column id / 5. Example: id 7 goes to row
  // 2, column 1. Each button is stored under its id so Form_Load can check the default.
  for (const BetKind& kind : BetKinds()) {
    auto* option = new QRadioButton(QString::fromLatin1(kind.caption));
    option->setObjectName(QStringLiteral("optBetType%1").arg(kind.id));
    optBetType[static_cast<std::size_t>(kind.id)] = option;
    kinds->addWidget(option, kind.id % 5, kind.id / 5);
    connect(option, &QRadioButton::clicked, this, [this, id = kind.id] { optBetType_Click(id); });
  }

  cboAmount->setObjectName(QStringLiteral("cboAmount"));
  cboAmount->setEditable(true);
  // Amounts can be typed, but NoInsert keeps typed amounts out of the list, so index 0 stays the
  // first preset.
  cboAmount->setInsertPolicy(QComboBox::NoInsert);
  auto* lblAmount = new QLabel(QStringLiteral("Amount Bet"));

  auto* picks = new QGridLayout;
  for (std::size_t k = 0; k < kPickLists; ++k) {
    auto* heading = new QLabel(QString::fromLatin1(kPickHeadings[k]));
    heading->setAlignment(Qt::AlignCenter);
    auto* list = new QListWidget;
    list->setObjectName(QStringLiteral("lstPicks%1").arg(k));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setFixedWidth(40);
    lstPicks[k] = list;
    picks->addWidget(heading, 0, static_cast<int>(k));
    picks->addWidget(list, 1, static_cast<int>(k));
    // Both signals are needed. Clicking the item that is already current raises only itemClicked,
    // and a keyboard move raises currentRowChanged.
    connect(list, &QListWidget::itemClicked, this, [this] { UpdateBetLabel(); });
    connect(list, &QListWidget::currentRowChanged, this, [this] { UpdateBetLabel(); });
  }

  txtAmountWon->setObjectName(QStringLiteral("txtAmountWon"));
  auto* lblAmountWon = new QLabel(QStringLiteral("Amount Won"));
  auto* lblRace = new QLabel(QStringLiteral("Race #"));

  lblBet->setObjectName(QStringLiteral("lblBet"));
  lblBet->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  lblBet->setAlignment(Qt::AlignCenter);
  QFont betFont = lblBet->font();
  betFont.setBold(true);
  betFont.setPointSizeF(betFont.pointSizeF() * 1.2);
  lblBet->setFont(betFont);
  lblBet->setMinimumHeight(28);
  lblBankRoll->setObjectName(QStringLiteral("lblBankRoll"));
  lblBetTotal->setObjectName(QStringLiteral("lblBetTotal"));
  cmdSaveBet->setObjectName(QStringLiteral("cmdSaveBet"));
  // The default button; keyPressEvent also sends an unmodified Enter to it.
  cmdSaveBet->setDefault(true);
  cmdSaveBet->setAutoDefault(true);

  auto* raceKey = new QHBoxLayout;
  raceKey->addWidget(lblDate);
  raceKey->addWidget(lblTimeofDay);
  raceKey->addWidget(lblRace);
  raceKey->addWidget(lblRaceNumber);
  raceKey->addStretch(1);

  auto* amounts = new QGridLayout;
  amounts->addWidget(lblAmount, 0, 0);
  amounts->addWidget(cboAmount, 1, 0);
  amounts->addWidget(lblAmountWon, 0, 1);
  amounts->addWidget(txtAmountWon, 1, 1);

  auto* right = new QVBoxLayout;
  right->addLayout(raceKey);
  right->addLayout(amounts);
  right->addLayout(picks);

  auto* top = new QHBoxLayout;
  top->addWidget(fraBetType);
  top->addLayout(right);

  auto* figures = new QHBoxLayout;
  figures->addWidget(lblBankRoll);
  figures->addSpacing(20);
  figures->addWidget(lblBetTotal);
  figures->addStretch(1);
  figures->addWidget(cmdSaveBet);

  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(menuBar_);
  layout->addLayout(top);
  layout->addWidget(lblBet);
  layout->addLayout(figures);

  connect(cboAmount, &QComboBox::activated, this, [this] { UpdateBetLabel(); });
  // A typed amount is what is stored: the bet text follows it too.
  connect(cboAmount, &QComboBox::editTextChanged, this, [this] { UpdateBetLabel(); });
  connect(txtAmountWon, &QLineEdit::textChanged, this, [this] { txtAmountWon_Change(); });
  connect(cmdSaveBet, &QPushButton::clicked, this, &frmAddBet::cmdSaveBet_Click);
  connect(mnuUpdateBankroll, &QAction::triggered, this, &frmAddBet::mnuUpdateBankroll_Click);
  connect(mnuResetBankroll, &QAction::triggered, this, &frmAddBet::mnuResetBankroll_Click);
  // showAnalysis is an optional callback; with none set, the menu item does nothing.
  connect(mnuAnalyzeBets, &QAction::triggered, this, [this] {
    if (showAnalysis) showAnalysis();
  });
  connect(mnuHelp, &QAction::triggered, this, [this] {
    HelpViewer::showTopic(this, session_.paths.helpFolder(), QStringLiteral("Betting.htm"));
  });

  // The boxes in the order a bet is told: kind, amount, picks, then what it won; Enter saves.
  QWidget* previous = optBetType[0];
  for (QWidget* next : {static_cast<QWidget*>(cboAmount), static_cast<QWidget*>(lstPicks[0]),
                        static_cast<QWidget*>(lstPicks[1]), static_cast<QWidget*>(lstPicks[2]),
                        static_cast<QWidget*>(lstPicks[3]), static_cast<QWidget*>(txtAmountWon),
                        static_cast<QWidget*>(cmdSaveBet)}) {
    setTabOrder(previous, next);
    previous = next;
  }

  // Form_Load runs before the size is fixed, so the size hint takes in the filled lists and their
  // fixed heights.
  Form_Load(card);
  setFixedSize(sizeHint());
}

void frmAddBet::keyPressEvent(QKeyEvent* event) {
  // "Save Bet " is the window's default button: Enter in any box that leaves the key to the
  // window saves, as in a dialog.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      event->modifiers() == Qt::NoModifier) {
    cmdSaveBet->click();
    return;
  }
  QWidget::keyPressEvent(event);
}

void frmAddBet::Form_Load(const RaceCard& card) {
  // The flag silences UpdateBetLabel while items are added and current rows are set. The label is
  // built once, at the end of the load.
  updatingLabel_ = true;
  for (const char* amount : kBetAmounts) cboAmount->addItem(QString::fromLatin1(amount));
  for (QListWidget* list : lstPicks) {
    for (int post = 1; post <= kPostCount; ++post) list->addItem(QString::number(post));
    // Every post in view, no scrolling.
    list->setFixedHeight(list->sizeHintForRow(0) * kPostCount + 2 * list->frameWidth());
  }
  cboAmount->setCurrentIndex(kDefaultAmountIndex);
  optBetType[kDefaultBetKind]->setChecked(true);
  betKind_ = kDefaultBetKind;
  // The card is sorted best first: the lists start with the four best-rated dogs in order. A
  // card of fewer dogs leaves the later lists without a pick.
  for (std::size_t k = 0; k < kPickLists; ++k) {
    // List k takes the post from card row k+1, so card row 0 never gives a pick. A post with no
    // matching item leaves that list with no pick.
    const std::size_t row = k + 1;
    if (row >= card.rows.size()) continue;
    const auto matches =
        lstPicks[k]->findItems(qt(card.cell(row, RaceCard::Post)), Qt::MatchExactly);
    if (!matches.isEmpty()) lstPicks[k]->setCurrentItem(matches.front());
  }
  updatingLabel_ = false;
  setWindowTitle(QStringLiteral("Add Bet") + qt(CaptionSuffix(session_)));
  // Update Bankroll is enabled only when a database is open and holds bets.
  tell("Form_Load",
       [this] { mnuUpdateBankroll->setEnabled(session_.db && !session_.db->rsBets.empty()); });
  UpdateBetLabel();
  ShowBankroll();
}

void frmAddBet::SetRaceKey(const std::string& date, const std::string& timeOfDay, int raceNumber) {
  lblDate->setText(qt(date));
  lblTimeofDay->setText(qt(timeOfDay));
  lblRaceNumber->setText(QString::number(raceNumber));
}

BetEntry frmAddBet::entry() const {
  BetEntry bet;
  bet.kind = betKind_;
  bet.amount = cboAmount->currentText().toStdString();
  for (std::size_t k = 0; k < kPickLists; ++k) {
    const QListWidgetItem* pick = lstPicks[k]->currentItem();
    // A pick counts only when the current item is also selected. A current but unselected item
    // reads as no pick, an empty string.
    bet.picks[k] = pick && pick->isSelected() ? pick->text().toStdString() : std::string();
  }
  bet.amountWon = txtAmountWon->text().toStdString();
  bet.date = lblDate->text().toStdString();
  bet.timeOfDay = lblTimeofDay->text().toStdString();
  bet.raceNumber = lblRaceNumber->text().toStdString();
  return bet;
}

void frmAddBet::optBetType_Click(int kind) {
  betKind_ = kind;
  // Kinds that have amountOnClick move the amount box to that preset. The flag keeps the box's
  // signals from rebuilding the label halfway, and the label is rebuilt once below.
  if (const char* amount = BetKinds()[static_cast<std::size_t>(kind)].amountOnClick) {
    updatingLabel_ = true;
    cboAmount->setCurrentIndex(cboAmount->findText(QString::fromLatin1(amount)));
    updatingLabel_ = false;
  }
  UpdateBetLabel();
}

void frmAddBet::UpdateBetLabel() {
  // Guards against re-entry, because setting index 1 raises the amount box's signals, and those
  // call back here.
  if (updatingLabel_) return;
  updatingLabel_ = true;
  // Chosen from the list, $1 is not taken for the kinds that need $2.
  if (BetKinds()[static_cast<std::size_t>(betKind_)].neverOneDollar &&
      cboAmount->currentIndex() == 0 && cboAmount->currentText() == QLatin1String(kBetAmounts[0]))
    cboAmount->setCurrentIndex(1);
  // The flag is cleared before the text is built, so later changes update the label again.
  updatingLabel_ = false;
  lblBet->setText(qt(entry().text()));
}

void frmAddBet::txtAmountWon_Change() {
  // Clearing the box raises textChanged again, so the empty text also goes through AmountWonValid.
  if (AmountWonValid(txtAmountWon->text().toStdString())) return;
  session_.port->message(kInvalidAmountWon, Icon::None);
  txtAmountWon->clear();
  txtAmountWon->setFocus();
}

void frmAddBet::ShowBankroll() {
  if (!session_.db) return;
  // Amount Won is reset to "0" on each refresh, so also after each saved bet. A failure shows a
  // message naming ShowBankroll.
  tell("ShowBankroll", [this] {
    const BankrollFigures figures = korvane::ShowBankroll(*session_.db);
    lblBetTotal->setText(qt(BetTotalText(figures)));
    txtAmountWon->setText(QStringLiteral("0"));
    lblBankRoll->setText(qt(BankrollText(figures)));
  });
}

// Only std::exception is caught and turned into a critical message that names the procedure; any
// other exception passes on.
void frmAddBet::tell(const char* procedure, const std::function<void()>& work) {
  try {
    work();
  } catch (const std::exception& e) {
    session_.port->message(failureBoxText(e, procedure), Icon::Critical);
  }
}

bool frmAddBet::refusedWhileBusy() {
  // Refuses when no database is open or a job is running. The callers that dereference session_.db
  // rely on this check.
  if (session_.db && !session_.jobs.busy()) return false;
  session_.port->message(BetsBusyMessage(session_.jobs.running()), Icon::Information);
  return true;
}

void frmAddBet::cmdSaveBet_Click() {
  if (refusedWhileBusy()) return;
  BetEntry bet = entry();
  // If SaveBet throws, outcome stays Failed, and the bankroll is left as it was.
  SaveOutcome outcome = SaveOutcome::Failed;
  tell("cmdSaveBet", [&] {
    outcome = SaveBet(
        *session_.db, *session_.port, bet,
        [this](const std::string& answer) {
          txtAmountWon->setText(qt(answer));
          return txtAmountWon->text().toStdString();
        },
        [this](BetBox box) {
          // Focus goes to the box the core names as wrong: the amount box for AmountBet, the
          // Amount Won box otherwise.
          QWidget* faulty = box == BetBox::AmountBet ? static_cast<QWidget*>(cboAmount)
                                                     : static_cast<QWidget*>(txtAmountWon);
          faulty->setFocus();
        });
  });
  if (outcome != SaveOutcome::Saved) return;
  // After a save there is at least one bet, so Update Bankroll becomes usable.
  mnuUpdateBankroll->setEnabled(true);
  ShowBankroll();
}

void frmAddBet::mnuUpdateBankroll_Click() {
  if (refusedWhileBusy()) return;
  tell("mnuUpdateBankroll_Click",
       [this] { UpdateBankroll(*session_.db, *session_.port, [this] { ShowBankroll(); }); });
}

void frmAddBet::mnuResetBankroll_Click() {
  if (refusedWhileBusy()) return;
  tell("mnuResetBankroll_Click", [this] {
    // The bankroll is reset only after the person confirms.
    if (!ConfirmResetBankroll(*session_.db, *session_.port)) return;
    ResetBankroll(*session_.db, *session_.port, [this] { ShowBankroll(); });
  });
}

void frmAddBet::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The window is centred only on its first show that the program itself asks for. placed_ is set
  // after any show, so later shows keep the position it has.
  if (!event->spontaneous() && !placed_) centreOnScreen(this);
  placed_ = true;
}

}  // namespace korvane
