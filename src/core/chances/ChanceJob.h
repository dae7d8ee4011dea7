#pragma once

#include <expected>
#include <string>

#include "core/chances/ChanceFit.h"

namespace korvane {

class Job;
struct Session;

// Reads the races of the request once with the backtest's replay, on a worker of the job (its
// own connection), with progress and a stop seen between races; fits and scores them there;
// then stores the fit on the session's database. A refusal, a stop or a fit that did not
// converge stores nothing and gives the person's message.
std::expected<ChanceReport, std::string> FitWinChances(Session& s, Job& job,
                                                       const ChanceFitRequest& request);

// The job's name at the gate.
inline constexpr const char* kWinChancesJob = "Fit win chances";

}  // namespace korvane
