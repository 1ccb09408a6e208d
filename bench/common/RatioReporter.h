#pragma once
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Console output as usual, then "ratio A / B" lines for the pairs asked for,
// so that a comparison measured in one run is printed by that run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(std::vector<std::pair<std::string, std::string>> pairs)
        : m_pairs(std::move(pairs)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration || r.aggregate_name == "mean")
                m_times[r.run_name.function_name] = r.GetAdjustedRealTime();
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const auto& [a, b] : m_pairs)
            if (m_times.count(a) && m_times.count(b) && m_times[b] > 0)
                std::printf("ratio %s / %s = %.2f\n", a.c_str(), b.c_str(), m_times[a] / m_times[b]);
    }

private:
    std::vector<std::pair<std::string, std::string>> m_pairs;
    std::map<std::string, double> m_times;
};
