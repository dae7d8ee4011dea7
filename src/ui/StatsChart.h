#pragma once

#include <QChartView>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class QBarSet;
class QValueAxis;

namespace korvane {

// A bar chart beside a statistics table, for what a person would rather see than read. A
// value the table shows as "N/A" has no bar. The value axis always takes in zero, so that a
// bar's height is its value and small differences do not look large.
class StatsChart : public QChartView {
  Q_OBJECT

 public:
  struct Bars {
    QString title;
    QString categoryAxisTitle;
    QString valueAxisTitle;
    QStringList categories;
    std::vector<std::optional<double>> values;     // one per category
    QString labelFormat = QStringLiteral("%.1f");  // of the value axis
    // A dashed level across the chart to compare the bars with (the field average).
    std::optional<double> reference;
    QString referenceName;
  };

  explicit StatsChart(QWidget* parent = nullptr);

  void showBars(const Bars& bars);
  QSize sizeHint() const override;

  // What the chart shows, read back from it: the title, the categories and each bar's value,
  // nullopt where no bar stands.
  QString title() const;
  QStringList categories() const;
  std::vector<std::optional<double>> barValues() const;
  QValueAxis* valueAxis() const { return valueAxis_; }

 private:
  QBarSet* set_ = nullptr;
  QValueAxis* valueAxis_ = nullptr;
  std::vector<bool> present_;
};

}  // namespace korvane
