/*
 * Turns typed or stored text into the tote board's figures and refuses anything out of range, so
 * the caller keeps what it had. read fills a ToteSettings from the settings file and keeps each
 * default where a key gives no usable number.
 */
#include "core/tote/ToteSettings.h"

#include "core/base/IniFile.h"
#include "core/base/Numbers.h"

namespace korvane {

// Both ends are accepted, so 0 and 100 are valid figures.
std::optional<double> ReadToteFigure(std::string_view text) {
  const auto value = ToDouble(text);
  if (!value || *value < 0 || *value > 100) return std::nullopt;
  return *value;
}

std::optional<std::int16_t> ReadTakeout(std::string_view text) {
  const auto value = ToInteger16(text);
  // The highest takeout accepted is 99; at 100 the pools would keep nothing to pay.
  if (!value || *value < 0 || *value > 99) return std::nullopt;
  return value;
}

ToteSettings ToteSettings::read(const std::filesystem::path& globalSettings) {
  ToteSettings settings;
  // A key that reads as nullopt leaves the default untouched; for example, "150" for late money
  // keeps 3.
  const auto figure = [&](std::string_view key, double& value) {
    if (const auto read = ReadToteFigure(ReadIni("SETTINGS", key, globalSettings))) value = *read;
  };
  figure(kLateMoneyKey, settings.lateMoneyPoints);
  figure(kEdgeKey, settings.edgePercent);
  return settings;
}

}  // namespace korvane
