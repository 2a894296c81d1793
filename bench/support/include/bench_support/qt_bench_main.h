// The main of a benchmark program that needs a QApplication: offscreen
// unless QT_QPA_PLATFORM says otherwise.
#pragma once

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace qm::bench {

inline int RunQtBenchmarks(int argc, char** argv)
{
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace qm::bench
