// SPDX-License-Identifier: GPL-3.0-or-later
// zephran-cli: the calculations of the main window from the command line, for one case or
// a whole file of them. The command line is parsed and handed to its command (program.cpp).

#include "cli/clishared.h"
#include "cli/program.h"

#include <QCoreApplication>

using namespace zephran::cli;

int main(int argc, char* argv[]) {
    bool stdoutClosed = false;
    if (!holdStandardOutput(stdoutClosed))
        return EXIT_REFUSED;
    QCoreApplication app(argc, argv);
    return runCommandLine(argc, argv, stdoutClosed, ZEPHRAN_VERSION, nullptr);
}
