// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The vessel model's commands of zephran-cli: vessel (one blowdown per case, its summary or
// its time series), size (the hole for a target pressure and time, with both models) and
// validate (the measured runs and their agreement). The seven inputs are read and checked as
// results reads them; both models start from the same gas, the fixed model's initial
// absolute pressure and temperature for the typed texts.

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>

#include "vessel/measuredruns.h"

#include <string>
#include <vector>

namespace zephran::cli {

// The options of the vessel model (with their units) and --table, for the parser.
std::vector<QCommandLineOption> vesselOptions();

// The help text of the three commands: their columns with their units.
std::string vesselDescription();

bool isVesselCommand(const QString& command);

// The message column of validate: why the run failed, or the criteria it does not meet; empty
// for a run that meets them all.
std::string agreementMessage(const vessel::RunAgreement& a);

// Runs the command with the parsed options; the exit status (0 every case ran, 1 a case was
// refused or stopped, 2 a usage error). Messages on standard error, as results gives them.
int runVesselCommand(const QString& command, const QCommandLineParser& parser);

} // namespace zephran::cli
