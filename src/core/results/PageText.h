#pragma once

#include <string>
#include <string_view>

namespace korvane {

// Track pages are cut by column on single-byte text (Windows-1252), so that column N is byte N.
// Pieces are stored and shown as UTF-8.

// The page as single-byte text. A body that declares or proves itself UTF-8 is brought back to
// Windows-1252 (characters it lacks become '?'); any other body is taken as it is.
std::string toSingleByte(std::string_view body, std::string_view contentType = {});

// One piece of single-byte text as UTF-8 ("70\xBD" becomes "70½").
std::string singleByteToUtf8(std::string_view text);

}  // namespace korvane
