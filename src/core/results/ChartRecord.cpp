#include "core/results/ChartRecord.h"

#include "core/db/Recordset.h"
#include "core/results/ChartText.h"

namespace korvane::chart {

bool addRow(Recordset& rs, std::initializer_list<Field> fields) {
  rs.AddNew();
  for (const Field& field : fields) passOver([&] { rs.set(field.first, field.second); });
  if (passOver([&] { rs.Update(); })) return true;
  rs.CancelUpdate();
  return false;
}

}  // namespace korvane::chart
