// Pages of every layout that differ from a whole page only in markup the layout does not
// promise (paragraphs, letter case of tags, line ends, attributes, blank lines, a missing
// "</html>"): each is read as whole and stores exactly what the plain page stores.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "core/db/Schema.h"
#include "core/db/Session.h"
#include "core/handicap/RaceProgram.h"
#include "core/results/ChartPage.h"
#include "core/results/ResultsDownloader.h"
#include "support/CaseName.h"
#include "support/FakeUserPort.h"
#include "support/ScratchFolder.h"
#include "unit/results/ChartTestSupport.h"

namespace korvane::testing {
namespace {

namespace fs = std::filesystem;

// Every golden case lives in its own subfolder under the fixtures' markup folder.
fs::path markupDir() {
  return fs::path(KORVANE_FIXTURES_DIR) / "markup";
}

struct MarkupCase {
  std::string kind;  // "charts" or "entries"
  Track track;
  CalendarDate date;
  std::string card;
  fs::path folder;
};

// case.ini holds key=value lines. Each line splits at its first '=', so a value may itself contain
// '='. Lines without '=' are skipped, and a repeated key keeps its last value. A missing track key
// makes std::stoi throw on the empty text.
MarkupCase loadCase(const fs::path& folder) {
  std::map<std::string, std::string> values;
  std::ifstream in(folder / "case.ini");
  std::string line;
  while (std::getline(in, line)) {
    const auto eq = line.find('=');
    if (eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
  }
  return {values["kind"], Track(std::stoi(values["track"])),
          CalendarDate::parse(values["date"]).value(), values["card"], folder};
}

// The plain page is the entry whose stem is "base", whatever its extension; an empty path comes
// back when there is none.
fs::path basePage(const fs::path& folder) {
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().stem() == "base") return entry.path();
  return {};
}

// Every variant page of every folder, as "folder/file".
std::vector<std::string> variantNames() {
  std::vector<std::string> names;
  for (const auto& folder : fs::directory_iterator(markupDir())) {
    if (!folder.is_directory()) continue;
    for (const auto& file : fs::directory_iterator(folder.path())) {
      const std::string stem = file.path().stem().string();
      if (stem == "base" || file.path().filename() == "case.ini") continue;
      names.push_back(folder.path().filename().string() + "/" + file.path().filename().string());
    }
  }
  // directory_iterator gives no defined order, so sorting keeps test names and test order stable
  // from run to run.
  std::sort(names.begin(), names.end());
  return names;
}

// The folders of HTML pages (a text page has no close to miss).
std::vector<std::string> htmlFolderNames() {
  std::vector<std::string> names;
  // A .txt base page marks a text layout, which has no closing tag to cut before.
  for (const auto& folder : fs::directory_iterator(markupDir()))
    if (folder.is_directory() && basePage(folder.path()).extension() != ".txt")
      names.push_back(folder.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class PageMarkup : public ::testing::Test {
 protected:
  // Chart pages and entries pages have separate completeness checks; entries use the layout the
  // track uses on the case's date.
  bool whole(const MarkupCase& c, const std::string& page) {
    if (c.kind == "charts") return isWholeChartPage(page, chartContext(c));
    return isEntriesPage(page, c.track, c.track.entriesLayout(c.date));
  }

  // What a page leaves in a fresh database, with what the reader kept of it.
  std::string stored(const MarkupCase& c, const std::string& page) {
    // Each call gets its own numbered folder and database, so the plain page and the variant never
    // see each other's rows.
    const fs::path home = folder_ / std::to_string(++databases_);
    fs::create_directories(home);
    Session s(AppPaths(home), port_, c.date.addDays(1));
    s.selectTrack(c.track);
    writeTemplateDatabase(home / "track.mdb");
    s.db = TrackDatabase::open(home / "track.mdb");
    std::string kept;
    if (c.kind == "charts") {
      ChartContext context = chartContext(c);
      // Splitting works on the page text passed in; the fetch callback just returns an empty page.
      ResultsDownloader downloader(s, [](const std::string&) { return FetchedPage(""); });
      const auto tally = downloader.SplitChartPage(page, context);
      kept = "stored " + std::to_string(tally.stored) + "\n";
    } else {
      RaceProgram program;
      program.ParseEntries(page, c.track, c.date,
                           c.card == "Evening" ? CardTime::Evening : CardTime::Afternoon, *s.db,
                           port_);
      // For entries, the kept text is each race's DogID list, header and information, one line per
      // race from race 1.
      for (int i = 1; i <= program.raceCount(); ++i)
        kept +=
            program.RaceDogIDs[i] + "|" + program.RaceHeaders[i] + "|" + program.RaceInfo[i] + "\n";
    }
    // The table dump is appended, so equal strings mean both the parse and the stored rows match.
    return kept + dumpTables(*s.db->dbTrack);
  }

  static ChartContext chartContext(const MarkupCase& c) {
    ChartContext context;
    context.track = c.track;
    context.calendarDate = c.date;
    // ChartDate is set only for tracks whose chart date comes from the download; for other tracks
    // it keeps its default.
    if (c.track.chartDateFromDownload()) context.ChartDate = c.date.text();
    context.ChartTimeOfDay = c.card;
    return context;
  }

  ScratchFolder folder_;
  FakeUserPort port_;
  int databases_ = 0;
};

class PageMarkupVariant : public PageMarkup, public ::testing::WithParamInterface<std::string> {};

TEST_P(PageMarkupVariant, IsWholeAndStoresWhatThePlainPageStores) {
  const fs::path file = markupDir() / GetParam();
  const MarkupCase c = loadCase(file.parent_path());
  const std::string base = readBytes(basePage(c.folder));
  const std::string page = readBytes(file);
  ASSERT_FALSE(page.empty());
  // The plain page must itself be whole, so a broken fixture fails here rather than as a variant
  // mismatch.
  ASSERT_TRUE(whole(c, base));
  EXPECT_TRUE(whole(c, page));

  const std::string expected = stored(c, base);
  // Guards against a trivial pass in which both pages store nothing and compare equal.
  ASSERT_NE(expected.find("\nDogs\n1|"), std::string::npos) << "the plain page stores no dog";
  EXPECT_EQ(stored(c, page), expected);
}

INSTANTIATE_TEST_SUITE_P(Goldens, PageMarkupVariant, ::testing::ValuesIn(variantNames()),
                         [](const auto& info) { return caseName(info.param); });

class PageMarkupCut : public PageMarkup, public ::testing::WithParamInterface<std::string> {};

// The close of the document is what tells a whole HTML page from one cut short.
TEST_P(PageMarkupCut, APageCutBeforeItsCloseIsNotWhole) {
  const MarkupCase c = loadCase(markupDir() / GetParam());
  const std::string base = readBytes(basePage(c.folder));
  // The last "</body>" marks the close. Both cuts, one just before it and one at half the page,
  // must fail the check.
  const std::size_t close = base.rfind("</body>");
  ASSERT_NE(close, std::string::npos);
  for (const std::string& cut : {base.substr(0, close), base.substr(0, base.size() / 2)})
    EXPECT_FALSE(whole(c, cut)) << cut.substr(cut.size() > 80 ? cut.size() - 80 : 0);
}

INSTANTIATE_TEST_SUITE_P(Goldens, PageMarkupCut, ::testing::ValuesIn(htmlFolderNames()),
                         [](const auto& info) { return caseName(info.param); });

}  // namespace
}  // namespace korvane::testing
