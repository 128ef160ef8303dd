// SPDX-License-Identifier: GPL-3.0-or-later
#include "vessel/stiffstepper.h"

#include <cvode/cvode.h>
#include <nvector/nvector_serial.h>
#include <sundials/sundials_context.h>
#include <sunlinsol/sunlinsol_dense.h>
#include <sunmatrix/sunmatrix_dense.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace zephran::vessel {

namespace {

N_Vector vec(void* v) { return static_cast<N_Vector>(v); }

// CVODE's own report of a failure goes nowhere: the stepper returns the failure, and the run
// says it in its message. (By default CVODE writes it to standard error, under every output.)
void quiet(int, const char*, const char*, char*, void*) {}

} // namespace

StiffStepper::StiffStepper(std::size_t n, double absTol, double relTol, Rhs f)
    : n_(n), f_(std::move(f)), absTol_(absTol), relTol_(relTol) {
    SUNContext ctx = nullptr;
    if (SUNContext_Create(nullptr, &ctx) != 0)
        throw std::runtime_error("the stiff integrator could not start");
    context_ = ctx;
    y_ = N_VNew_Serial(static_cast<sunindextype>(n), ctx);
    dky_ = N_VNew_Serial(static_cast<sunindextype>(n), ctx);
    matrix_ = SUNDenseMatrix(static_cast<sunindextype>(n), static_cast<sunindextype>(n), ctx);
    solver_ = SUNLinSol_Dense(vec(y_), static_cast<SUNMatrix>(matrix_), ctx);
    memory_ = CVodeCreate(CV_BDF, ctx);
    if (memory_)
        CVodeSetErrHandlerFn(memory_, quiet, nullptr);
    if (!y_ || !dky_ || !matrix_ || !solver_ || !memory_)
        throw std::runtime_error("the stiff integrator could not start");
}

StiffStepper::~StiffStepper() {
    if (memory_)
        CVodeFree(&memory_);
    if (solver_)
        SUNLinSolFree(static_cast<SUNLinearSolver>(solver_));
    if (matrix_)
        SUNMatDestroy(static_cast<SUNMatrix>(matrix_));
    if (dky_)
        N_VDestroy(vec(dky_));
    if (y_)
        N_VDestroy(vec(y_));
    if (context_) {
        SUNContext ctx = static_cast<SUNContext>(context_);
        SUNContext_Free(&ctx);
    }
}

int StiffStepper::rhs(double, void* y, void* ydot, void* user) {
    const auto* self = static_cast<const StiffStepper*>(user);
    // A state outside the model: a recoverable error, CVODE tries a shorter step.
    return self->f_(N_VGetArrayPointer(vec(y)), N_VGetArrayPointer(vec(ydot))) ? 0 : 1;
}

void StiffStepper::initialize(const double* x, double t, double dt) {
    double* y = N_VGetArrayPointer(vec(y_));
    for (std::size_t i = 0; i < n_; ++i)
        y[i] = x[i];
    const auto rhsFn = [](sunrealtype tt, N_Vector yy, N_Vector dd, void* u) {
        return rhs(tt, yy, dd, u);
    };
    int flag = 0;
    if (!started_) {
        flag = CVodeInit(memory_, rhsFn, t, vec(y_));
        if (flag == CV_SUCCESS)
            flag = CVodeSStolerances(memory_, relTol_, absTol_);
        if (flag == CV_SUCCESS)
            flag = CVodeSetUserData(memory_, this);
        if (flag == CV_SUCCESS)
            flag = CVodeSetLinearSolver(memory_, static_cast<SUNLinearSolver>(solver_),
                                        static_cast<SUNMatrix>(matrix_));
        if (flag == CV_SUCCESS)
            flag = CVodeSetMaxNumSteps(memory_, 1000000);
        started_ = true;
    } else {
        flag = CVodeReInit(memory_, t, vec(y_));
    }
    if (flag == CV_SUCCESS)
        flag = CVodeSetInitStep(memory_, dt);
    if (flag != CV_SUCCESS)
        throw std::runtime_error("the stiff integrator could not start (CVODE " +
                                 std::to_string(flag) + ")");
    t_ = t;
}

void StiffStepper::setStopTime(double t) { CVodeSetStopTime(memory_, t); }

std::pair<double, double> StiffStepper::doStep() {
    const double ta = t_;
    double tb = ta;
    const int flag = CVode(memory_, ta + 1e300, vec(y_), &tb, CV_ONE_STEP);
    if (flag < 0) {
        // CVODE hands out the flag's name in memory of its own allocation, for the caller to free.
        char* name = CVodeGetReturnFlagName(flag);
        std::string what = std::string("CVODE: ") + (name ? name : "failure");
        std::free(name);
        throw std::runtime_error(what);
    }
    t_ = tb;
    return {ta, tb};
}

void StiffStepper::calcState(double t, double* x) const {
    N_Vector d = vec(dky_);
    if (CVodeGetDky(memory_, t, 0, d) != CV_SUCCESS) {
        const double* y = N_VGetArrayPointer(vec(y_));
        for (std::size_t i = 0; i < n_; ++i)
            x[i] = y[i];
        return;
    }
    const double* v = N_VGetArrayPointer(d);
    for (std::size_t i = 0; i < n_; ++i)
        x[i] = v[i];
}

const double* StiffStepper::currentState() const { return N_VGetArrayPointer(vec(y_)); }

double StiffStepper::currentTimeStep() const {
    double h = 0;
    CVodeGetCurrentStep(memory_, &h);
    return h;
}

} // namespace zephran::vessel
