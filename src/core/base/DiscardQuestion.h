#pragma once

#include <string_view>

#include "core/base/UserPort.h"

namespace korvane {

// A port that can put the default on the safe answer of a question. The windows' boxes do;
// a port without it (the command line defaults to No already) asks the plain question.
class AsksToDiscard {
 public:
  virtual ~AsksToDiscard() = default;
  virtual Answer askToDiscard(std::string_view text, Buttons buttons, Icon icon,
                              std::string_view title) = 0;
};

// A question whose Yes (or OK) throws stored data away: No (or Cancel) is its default answer,
// so that Enter pressed out of habit keeps the data.
inline Answer AskToDiscard(UserPort& port, std::string_view text, Buttons buttons, Icon icon,
                           std::string_view title = {}) {
  if (auto* safe = dynamic_cast<AsksToDiscard*>(&port))
    return safe->askToDiscard(text, buttons, icon, title);
  return port.ask(text, buttons, icon, title);
}

}  // namespace korvane
