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

class DbError : public NumberedError {
 public:
  using NumberedError::NumberedError;
};

}  // namespace korvane
