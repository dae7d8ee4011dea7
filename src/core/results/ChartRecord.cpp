/*
 * Adds one row through a recordset, running each field write and the final Update inside passOver
 * so that a refused field is skipped and a refused row is cancelled.
 */
#include "core/results/ChartRecord.h"

#include "core/base/NumberedError.h"
#include "core/db/Recordset.h"

namespace korvane::chart {

bool addRow(Recordset& rs, std::initializer_list<Field> fields) {
  rs.AddNew();
  for (const Field& field : fields) passOver([&] { rs.set(field.first, field.second); });
  if (passOver([&] { rs.Update(); })) return true;
  rs.CancelUpdate();
  return false;
}

}  // namespace korvane::chart
