// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A stiff stepper with dense output: SUNDIALS CVODE (backward differentiation formulas of
// variable order, Newton iteration), one step at a time, with the interface the blowdown uses
// of Boost.Odeint's dense-output steppers.
//
// The Newton matrix I - gamma J is the stepper's own: J by differences, the columns that share
// no rate perturbed together (so that a wall's chain of nodes costs three evaluations, not one
// per node), and its LU factors by partial pivoting that pass over the zeros of the pattern.
// The arithmetic is that of CVODE's dense difference quotients and dense solver on every entry
// that is not zero, and so are the vector operations, which the stepper gives CVODE compiled
// with the program (the ones of Debian's library are built without optimisation).

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace zephran::vessel {

// LU factors of an n x n matrix held by columns, by partial pivoting: CVODE's dense solver
// (the first largest magnitude the pivot, the multipliers scaled by its reciprocal, a column
// with a zero in the pivot row passed over) operation for operation on every entry that is not
// zero, its loops cut to the rows where the column at hand is not zero, so that a banded or
// bordered matrix costs little more than its non-zeros.
class LuFactors {
public:
    explicit LuFactors(std::size_t n) : n_(n), a_(n * n), pivot_(n), lowEnd_(n), upBegin_(n) {}
    std::size_t size() const { return n_; }
    // The matrix by columns (entry i, j at j n + i), to be filled before factor().
    double* data() { return a_.data(); }
    // The factors in place; 0, or 1 + the column of a zero pivot.
    std::size_t factor();
    // b becomes the solution x of A x = b.
    void solve(double* b) const;

private:
    std::size_t n_;
    std::vector<double> a_;
    std::vector<std::size_t> pivot_;
    // The non-zero rows of each column of the factors: L below the diagonal to lowEnd_, U above
    // it from upBegin_.
    std::vector<std::size_t> lowEnd_, upBegin_;
};

class StiffStepper {
public:
    // The right-hand side f(x, dxdt) of n values; false where x is outside the model.
    using Rhs = std::function<bool(const double* x, double* dxdt)>;
    // Which rates depend on which values: for each value j, the rates i whose derivative by
    // x_j may be non-zero. Empty: every rate on every value.
    using Pattern = std::vector<std::vector<std::size_t>>;

    StiffStepper(std::size_t n, double absTol, double relTol, Rhs f, Pattern pattern = {});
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

    // The right-hand sides the Jacobians took: how many Jacobians, and the evaluations of all.
    long jacobians() const { return jacobians_; }
    long jacobianEvaluations() const { return jacobianEvaluations_; }

private:
    static int rhs(double t, void* y, void* ydot, void* user);

    // The Newton matrix I - gamma J at y (where the rates are fy), J new unless reuse; false
    // where the right-hand side fails (CVODE then tries a shorter step).
    int newtonMatrix(void* y, void* fy, void* ytemp, void* ftemp, bool reuse, double gamma);
    int jacobian(void* y, void* fy, void* ytemp, void* ftemp);

    std::size_t n_;
    Rhs f_;
    // The columns perturbed together, and for each column the rates it moves.
    std::vector<std::vector<std::size_t>> groups_;
    Pattern rows_;
    std::vector<double> jac_; // J, by columns
    LuFactors lu_;            // of I - gamma J
    void* context_ = nullptr; // SUNContext
    void* memory_ = nullptr;  // the CVODE memory
    void* y_ = nullptr;       // N_Vector of the state
    void* dky_ = nullptr;     // N_Vector for the dense output
    void* weights_ = nullptr; // N_Vector of CVODE's error weights, for the differences
    void* matrix_ = nullptr;  // SUNMatrix, a handle: the matrix is the stepper's
    void* solver_ = nullptr;  // SUNLinearSolver
    double absTol_, relTol_;
    double t_ = 0;
    bool started_ = false;
    long jacobians_ = 0, jacobianEvaluations_ = 0;
};

} // namespace zephran::vessel
