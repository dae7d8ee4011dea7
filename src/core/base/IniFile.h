#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace korvane {

// Settings files: text of sections, each headed "[NAME]", holding KEY=value lines. Lines
// starting with ';' are comments; CR LF and LF line ends are both read.

// The value of key in section, or "" when the file, the section or the key is missing.
// Section and key names match without regard to case. The value is trimmed of surrounding
// blanks, loses one pair of surrounding double or single quotes, and is cut to its first 31
// characters (bytes). Never fails.
std::string ReadIni(std::string_view section, std::string_view key,
                    const std::filesystem::path& file);

// The same, without the cut: for values the program's own settings never held, such as the
// web address of a track.
std::string ReadIniWhole(std::string_view section, std::string_view key,
                         const std::filesystem::path& file);

// Writes KEY=value (key upper-cased) into section, creating the file and the section when
// absent and replacing an existing key of any case in place; every other line is kept as it
// was. The file is replaced atomically, so a crash leaves either the old or the new file.
// Line breaks inside the texts are written as blanks. Returns false when the file could
// not be written (for example its folder is missing); callers that only need the
// fire-and-forget behaviour may ignore it.
bool WriteIni(std::string_view section, std::string_view key, std::string_view value,
              const std::filesystem::path& file);

}  // namespace korvane
