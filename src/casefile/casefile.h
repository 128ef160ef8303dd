// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The case file: one whole case in a readable text file, the seven inputs of the release
// model and every option of the vessel model the user set, in TOML (docs/case-file.md).
//
//   format_version = 1
//   [inputs]
//   k = 1.4
//   hole_in = 1
//   [vessel]
//   gas = "nitrogen"
//   wall_thickness_mm = 12.5
//
// Each key carries its unit ("wall_thickness_mm", "back_pressure_bar_abs"): the seven inputs'
// keys are their CSV columns (inputfields.h), an option's key is its name with its unit
// (VESSEL_OPTIONS, and the window's MDMT), so that an option added to the table has its key at
// once. A case read from a file holds texts, as typed: the numbers as the shortest texts that
// read back to the file's numbers, so that a case written and read again is the same case, bit
// for bit. Reading checks the version, every key, every value's type, and the options' texts
// with the vessel model's own text layer; each message names the key and its line.

#include "model/inputs.h"
#include "vessel/options.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zephran::casefile {

// The version this program writes, and the newest it reads.
inline constexpr int FORMAT_VERSION = 1;
// The largest file read, bytes: a case file is some hundred times smaller.
inline constexpr std::size_t CASE_FILE_MOST = 1024 * 1024;

// A case as a file holds it: the seven inputs' texts (empty where the file gives none) and the
// options' texts by option name (VESSEL_OPTIONS and the window's MDMT), only those the file sets.
// The numbers' decimal mark is the point; inputs.decimalSeparator says which mark the seven
// texts were typed with (the point for a case read from a file).
struct CaseFile {
    TypedInputs inputs;
    vessel::OptionTexts options;
    bool operator==(const CaseFile& o) const {
        return inputs.k == o.inputs.k && inputs.diameter == o.inputs.diameter &&
               inputs.volume == o.inputs.volume && inputs.pressure == o.inputs.pressure &&
               inputs.molwt == o.inputs.molwt && inputs.temperature == o.inputs.temperature &&
               inputs.elapsed == o.inputs.elapsed && options == o.options;
    }
};

// An option the file holds beyond the seven inputs: the vessel model's, then the window's MDMT.
struct CaseOption {
    std::string name;    // "wall-thickness", "mdmt"
    std::string unit;    // as the option table gives it, "" for none
    std::string meaning; // one line
    std::string defaultText;
    std::string range;
    bool number = false; // a number (in its unit), else a text
};
// Every option of a case file, in the file's order: VESSEL_OPTIONS's, then the MDMT.
const std::vector<CaseOption>& caseOptions();
const CaseOption* caseOption(std::string_view name);

// The unit of an option's value in a case whose texts are `texts` (the key's unit): the one
// place where a unit that depends on another option of the case is decided. Today every
// option's unit is the table's.
std::string caseUnit(const CaseOption& option, const vessel::OptionTexts& texts);
// A unit as a key writes it: "W/(m2 K)" -> "w_m2_k", "bar abs" -> "bar_abs", "degC" -> "c".
std::string unitInKey(std::string_view unit);
// The key of an option in a case whose texts are `texts`: "wall_thickness_mm".
std::string optionKey(const CaseOption& option, const vessel::OptionTexts& texts);

struct ReadCase {
    std::optional<CaseFile> caseFile; // set when the file was accepted
    std::vector<std::string> errors;  // each naming the file, the line and the key
};

// Reads a case file's text; `fileName` is how the messages name it.
ReadCase parseCase(std::string_view text, std::string_view fileName);
// Reads the file at `path` (a regular file, or a link to one, of at most CASE_FILE_MOST bytes);
// `shownName` names it in the messages (the path when empty).
ReadCase readCaseFile(const std::string& path, std::string_view shownName = {});

// The text of the case's file: comments naming each key's meaning, unit, range and default;
// every value the case sets, and each option it leaves to its default as a comment in its
// place. The seven inputs' numbers are written as the release model reads them (NUMVAL, with
// the case's decimal separator), the options' with the point where the form typed the regional
// separator (`decimalSeparator`): a number text that is a TOML number already is written as
// typed, any other as the shortest text that reads back to its value. A text that is not a
// number where the option takes one is written as a string, which reading refuses.
std::string caseText(const CaseFile& c, std::string_view decimalSeparator = ".");

// The seven inputs of a case file through the release model's checks (READINPUTS, without the
// elapsed time) and the vessel model's of the typed texts: empty when they pass, otherwise the
// message with the key of the refused input, or of the first missing one.
std::string inputsRefusal(const CaseFile& c);

} // namespace zephran::casefile
