#pragma once

#include <QChartView>
#include <vector>

#include "core/bets/BetAnalysis.h"

class QDateTimeAxis;
class QLineSeries;
class QValueAxis;

namespace korvane {

// The bankroll after each recorded bet, drawn over the dates of the bets' races.
class BankrollChart : public QChartView {
  Q_OBJECT

 public:
  explicit BankrollChart(QWidget* parent = nullptr);

  void showPoints(const std::vector<BankrollPoint>& points);
  QSize sizeHint() const override;

  QLineSeries* series() const { return series_; }

 private:
  QLineSeries* series_;
  QDateTimeAxis* dateAxis_;
  QValueAxis* valueAxis_;
};

}  // namespace korvane
