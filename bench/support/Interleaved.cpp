/*
 * Times a report against an anchor, alternating which runs first, and reduces the repetitions to
 * medians. It then prints one aligned line per comparison. CompareInterleaved does the timing; the
 * step form wraps work that returns nothing as work that always succeeds. Both print functions
 * share one line format and differ only in the figure they show.
 */
#include "bench/support/Interleaved.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

namespace kestrune {

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    // For an even count the two middle values are averaged: sorted times 3, 5, 8, 10 give (5 + 8)
    // / 2 = 6.5.
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double TimeMs(const std::function<bool()>& work, bool* failed)
{
    QElapsedTimer clock;
    clock.start();
    if (!work())
        *failed = true;
    // The clock is read after the work has returned, so a failing run is still timed; the failure
    // is only recorded.
    return double(clock.nsecsElapsed()) / 1e6;
}

Interleaved CompareInterleaved(const std::function<bool()>& report, const std::function<bool()>& anchor, int repetitions)
{
    Interleaved result;
    result.repetitions = repetitions;
    // The warm-up pair is not recorded, but a failure in it still marks the whole result failed.
    TimeMs(report, &result.failed);
    TimeMs(anchor, &result.failed);
    std::vector<double> reportMs, anchorMs, ratios, speedUps;
    for (int i = 0; i < repetitions; ++i) {
        double r = 0;
        double a = 0;
        if (i % 2 == 0) {
            r = TimeMs(report, &result.failed);
            a = TimeMs(anchor, &result.failed);
        } else {
            a = TimeMs(anchor, &result.failed);
            r = TimeMs(report, &result.failed);
        }
        reportMs.push_back(r);
        anchorMs.push_back(a);
        // A zero time gives 0 instead of a division by zero. Because the median is taken over
        // per-pair quotients, the printed ratio need not equal reportMs / anchorMs.
        ratios.push_back(a > 0 ? r / a : 0);
        speedUps.push_back(r > 0 ? a / r : 0);
    }
    result.reportMs = Median(reportMs);
    result.anchorMs = Median(anchorMs);
    result.ratio = Median(ratios);
    result.speedUp = Median(speedUps);
    return result;
}

Interleaved CompareInterleavedSteps(const std::function<void()>& report, const std::function<void()>& anchor,
                                    int repetitions)
{
    const auto done = [](const std::function<void()>& step) {
        // The lambda captures step by reference, which holds only because the wrappers are used
        // within this call, while report and anchor are still alive.
        return [&step] {
            step();
            return true;
        };
    };
    return CompareInterleaved(done(report), done(anchor), repetitions);
}

namespace {

void printLine(const char* what, const char* anchor, const Interleaved& result, const char* figure, double value,
               const char* goal)
{
    std::printf("%-40s %9.1f ms   %s %9.1f ms   %s %.2f (median of %d)%s%s%s\n", what, result.reportMs, anchor,
                result.anchorMs, figure, value, result.repetitions, goal ? "   goal " : "", goal ? goal : "",
                result.failed ? "   FAILED" : "");
    std::fflush(stdout);
}

} // namespace

void PrintRatio(const char* what, const char* anchor, const Interleaved& result, const char* goal)
{
    printLine(what, anchor, result, "ratio", result.ratio, goal);
}

void PrintSpeedUp(const char* what, const char* anchor, const Interleaved& result, const char* goal)
{
    printLine(what, anchor, result, "speed-up", result.speedUp, goal);
}

} // namespace kestrune
