// The main of the benchmarks that need widgets: a QApplication on the offscreen platform, which
// runs anywhere, around Google Benchmark's own run.

#include <benchmark/benchmark.h>

#include <QApplication>

#include "desktop/widgets/raster_image.hpp"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // As the program does at start-up, so that images decode within the same limit.
    Zintra::limit_image_reader_allocations();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
