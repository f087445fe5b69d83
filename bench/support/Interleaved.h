#pragma once

#include <functional>
#include <vector>

namespace kestrune {

// Timing a report against its anchor on a shared, noisy machine: the two run back to back
// in each repetition, so that a change of the machine's load touches both, and the figure
// that counts is the median of the per-repetition ratios.

// The median of `values` (0 when there are none).
double Median(std::vector<double> values);

// Milliseconds `work` takes; a false return from it sets `*failed`.
double TimeMs(const std::function<bool()>& work, bool* failed);

struct Interleaved {
    double reportMs = 0;  // median of the report's times
    double anchorMs = 0;  // median of the anchor's times
    double ratio = 0;     // median of the per-repetition report / anchor
    double speedUp = 0;   // median of the per-repetition anchor / report
    int repetitions = 0;
    bool failed = false;  // a run of either returned false
};

// One untimed run of each (it warms the page cache), then `repetitions` timed pairs, the
// report first in the even ones and the anchor first in the odd ones.
Interleaved CompareInterleaved(const std::function<bool()>& report, const std::function<bool()>& anchor, int repetitions);
// The same for work that cannot fail.
Interleaved CompareInterleavedSteps(const std::function<void()>& report, const std::function<void()>& anchor,
                                    int repetitions);

// "<what>  <X> ms   <anchor> <Y> ms   ratio <R> (median of N)   goal ..." on one line, with
// "FAILED" when a run failed. `goal` may be null.
void PrintRatio(const char* what, const char* anchor, const Interleaved& result, const char* goal = nullptr);
// The same with the speed-up, the anchor's time divided by the report's:
// "<what>  <X> ms   <anchor> <Y> ms   speed-up <S> (median of N)   goal ...".
void PrintSpeedUp(const char* what, const char* anchor, const Interleaved& result, const char* goal = nullptr);

} // namespace kestrune
