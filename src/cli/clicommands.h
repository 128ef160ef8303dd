// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The commands of zephran-cli, in the order --help gives them: the one list that main
// dispatches from and that the usage messages, the help of the command argument and of
// --format are made from.

#include "cli/commandline.h"
#include "cli/fitcommand.h"
#include "cli/reportcommand.h"
#include "cli/resultscommand.h"
#include "cli/sizecommand.h"
#include "cli/tablecommand.h"
#include "cli/validatecommand.h"
#include "cli/vesselcommand.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace zephran::cli {

struct Command {
    const char* name;
    bool takesFormat;                    // --format csv|json
    int (*run)(const CommandLine& line); // the exit status
};

inline constexpr std::array<Command, 7> COMMANDS{{{"results", true, resultsCommand},
                                                  {"report", false, reportCommand},
                                                  {"table", false, tableCommand},
                                                  {"vessel", true, vesselCommand},
                                                  {"size", true, sizeCommand},
                                                  {"validate", true, validateCommand},
                                                  {"fit", true, fitCommand}}};

// The command of the name; nullptr for none.
inline const Command* commandNamed(std::string_view name) {
    for (const Command& c : COMMANDS)
        if (name == c.name)
            return &c;
    return nullptr;
}

// The names as a list for a sentence: "results, report, ... or validate" with last " or ".
// formatOnly: only the commands that take --format.
inline std::string commandList(std::string_view last, bool formatOnly = false) {
    std::vector<std::string> names;
    for (const Command& c : COMMANDS)
        if (!formatOnly || c.takesFormat)
            names.emplace_back(c.name);
    std::string list;
    for (std::size_t i = 0; i < names.size(); ++i)
        list += (i == 0                  ? std::string()
                 : i + 1 == names.size() ? std::string(last)
                                         : ", ") +
                names[i];
    return list;
}

inline bool takesFormat(std::string_view command) {
    for (const Command& c : COMMANDS)
        if (command == c.name)
            return c.takesFormat;
    return false;
}

} // namespace zephran::cli
