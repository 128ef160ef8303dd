// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// zephran-cli run by the tests as a user runs it: a process of the built program with its
// arguments, standard input, and optionally a locale of its own.

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace zephran::test {

struct Run {
    int code = -1; // -1 when it did not start or did not end by itself
    QByteArray out, err;
};

inline Run runCli(const QStringList& args, const QByteArray& input = {},
                  const QString& locale = {}) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!locale.isEmpty())
        env.insert("LC_ALL", locale);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(ZEPHRAN_BIN_DIR "/zephran-cli"), args);
    if (!p.waitForStarted())
        return {};
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

} // namespace zephran::test
