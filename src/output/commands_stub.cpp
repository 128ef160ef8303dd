#include "commands.h"

// Placeholders until the commands land.
namespace zephran {
void RESULTS(CALCSTATE&, MainWindow&) {}
void DETAILEDREPORT(CALCSTATE&, MainWindow&, const ReportEnv&) {}
void DEPRESSRATE(CALCSTATE&, MainWindow&, const DisplayPace&) {}
} // namespace zephran
