/*
 * Tests helpToMan, which builds a roff manual page from a program's help texts, fetched through a
 * callback keyed by subcommand path. kHelps answers the root, "results" and "results download".
 * The first test compares the whole page; the second checks that help text is escaped so roff
 * cannot read it as commands.
 */
#include "HelpToMan.h"

#include <gtest/gtest.h>

#include <map>

namespace korvane::manpage {
namespace {

// A program with one option, a subcommand with a subcommand of its own, and a footer that
// every help repeats, as the shell's help prints them.
const std::map<std::vector<std::string>, std::string> kHelps = {
    {{},
     "Jobs from the shell.\n"
     "Usage: /build/bin/tool [OPTIONS] SUBCOMMAND\n\n"
     "Options:\n"
     "  -h,--help                   Print this help message and exit\n"
     "  --days INT:INT in [1 - 3650]=180\n"
     "                              How many days back\n\n"
     "Subcommands:\n"
     "  results                     Result charts\n\n"
     "Exit codes:\n"
     "  0    done\n"},
    {{"results"},
     "Result charts\n"
     "Usage: tool results [OPTIONS] SUBCOMMAND\n\n"
     "Options:\n"
     "  -h,--help                   Print this help message and exit\n\n"
     "Subcommands:\n"
     "  download                    One date\n\n"
     "Exit codes:\n"
     "  0    done\n"},
    {{"results", "download"},
     "One date\n"
     "Usage: tool results download [OPTIONS] DATE\n\n"
     "Positionals:\n"
     "  DATE TEXT REQUIRED          The date, M/D/YYYY\n\n"
     "Options:\n"
     "  -h,--help                   Print this help message and exit\n\n"
     "Exit codes:\n"
     "  0    done\n"},
};

std::string page() {
  // kHelps.at throws on a path it lacks, so asking for any unlisted subcommand fails the test.
  return helpToMan({"tool", "1", "jobs from the shell", "Korvane 1.1"},
                   [](const std::vector<std::string>& path) { return kHelps.at(path); });
}

TEST(HelpToMan, EverySubcommandGetsItsOwnSubsectionAndTheFooterOnce) {
  // The root usage "/build/bin/tool [OPTIONS] SUBCOMMAND" loses its folder in SYNOPSIS. The
  // "--days" entry, whose description wraps onto the next line, still becomes one .TP item. Only
  // the root's options appear under OPTIONS. Each subcommand gets a .SS headed by its usage line,
  // with its positionals as .TP items. The repeated "Exit codes" footer is written once.
  EXPECT_EQ(page(),
            ".TH \"TOOL\" 1 \"\" \"Korvane 1.1\" \"User Commands\"\n"
            ".SH NAME\n"
            "tool \\- jobs from the shell\n"
            ".SH SYNOPSIS\n"
            ".B tool\n"
            "[OPTIONS] SUBCOMMAND\n"
            ".SH DESCRIPTION\n"
            "Jobs from the shell.\n"
            ".SH \"OPTIONS\"\n"
            ".TP\n.B \"\\-h,\\-\\-help\"\nPrint this help message and exit\n"
            ".TP\n.B \"\\-\\-days INT:INT in [1 \\- 3650]=180\"\nHow many days back\n"
            ".SH \"SUBCOMMANDS\"\n"
            ".SS \"tool results [OPTIONS] SUBCOMMAND\"\n"
            "Result charts\n"
            ".SS \"tool results download [OPTIONS] DATE\"\n"
            "One date\n"
            ".TP\n.B \"DATE TEXT REQUIRED\"\nThe date, M/D/YYYY\n"
            ".SH \"EXIT CODES\"\n"
            ".TP\n.B \"0\"\ndone\n");
}

TEST(HelpToMan, TextThatRoffWouldTakeForCommandsStaysText) {
  const std::string manual =
      helpToMan({"tool", "1", "s", "K"}, [](const std::vector<std::string>&) {
        // The same help comes back for every path, and it has no Subcommands section.
        return std::string(
            "Usage: tool\n"
            ".hidden request\n"
            "'quoted start and a \\ backslash\n"
            "Notes:\n"
            "  a \"quoted\" term    read-only, not an --option-like word\n");
      });
  // A line starting with '.' or '\'' gets a "\&" in front; a lone backslash becomes "\e".
  EXPECT_NE(manual.find("\\&.hidden request\n"), std::string::npos) << manual;
  EXPECT_NE(manual.find("\\&'quoted start and a \\e backslash\n"), std::string::npos) << manual;
  // Double quotes become \(dq and every hyphen becomes \-, even in plain words.
  EXPECT_NE(
      manual.find(".B \"a \\(dqquoted\\(dq term\"\nread-only, not an \\-\\-option-like word\n"),
      std::string::npos)
      << manual;
}

}  // namespace
}  // namespace korvane::manpage
