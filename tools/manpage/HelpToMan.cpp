#include "HelpToMan.h"

#include <algorithm>
#include <string_view>

#include "core/base/Text.h"

namespace korvane::manpage {

namespace {

// A term and its description as the help lists them ("  --date TEXT   The date"); a line
// without a description stands as a sentence of its own.
struct Entry {
  std::string term;
  std::string description;
  bool operator==(const Entry&) const = default;
};

struct Block {
  std::string heading;  // without its colon
  std::vector<Entry> entries;
  bool operator==(const Block&) const = default;
};

struct Help {
  std::string usage;  // after "Usage: "
  std::vector<std::string> description;
  std::vector<Block> blocks;
};

// Continuation lines of a description stand deeper than any term.
constexpr std::size_t kContinuationIndent = 8;

std::size_t indentOf(std::string_view line) {
  const std::size_t first = line.find_first_not_of(' ');
  return first == std::string_view::npos ? line.size() : first;
}

bool isHeading(std::string_view line) {
  return !line.empty() && line.front() != ' ' && line.back() == ':' &&
         line.find(": ") == std::string_view::npos;
}

Entry readEntry(std::string_view line) {
  const std::string_view text = trimSpaces(line);
  const std::size_t gap = text.find("  ");
  if (gap == std::string_view::npos) return {std::string(text), {}};
  return {std::string(text.substr(0, gap)), std::string(trimSpaces(text.substr(gap)))};
}

Help readHelp(std::string_view text) {
  Help help;
  Block* block = nullptr;
  for (const std::string_view raw : splitLines(text)) {
    const std::string_view line = trimSpaces(raw).empty() ? std::string_view() : raw;
    if (line.empty()) continue;
    if (line.starts_with("Usage: ")) {
      help.usage = trimSpaces(line.substr(7));
    } else if (isHeading(line)) {
      help.blocks.push_back({std::string(line.substr(0, line.size() - 1)), {}});
      block = &help.blocks.back();
    } else if (line.front() != ' ' || !block) {
      help.description.emplace_back(trimSpaces(line));
    } else if (indentOf(line) >= kContinuationIndent && !block->entries.empty()) {
      std::string& description = block->entries.back().description;
      description += (description.empty() ? "" : " ") + std::string(trimSpaces(line));
    } else {
      block->entries.push_back(readEntry(line));
    }
  }
  return help;
}

// Text as roff shows it literally: backslashes doubled, a dash that starts a word (an option)
// a minus sign, and a line that would start with a control character guarded.
std::string roff(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-' && (i == 0 || text[i - 1] == '-' || text[i - 1] == ' ' ||
                            text[i - 1] == ',' || text[i - 1] == '[' || text[i - 1] == '(')) {
      out += "\\-";
    } else {
      out += c;
    }
  }
  if (!out.empty() && (out.front() == '.' || out.front() == '\'')) out.insert(0, "\\&");
  return out;
}

std::string quoted(std::string_view text) {
  return '"' + replaceAll(roff(text), "\"", "\\(dq") + '"';
}

// The usage line with the name the program is typed by, whatever path it was run from.
std::string usageWithName(const std::string& usage, const std::string& name) {
  const std::size_t end = usage.find(' ');
  return name + (end == std::string::npos ? "" : usage.substr(end));
}

bool isHelpOption(const Entry& entry) {
  return entry.term.starts_with("-h,") || entry.term.starts_with("-h, ");
}

void writeEntries(std::string& page, const Block& block, bool skipHelpOption) {
  for (const Entry& entry : block.entries) {
    if (skipHelpOption && isHelpOption(entry)) continue;
    if (entry.description.empty()) {
      page += ".PP\n" + roff(entry.term) + "\n";
    } else {
      page += ".TP\n.B " + quoted(entry.term) + "\n" + roff(entry.description) + "\n";
    }
  }
}

bool isSubcommandList(const Block& block) {
  return equalsNoCase(block.heading, "Subcommands");
}

// One subsection per subcommand, depth first, each with its own options; a block the page has
// already shown (a footer that every subcommand's help repeats) is left out.
void writeSubcommands(std::string& page, const PageHeader& header, const HelpOf& helpOf,
                      const std::vector<Block>& shown, const std::vector<std::string>& path,
                      const Block& list) {
  for (const Entry& entry : list.entries) {
    std::vector<std::string> subPath = path;
    subPath.push_back(entry.term);
    const Help help = readHelp(helpOf(subPath));
    page += ".SS " + quoted(usageWithName(help.usage, header.name)) + "\n";
    for (const std::string& line : help.description) page += roff(line) + "\n";
    for (const Block& block : help.blocks)
      if (!isSubcommandList(block) && std::ranges::find(shown, block) == shown.end())
        writeEntries(page, block, true);
    for (const Block& block : help.blocks)
      if (isSubcommandList(block)) writeSubcommands(page, header, helpOf, shown, subPath, block);
  }
}

}  // namespace

std::string helpToMan(const PageHeader& header, const HelpOf& helpOf) {
  const Help help = readHelp(helpOf({}));
  std::string page = ".TH " + quoted(upperAscii(header.name)) + " " + header.section + " \"\" " +
                     quoted(header.source) + " \"User Commands\"\n";
  page += ".SH NAME\n" + roff(header.name) + " \\- " + roff(header.summary) + "\n";
  const std::size_t arguments = help.usage.find(' ');
  page += ".SH SYNOPSIS\n.B " + roff(header.name) + "\n";
  if (arguments != std::string::npos) page += roff(help.usage.substr(arguments + 1)) + "\n";
  page += ".SH DESCRIPTION\n";
  for (const std::string& line : help.description) page += roff(line) + "\n";
  for (const Block& block : help.blocks) {
    page += ".SH " + quoted(upperAscii(block.heading)) + "\n";
    if (isSubcommandList(block))
      writeSubcommands(page, header, helpOf, help.blocks, {}, block);
    else
      writeEntries(page, block, false);
  }
  return page;
}

}  // namespace korvane::manpage
