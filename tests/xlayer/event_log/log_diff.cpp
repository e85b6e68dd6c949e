/*
 * Cuts two logs into scenarios and matches the lines of one scenario at a time. diff_logs splits
 * both logs, walks the first log's scenario names and then those only the second has, and lets
 * diff_scenario append to one shared result. The order of the result is thus fixed by the inputs,
 * so it can be compared with an expected list.
 */
#include "log_diff.h"

#include <algorithm>
#include <map>

namespace tarn::test {

namespace {

using Lines = std::vector<std::string>;

// Scenario names in the order met, and the lines of each.
struct Scenarios {
    std::vector<std::string> order;
    std::map<std::string, Lines> lines;
};

Scenarios split(const Lines& log) {
    Scenarios s;
    std::string current;
    // Lines before the first header go under the empty name, which has to be listed here or
    // diff_logs would pass over them.
    s.order.push_back(current);
    for (const std::string& l : log) {
        if (l.rfind("== ", 0) == 0) {
            current = l.substr(3);
            if (!s.lines.count(current)) {
                s.order.push_back(current);
            }
            s.lines[current];
            continue;
        }
        s.lines[current].push_back(l);
    }
    return s;
}

void diff_scenario(const std::string& name, const Lines& a, const Lines& b,
                   std::vector<LogDifference>& out) {
    // common[i][j]: the longest common subsequence of a[i..] and b[j..].
    std::vector<std::vector<size_t>> common(a.size() + 1, std::vector<size_t>(b.size() + 1));
    // Filled from the end, since each cell needs the next row and column; the extra row and column
    // stay 0.
    for (size_t i = a.size(); i-- > 0;) {
        for (size_t j = b.size(); j-- > 0;) {
            common[i][j] = a[i] == b[j] ? common[i + 1][j + 1] + 1
                                        : std::max(common[i + 1][j], common[i][j + 1]);
        }
    }
    size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        if (i < a.size() && j < b.size() && a[i] == b[j]) {
            ++i;
            ++j;
        } else if (j == b.size() || (i < a.size() && common[i + 1][j] >= common[i][j + 1])) {
            // On a tie the first log's line goes out first: "three" against "THREE" gives '-' and
            // then '+'.
            out.push_back({name, '-', a[i++]});
        } else {
            out.push_back({name, '+', b[j++]});
        }
    }
}

} // namespace

void PrintTo(const LogDifference& d, std::ostream* os) {
    *os << "\n  " << d.scenario << ": " << d.side << " " << d.line;
}

std::vector<LogDifference> diff_logs(const Lines& first, const Lines& second) {
    const Scenarios a = split(first);
    const Scenarios b = split(second);
    std::vector<std::string> names = a.order;
    for (const std::string& n : b.order) {
        if (std::find(names.begin(), names.end(), n) == names.end()) {
            names.push_back(n);
        }
    }
    std::vector<LogDifference> out;
    const Lines none;
    for (const std::string& n : names) {
        const auto in_a = a.lines.find(n);
        const auto in_b = b.lines.find(n);
        diff_scenario(n, in_a == a.lines.end() ? none : in_a->second,
                      in_b == b.lines.end() ? none : in_b->second, out);
    }
    return out;
}

} // namespace tarn::test
