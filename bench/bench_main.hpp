#pragma once
// The benchmarks' entry point; the ones that draw windows run them offscreen.
#include <benchmark/benchmark.h>

#ifdef GLADEWICK_BENCH_GUI
#include <QApplication>
#include <QByteArray>
#endif

namespace bench {

inline int runBenchmarks(int argc, char** argv)
{
#ifdef GLADEWICK_BENCH_GUI
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication app(argc, argv);
#endif
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
