#include "core/results/ChartRecord.h"

#include "core/db/Recordset.h"
#include "core/results/ChartText.h"

namespace korvane::chart {

bool addRow(Recordset& rs, std::initializer_list<Field> fields) {
  rs.AddNew();
  for (const auto& [name, value] : fields) passOver([&] { rs.set(name, value); });
  if (passOver([&] { rs.Update(); })) return true;
  rs.CancelUpdate();
  return false;
}

}  // namespace korvane::chart
