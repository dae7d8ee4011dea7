/*
 * Reads and edits settings files held as a list of lines, each keeping its own line end. A read
 * loads the whole file, drops a UTF-8 byte order mark, splits the lines, finds the section header
 * and then the key inside that section, and returns the unquoted value. A write parses the same
 * way, changes or inserts one line, and puts the text back together with the mark and the original
 * line ends. It hands the result to replaceFile, which writes a temporary beside the target, syncs
 * it and renames it over the target. Nothing is cached, so every call reads the file again.
 */
#include "core/base/IniFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>
#include <vector>

#include "core/base/Text.h"

namespace korvane {

namespace {

// This is the byte cut that ReadIni applies.
constexpr std::size_t kMaxValueLength = 31;

// One line of the file: its text and its own line end ("\r\n", "\n" or "" for the last).
struct Line {
  std::string text;
  std::string end;
};

std::optional<std::string> readWholeFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return std::nullopt;
  return content;
}

// Because each line keeps its end, untouched lines are written back byte for byte. For example,
// "a\r\nb" gives {"a","\r\n"} and {"b",""}. A '\r' that is not just before '\n' stays in the text.
std::vector<Line> linesWithTheirEnds(std::string_view content) {
  std::vector<Line> lines;
  while (!content.empty()) {
    const std::size_t newline = content.find('\n');
    if (newline == std::string_view::npos) {
      lines.push_back({std::string(content), ""});
      break;
    }
    std::size_t textEnd = newline;
    if (textEnd > 0 && content[textEnd - 1] == '\r') --textEnd;
    lines.push_back({std::string(content.substr(0, textEnd)),
                     std::string(content.substr(textEnd, newline + 1 - textEnd))});
    content.remove_prefix(newline + 1);
  }
  return lines;
}

// The section name when the line is a section header.
std::optional<std::string_view> sectionOf(std::string_view line) {
  // For example, "  [ Name ] ; x" gives "Name". With no ']', the rest of the line is taken as the
  // name.
  line = trimSpacesAndTabs(line);
  if (line.empty() || line.front() != '[') return std::nullopt;
  line.remove_prefix(1);
  const std::size_t close = line.find(']');
  if (close != std::string_view::npos) line = line.substr(0, close);
  return trimSpacesAndTabs(line);
}

bool isComment(std::string_view line) {
  line = trimSpacesAndTabs(line);
  return !line.empty() && line.front() == ';';
}

// The key of a KEY=value line; nullopt for comments, headers and lines without '='.
std::optional<std::string_view> keyOf(std::string_view line) {
  // Comment and header lines never yield a key, even when they hold '='. "=x" yields an empty key.
  if (isComment(line) || sectionOf(line)) return std::nullopt;
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  return trimSpacesAndTabs(line.substr(0, equals));
}

std::string_view valueOf(std::string_view line) {
  // This is only called on lines that keyOf accepted, so '=' is present. Quotes are removed only
  // when both ends are the same quote: 'a" is kept whole.
  std::string_view value = trimSpacesAndTabs(line.substr(line.find('=') + 1));
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return value;
}

// Where a section's lines are: its header and one past its last line.
struct SectionRange {
  std::size_t header;
  std::size_t end;
};

// Only the first matching header counts, and its section runs to the next header. A later section
// of the same name is never seen.
std::optional<SectionRange> findSection(const std::vector<Line>& lines, std::string_view name) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto found = sectionOf(lines[i].text);
    if (!found || !equalsNoCase(*found, name)) continue;
    std::size_t end = i + 1;
    while (end < lines.size() && !sectionOf(lines[end].text)) ++end;
    return SectionRange{i, end};
  }
  return std::nullopt;
}

std::optional<std::size_t> findKey(const std::vector<Line>& lines, SectionRange section,
                                   std::string_view key) {
  // The first matching key in the section wins.
  for (std::size_t i = section.header + 1; i < section.end; ++i) {
    const auto found = keyOf(lines[i].text);
    if (found && equalsNoCase(*found, key)) return i;
  }
  return std::nullopt;
}

// This keeps a value on one line, so that it cannot start a new key or section.
std::string withoutLineBreaks(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return result;
}

// The loop carries on after partial writes and retries when the call is interrupted.
bool writeAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t written = ::write(fd, data.data(), data.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(std::size_t(written));
  }
  return true;
}

// Writes content to a new file beside target, flushes it to disk and renames it over target.
bool replaceFile(const std::filesystem::path& file, std::string_view content) {
  // The pid together with a counter shared across threads makes temporary names differ between
  // processes and between calls. O_EXCL refuses a name that already exists, and up to 100 names
  // are tried.
  static std::atomic<unsigned> counter{0};
  std::error_code error;
  // A settings file that is a link stays one: the file it points to is replaced.
  std::filesystem::path target = file;
  if (std::filesystem::is_symlink(file, error)) {
    // For a dangling link canonical fails, and nothing is written.
    target = std::filesystem::canonical(file, error);
    if (error) return false;
  }
  const bool exists = std::filesystem::exists(target, error);

  struct stat original {};
  // An existing file's permissions are copied onto the temporary. A new file gets 0666 as narrowed
  // by the umask.
  const bool haveMode = exists && ::stat(target.c_str(), &original) == 0;

  std::filesystem::path temporary;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temporary = target;
    temporary += ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;

  bool ok = writeAll(fd, content);
  // The mask keeps the permission and special bits and drops the file-type bits.
  if (ok && haveMode) ok = ::fchmod(fd, original.st_mode & 07777) == 0;
  if (ok) ok = ::fsync(fd) == 0;
  // close runs even after an earlier failure, so the descriptor is not left open.
  ok = ::close(fd) == 0 && ok;
  if (ok) {
    std::filesystem::rename(temporary, target, error);
    ok = !error;
  }
  // The temporary is removed on any failure, so no .tmp file is left behind.
  if (!ok) {
    std::filesystem::remove(temporary, error);
    return false;
  }

  // Make the rename itself durable.
  const std::filesystem::path folder =
      target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
  // A folder that cannot be opened or synced is not reported, because the file has already been
  // replaced.
  const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd >= 0) {
    ::fsync(folderFd);
    ::close(folderFd);
  }
  return true;
}

}  // namespace

namespace {

std::string readValue(std::string_view section, std::string_view key,
                      const std::filesystem::path& file, std::size_t maxLength) {
  // Any exception, such as a failed allocation, gives "", so a read never throws.
  try {
    const auto content = readWholeFile(file);
    if (!content) return {};
    std::string_view text = *content;
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);

    const std::vector<Line> lines = linesWithTheirEnds(text);
    const auto range = findSection(lines, trimSpacesAndTabs(section));
    if (!range) return {};
    const auto index = findKey(lines, *range, trimSpacesAndTabs(key));
    if (!index) return {};
    // The cut counts bytes, so a multi-byte character can be split.
    return std::string(valueOf(lines[*index].text).substr(0, maxLength));
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace

std::string ReadIni(std::string_view section, std::string_view key,
                    const std::filesystem::path& file) {
  return readValue(section, key, file, kMaxValueLength);
}

std::string ReadIniWhole(std::string_view section, std::string_view key,
                         const std::filesystem::path& file) {
  return readValue(section, key, file, std::string::npos);
}

bool WriteIni(std::string_view section, std::string_view key, std::string_view value,
              const std::filesystem::path& file) {
  try {
    std::string content;
    std::error_code error;
    // A missing file starts from empty content. An existing file that cannot be read returns false
    // instead of being overwritten.
    if (std::filesystem::exists(file, error)) {
      auto read = readWholeFile(file);
      if (!read) return false;
      content = std::move(*read);
    }

    std::string bom;
    if (content.starts_with("\xEF\xBB\xBF")) {
      bom = content.substr(0, 3);
      content.erase(0, 3);
    }
    std::vector<Line> lines = linesWithTheirEnds(content);
    // New lines follow the file's own line ends.
    const std::string lineEnd = !lines.empty() && lines.front().end == "\r\n" ? "\r\n" : "\n";

    // findKey ignores case, so "takeout" replaces an existing "Takeout=5" line, which is rewritten
    // as TAKEOUT=...
    const std::string upperKey = upperAscii(trimSpacesAndTabs(withoutLineBreaks(key)));
    const std::string sectionName(trimSpacesAndTabs(withoutLineBreaks(section)));
    const std::string newLine = upperKey + "=" + withoutLineBreaks(value);

    const auto insertAt = [&](std::size_t index, Line line) {
      // When the line before is the file's last one with no end, it gets one, so the new line is
      // not joined onto it.
      if (index > 0 && lines[index - 1].end.empty()) lines[index - 1].end = lineEnd;
      lines.insert(lines.begin() + std::ptrdiff_t(index), std::move(line));
    };

    if (const auto range = findSection(lines, sectionName)) {
      if (const auto index = findKey(lines, *range, upperKey)) {
        // The old line's spacing and quotes are lost, but its line end is kept.
        lines[*index].text = newLine;
      } else {
        // After the section's last non-blank line, so blank separators stay below it.
        std::size_t at = range->end;
        while (at > range->header + 1 && trimSpacesAndTabs(lines[at - 1].text).empty()) --at;
        insertAt(at, {newLine, lineEnd});
      }
    } else {
      // A new section is appended at the end of the file.
      insertAt(lines.size(), {"[" + sectionName + "]", lineEnd});
      insertAt(lines.size(), {newLine, lineEnd});
    }

    std::string output = bom;
    for (const Line& line : lines) output += line.text + line.end;
    return replaceFile(file, output);
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace korvane
