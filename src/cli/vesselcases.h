// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the vessel model's commands (vessel, size, validate) share: their options and help,
// the checks of their command line, and their cases. The six inputs (no elapsed time) are read
// and checked as results reads them; the vessel model starts from the typed texts converted
// exactly (caseFromTypedExactly), the fixed model from its own conversions. A CSV file of cases
// names its columns as the options without their dashes; every other column is the user's own and
// is passed through, in its place.

#include "cli/batchrunner.h"
#include "cli/commandline.h"
#include "cli/numberrule.h"
#include "model/inputs.h"
#include "vessel/case.h"
#include "vessel/options.h"
#include "vessel/sizing.h"

#include <QCommandLineOption>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zephran::cli {

// The options of the vessel model (with their units and ranges) and --table, for the parser.
std::vector<QCommandLineOption> vesselOptions();

// The help text of the three commands: their columns with their units.
std::string vesselDescription();

// How a vessel command writes: its --format and --table.
struct VesselOutput {
    bool json = false;
    bool table = false;
};

// The checks every vessel command makes of its command line: EXIT_USAGE (said) or 0.
int vesselUsage(const CommandLine& line, const std::string& command, VesselOutput& output);

struct VesselCases {
    std::unique_ptr<CaseSource> cases;
    DecimalMark mark = DecimalMark::Point;
    int status = 0; // EXIT_USAGE when the command line cannot be run (said already)
};

// The cases of vessel and size: the one case of the options or those of the CSV file, whose
// header names the six inputs' columns (the hole's only when holeNeeded).
VesselCases vesselCases(const CommandLine& line, bool holeNeeded);

// What a case's work keeps on its thread from case to case, for its room.
struct CaseScratch {
    TypedInputs typed;
    vessel::OptionTexts options;
    std::string text;
};

// The case of a well-formed row: the six inputs through the window's checks, then the vessel
// options; or why it was refused. holeNeeded false (size): a hole of 1 in stands for the
// checks when none is given.
struct BuiltCase {
    std::optional<vessel::VesselCase> vesselCase;
    vessel::SizingTarget sizing;
    std::string refusal;
};
BuiltCase buildCase(const CaseSource& cases, const RowBatch& rows, const RowBatch::Row& row,
                    DecimalMark mark, bool holeNeeded, CaseScratch& scratch);

} // namespace zephran::cli
