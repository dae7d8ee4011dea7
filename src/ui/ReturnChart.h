#pragma once

#include <QChartView>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/backtest/BacktestOutcome.h"

class QLineSeries;
class QAreaSeries;
class QValueAxis;

namespace korvane {

// The running net return (dollars won less dollars bet) of the best Win, Place and Show ROI sets
// over the race range, race by race; the races kept out of the sweep are shaded.
class ReturnChart : public QChartView {
  Q_OBJECT

 public:
  explicit ReturnChart(QWidget* parent = nullptr);

  // series: Win, Place and Show; holdoutFrom: the first race scored out of sample.
  void showReturns(const std::array<std::vector<ReturnPoint>, 3>& series,
                   std::optional<std::int64_t> holdoutFrom);
  void clearReturns();

  QSize sizeHint() const override;

  // What the chart shows, read back from it.
  std::vector<QLineSeries*> lines() const { return lines_; }
  // The shaded span's first and last RaceID, when there is one.
  std::optional<std::pair<double, double>> shadedSpan() const;

 private:
  std::vector<QLineSeries*> lines_;
  QAreaSeries* shade_ = nullptr;
};

}  // namespace korvane
