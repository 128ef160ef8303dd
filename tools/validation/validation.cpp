// SPDX-License-Identifier: GPL-3.0-or-later
// Prints docs/validation.md: every number of it computed by the validation library from
// the program's own routines and the measured data in docs/validation/data/.
//
//   zephran_validation [--source DIR] [--write] [--plot-data DIR]
//
// --source     the repository (default: the one this program was built from)
// --write      write DIR/docs/validation.md instead of printing it
// --plot-data  also write the curves for docs/validation/plots.gp as CSV files into DIR

#include "report.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#ifndef ZEPHRAN_SOURCE_DIR
#define ZEPHRAN_SOURCE_DIR "."
#endif

namespace {

void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

} // namespace

int main(int argc, char** argv) {
    using namespace zephran::validation;
    std::string source = ZEPHRAN_SOURCE_DIR;
    std::string plotDir;
    bool write = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--source" && i + 1 < argc)
            source = argv[++i];
        else if (a == "--plot-data" && i + 1 < argc)
            plotDir = argv[++i];
        else if (a == "--write")
            write = true;
        else {
            std::fprintf(stderr, "usage: %s [--source DIR] [--write] [--plot-data DIR]\n", argv[0]);
            return 2;
        }
    }
    try {
        const std::string doc = renderDocument(source);
        if (write) {
            writeFile(std::filesystem::path(source) / "docs" / "validation.md", doc);
            std::cerr << "wrote " << source << "/docs/validation.md\n";
        } else {
            std::cout << doc;
        }
        if (!plotDir.empty()) {
            const std::filesystem::path dir(plotDir);
            std::filesystem::create_directories(dir);
            const Haque h;
            writeFile(dir / "program-cd072.csv", haqueCurveCsv(zephran::DISCHARGECOEF));
            writeFile(dir / "program-cd080.csv", haqueCurveCsv(h.cdFit));
            writeFile(dir / "isentropic-at-measured-pressure.csv",
                      isentropicAtMeasuredCsv({source + "/docs/validation/data"}));
            writeFile(dir / "markers.csv", markersCsv());
            writeFile(dir / "vessel-nitrogen.csv", vesselCurveCsv(0));
            writeFile(dir / "vessel-hydrogen.csv", vesselCurveCsv(1));
            writeFile(dir / "fixed-nitrogen.csv", fixedCurveCsv(0));
            writeFile(dir / "fixed-hydrogen.csv", fixedCurveCsv(1));
            std::cerr << "wrote the plot data into " << plotDir << "\n";
        }
    } catch (const std::exception& e) {
        std::cerr << "zephran_validation: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
