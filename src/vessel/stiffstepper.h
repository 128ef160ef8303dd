// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A stiff stepper with dense output: SUNDIALS CVODE (backward differentiation formulas of
// variable order, Newton iteration with a dense Jacobian by differences), one step at a time,
// with the interface the blowdown uses of Boost.Odeint's dense-output steppers.

#include <cstddef>
#include <functional>
#include <utility>

namespace zephran::vessel {

class StiffStepper {
public:
    // The right-hand side f(x, dxdt) of n values; false where x is outside the model.
    using Rhs = std::function<bool(const double* x, double* dxdt)>;

    StiffStepper(std::size_t n, double absTol, double relTol, Rhs f);
    ~StiffStepper();
    StiffStepper(const StiffStepper&) = delete;
    StiffStepper& operator=(const StiffStepper&) = delete;

    // Starts (again) from x at t; dt is the first step tried.
    void initialize(const double* x, double t, double dt);
    // The stepper goes no further than t.
    void setStopTime(double t);
    // One step; the interval it covers. Throws std::runtime_error when CVODE fails.
    std::pair<double, double> doStep();
    // The state at t within the last step (the interpolating polynomial of the method).
    void calcState(double t, double* x) const;
    const double* currentState() const;
    double currentTime() const { return t_; }
    double currentTimeStep() const;

private:
    static int rhs(double t, void* y, void* ydot, void* user);

    std::size_t n_;
    Rhs f_;
    void* context_ = nullptr; // SUNContext
    void* memory_ = nullptr;  // the CVODE memory
    void* y_ = nullptr;       // N_Vector of the state
    void* dky_ = nullptr;     // N_Vector for the dense output
    void* matrix_ = nullptr;  // SUNMatrix
    void* solver_ = nullptr;  // SUNLinearSolver
    double absTol_, relTol_;
    double t_ = 0;
    bool started_ = false;
};

} // namespace zephran::vessel
