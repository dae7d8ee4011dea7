#pragma once

#include "core/base/NumberedError.h"

namespace korvane {

// Failures of the track database. Callers test these two numbers; every other failure
// carries the engine's own number and text.
inline constexpr int kErrDuplicateKey = 3022;
inline constexpr int kErrNoCurrentRow = 3021;
inline constexpr int kErrConversion = 3421;
inline constexpr int kErrFieldTooSmall = 3163;
inline constexpr int kErrNoSuchField = 3265;
// The file is a track database of a later version of the program.
inline constexpr int kErrNewerDatabase = 3343;

// Failures of the track database. A failure of the storage itself (a full disk, a file that
// cannot be written, is damaged or is held) stops the work (NumberedError::stopsWork).
class DbError : public NumberedError {
 public:
  using NumberedError::NumberedError;
};

}  // namespace korvane
