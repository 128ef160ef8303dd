// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The commands of zephran-cli, in the order --help gives them: the one list that the usage
// messages, the help of the command argument and of --format are made from.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace zephran::cli {

struct Command {
    const char* name;
    bool takesFormat; // --format csv|json
};

inline constexpr std::array<Command, 6> COMMANDS{{{"results", true},
                                                  {"report", false},
                                                  {"table", false},
                                                  {"vessel", true},
                                                  {"size", true},
                                                  {"validate", true}}};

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
