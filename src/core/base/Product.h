#pragma once

namespace korvane {

// What the program calls itself: captions, message boxes, the about texts.
inline constexpr int kVersionMajor = KORVANE_VERSION_MAJOR;
inline constexpr int kVersionMinor = KORVANE_VERSION_MINOR;
inline constexpr const char* kVersionText = KORVANE_VERSION_TEXT;  // "major.minor"
inline constexpr const char* kProductName = "Korvane";
inline constexpr const char* kCompanyName = "Korvane Software";
inline constexpr const char* kLegalCopyright = "Copyright (C) 2026 Korvane Software";

}  // namespace korvane
