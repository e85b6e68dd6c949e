// Line-by-line differences between two event logs, scenario by scenario.
//
// A log is a list of lines; "== name" starts a scenario. Within each
// scenario the lines are matched as a longest common subsequence, so that
// an event only one side reports shows as one difference and the events
// after it still pair up.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace tarn::test {

struct LogDifference {
    std::string scenario;
    char side; // '-': only in the first log, '+': only in the second
    std::string line;
    bool operator==(const LogDifference&) const = default;
};

// "scenario: side line", as test failures print it.
void PrintTo(const LogDifference& d, std::ostream* os);

std::vector<LogDifference> diff_logs(const std::vector<std::string>& first,
                                     const std::vector<std::string>& second);

} // namespace tarn::test
