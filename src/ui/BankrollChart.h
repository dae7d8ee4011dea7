#pragma once

#include <QChartView>
#include <QStringList>
#include <optional>
#include <vector>

#include "core/bets/BetAnalysis.h"

class QCategoryAxis;
class QLabel;
class QLineSeries;
class QValueAxis;

namespace korvane {

// The bankroll at the end of each day of bets, one point a day from the starting balance on.
// With no bets it says so instead of drawing empty axes.
class BankrollChart : public QChartView {
  Q_OBJECT

 public:
  explicit BankrollChart(QWidget* parent = nullptr);

  void showDays(std::optional<Cents> opening, const std::vector<BankrollDay>& days);
  QSize sizeHint() const override;

  QLineSeries* series() const { return series_; }
  // The labels along the bottom, in order.
  QStringList dayLabels() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QLineSeries* series_;
  QCategoryAxis* dayAxis_;
  QValueAxis* valueAxis_;
  QLabel* lblNoBets_;
};

inline constexpr const char* kNoBetsText = "No bets yet";

}  // namespace korvane
