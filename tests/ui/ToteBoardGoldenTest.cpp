// The golden folders of tote captures read by the tote board window and by `tote parse`, side by
// side: the window's tables hold the cells the command prints, and both refuse the same texts
// with the same message.
#include <QLabel>
#include <QTableWidget>

#include "MainWindowTest.h"
#include "core/tote/ToteViewerModule.h"
#include "e2e/CliInProcess.h"
#include "support/ToteGolden.h"
#include "ui/PanelStatusBar.h"
#include "ui/frmToteBoard.h"

namespace korvane::testing {
namespace {

// A viewer that hands out a golden folder's texts in the order the board captures them: for the
// Racing Channel the win/place/show text first stands for the bet's pools view too.
class GoldenViewer : public NoToteDesktop {
 public:
  GoldenViewer(const ToteGoldenCase& c, bool link2Tote) : NoToteDesktop({}) {
    const auto text = [&c](const char* kind) {
      return c.has(kind) ? readWhole(c.file(kind, ".txt")) : std::string();
    };
    if (!link2Tote) texts_.push_back(text("wps"));
    for (const char* kind : ToteGoldenCase::kKinds) texts_.push_back(text(kind));
  }
  Search find(std::string_view) override { return Search::Found; }
  std::string clipboardText() override {
    return next_ < texts_.size() ? texts_[next_++] : std::string();
  }

 private:
  std::vector<std::string> texts_;
  std::size_t next_ = 0;
};

// The command's CSV lines as cells.
std::vector<std::vector<std::string>> csvCells(const std::string& csv) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(csv);
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> row;
    std::size_t from = 0;
    for (std::size_t comma; (comma = line.find(',', from)) != std::string::npos; from = comma + 1)
      row.push_back(line.substr(from, comma - from));
    row.push_back(line.substr(from));
    rows.push_back(row);
  }
  return rows;
}

// The window's tables as the command lays them out: the win/place/show table with the expected
// returns beside it.
std::vector<std::vector<std::string>> shownCells(const frmToteBoard& board,
                                                 const std::string& kind) {
  const auto cells = [](const QTableWidget* table, int firstColumn,
                        std::vector<std::vector<std::string>>& rows) {
    rows.resize(std::size_t(table->rowCount()));
    for (int r = 0; r < table->rowCount(); ++r)
      for (int c = firstColumn; c < table->columnCount(); ++c)
        rows[std::size_t(r)].push_back(table->item(r, c)->text().toStdString());
  };
  std::vector<std::vector<std::string>> rows;
  if (kind == "wps") {
    cells(board.GridWPS, 0, rows);
    cells(board.GridReturn, 1, rows);
  } else {
    cells(kind == "perfecta" ? board.GridPerfecta : board.GridQuinela, 0, rows);
  }
  return rows;
}

class ToteBoardGoldenTest : public MainWindowTest,
                            public ::testing::WithParamInterface<ToteGoldenCase> {};

TEST_P(ToteBoardGoldenTest, TheWindowShowsWhatTheCommandPrints) {
  ASSERT_TRUE(startUpWith(0));
  port.boxes.clear();
  const ToteGoldenCase& c = GetParam();
  const bool link2Tote = std::find(c.args.begin(), c.args.end(), "link2tote") != c.args.end();
  // No card on the main window: the command is run without one too.
  auto* board = new frmToteBoard(
      session, *window, [&c, link2Tote] { return std::make_unique<GoldenViewer>(c, link2Tote); });
  if (link2Tote) board->mnuBoard_Click(0);
  board->Form_Load();

  for (const std::string kind : ToteGoldenCase::kKinds) {
    if (!c.has(kind)) continue;
    SCOPED_TRACE(kind);
    if (c.refused(kind)) {
      const CliResult run = runInProcess(c.parse(kind));
      ASSERT_EQ(run.code, 1);
      // The same box for the person; or the note the status bar shows, which ends the command's
      // message.
      if (!port.boxTexts().empty()) {
        EXPECT_EQ(port.boxTexts().front() + "\n", run.err);
      } else {
        const std::string note = run.err.substr(run.err.find("  ") + 2);
        EXPECT_NE(
            board->sbStatus->panel(1)->text().toStdString().find(note.substr(0, note.size() - 1)),
            std::string::npos)
            << run.err;
      }
      for (const auto& row : shownCells(*board, kind))
        for (const std::string& cell : row) EXPECT_EQ(cell, "");  // nothing shown
      continue;
    }
    const CliResult run = runInProcess(c.parse(kind, true));
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(shownCells(*board, kind), csvCells(run.out));
  }
  board->close();
}

INSTANTIATE_TEST_SUITE_P(Captures, ToteBoardGoldenTest,
                         ::testing::ValuesIn(toteGoldenCases(KORVANE_FIXTURES_DIR "/tote")),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace korvane::testing
