#pragma once

#include <initializer_list>
#include <string_view>
#include <utility>

#include "core/db/Value.h"

namespace korvane {
class Recordset;
}

namespace korvane::chart {

using Field = std::pair<std::string_view, Value>;

// Adds one row as the chart readers do: a field the database refuses (text too long, a number
// out of range) is left empty and the row is added without it; a row the database refuses is
// not added. Returns whether the row was added.
bool addRow(Recordset& rs, std::initializer_list<Field> fields);

}  // namespace korvane::chart
