// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Every number of docs/validation.md: computed from the references of reference.h and the
// program's own routines, formatted, and put into the document's template
// docs/validation/validation.md.in in place of its {{name}} marks. The tool in this folder
// prints or writes the result; tests/model/tst_validation_literature.cpp checks that the
// committed docs/validation.md is exactly what this code renders.
//
// The values of each section come from the source of its subject: report.cpp (number texts,
// tables, the constants, the rendering), odereport.cpp, literaturereport.cpp,
// unitfactorreport.cpp and blowdownreport.cpp.

#include "reference.h"

#include <map>
#include <string>
#include <vector>

namespace zephran::validation {

// ---------------------------------------------------------------------------------------
// Number texts, independent of the C locale.

std::string fix(double x, int decimals); // fixed decimals, never "-0.0"
std::string sci(double x, int decimals); // 1.5e-13, 2.0e1, 3.0 (no exponent for e+00)
// n significant digits; fixed notation from 1e-4 up to 1e7, otherwise d.de-N.
std::string sig(double x, int n);
// The shortest text that reads back as x (1.05, 0.01, 1000).
std::string plain(double x);
// A plus sign before a text of a positive number.
std::string signedText(const std::string& s);
// A relative quantity as a signed percentage with `decimals` decimals.
std::string pct(double rel, int decimals);
// A relative quantity as a signed percentage with n significant digits.
std::string pctSig(double rel, int n);
// sci() with a sign, and "0" for 0.
std::string signedSci(double x, int decimals);

// Markdown table lines: one row, and a header row with its alignment line ('l', 'c', 'r').
std::string row(const std::vector<std::string>& cells);
std::string header(const std::vector<std::string>& cells, const std::string& align);

// A case's name without its leading "k 1.4, ".
std::string shortName(const Case& c);

// ---------------------------------------------------------------------------------------
// The document's values, by the name of their mark, section by section.

using Values = std::map<std::string, std::string>;

void constantValues(Values& v);                  // 1. constants and the derivation
void odeValues(Values& v);                       // 2. the integration table
void literatureValues(Values& v);                // 3. the reference table
void textbookValues(Values& v);                  // 4. the textbook case's details
void unitFactorValues(Values& v);                // 4. the program's unit factors
void haqueValues(const Sources& src, Values& v); // 5. the nitrogen blowdown
void vesselValues(Values& v);                    // 6. the vessel model on the measured runs
Values allValues(const Sources& src);

// The curves for the plots: time, pressure (bar abs), temperature (K), each as the program
// shows them. Written as CSV by the tool.
std::string haqueCurveCsv(double cd, int points = 400);
std::string isentropicAtMeasuredCsv(const Sources& src);
std::string markersCsv();
// The vessel model's curves (time, pressure, gas and wall temperature) with the fitted
// discharge coefficient, and the fixed model's (time, pressure, temperature) for the same run,
// for measuredRuns()[index].
std::string vesselCurveCsv(std::size_t index);
std::string fixedCurveCsv(std::size_t index, int points = 400);

// Replaces every {{name}} of the template. A mark without a value is an error, and so is a
// value that no mark uses: every value computed is shown.
std::string render(const std::string& templ, const Values& v);

std::string readText(const std::string& path);

// docs/validation.md of the repository in sourceDir, rendered from its template.
std::string renderDocument(const std::string& sourceDir);

} // namespace zephran::validation
