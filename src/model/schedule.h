// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/calcstate.h"
#include "model/state.h"

#include <cstdint>
#include <type_traits>
#include <utility>

namespace zephran {

// Time step in seconds for a time for complete depressurisation.
double STEPFOR(double tdepress);

// The times at which the report's table, the depressurisation display and zephran-cli's table
// show the release: row i at t = i x step, from 0 up to the time for complete
// depressurisation, the last row the largest i with i x step <= tdepress.
class Schedule {
public:
    // The program's schedule: the step STEPFOR gives for tdepress.
    explicit Schedule(double tdepress);
    // A schedule of another step (above 0) over the same release.
    Schedule(double tdepress, double step);

    double step() const { return step_; }
    // Number of the last row, -1 when there is none (tdepress < 0). A double: for a very
    // slow release it lies beyond any integer type, and the display still picks rows of it.
    double lastRow() const { return last_; }
    // Number of rows: lastRow() + 1, or the largest std::int64_t for a schedule beyond any
    // walk that could ever finish.
    std::int64_t rows() const;
    // Time of row i, s.
    double timeOf(double i) const { return i * step_; }
    double timeOf(std::int64_t i) const { return timeOf(static_cast<double>(i)); }
    // Whether every row has a time of its own: false when the times are so large that the
    // step no longer changes them (the report refuses such a table).
    bool timesDistinct() const;

private:
    double step_;
    double last_;
};

// Number of rows of the program's schedule for tdepress: Schedule(tdepress).rows().
inline std::int64_t stepCount(double tdepress) { return Schedule(tdepress).rows(); }

// The walk along a schedule: for each row in turn STATEAT(t), then action(t, step). An
// action that returns a bool ends the walk by returning false. Without a schedule, the
// program's own of TDEPRESS. The action may change the record's state (PRES, TEMP, WT, WT0),
// not what the state formula is made of.
template <class Action> void WALKSTEPS(CALCSTATE& s, const Schedule& schedule, Action&& action) {
    const StateFormula formula(s);
    const std::int64_t rows = schedule.rows();
    for (std::int64_t i = 0; i < rows; ++i) {
        const double t = schedule.timeOf(i);
        const GasState st = formula.at(t); // STATEAT(s, t)
        s.PRES = st.pressure;
        s.TEMP = st.temperature;
        s.WT = st.weight;
        if constexpr (std::is_same_v<std::invoke_result_t<Action&, double, double>, bool>) {
            if (!action(t, schedule.step()))
                return;
        } else {
            action(t, schedule.step());
        }
    }
}
template <class Action> void WALKSTEPS(CALCSTATE& s, Action&& action) {
    WALKSTEPS(s, Schedule(s.TDEPRESS), std::forward<Action>(action));
}

// Interval average leak rate in kg/s over the step ending now.
double STEPRATE(double wprev, double wt, double step);

} // namespace zephran
