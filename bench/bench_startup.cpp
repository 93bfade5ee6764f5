// Start-up of the demo to its first shot against a bare Qt Widgets window
// (both as separate processes, offscreen), and the demo's start-up phases
// in-process: styles and themes, the demo's wiring, services, the first
// render pass, the view build and the shot itself.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>
#include <chrono>
#include <memory>
#include <string>

#include "app/zapp.hpp"
#include "desktop/services/http_service.hpp"
#include "desktop/services/process_service.hpp"
#include "desktop/services/theme_sources.hpp"
#include "desktop/services/upload_service.hpp"
#include "desktop/view/desktop_view.hpp"
#include "desktop/widgets/asset_dirs.hpp"
#include "examples/demo/demo_window.hpp"
#include "style/log.hpp"

namespace {

const std::string source_dir = ZINTRA_SOURCE_DIR;

QTemporaryDir& bench_home() {
    static QTemporaryDir home;
    return home;
}

// Starts the program with its output thrown away, so that only its own work is timed.
void start_quietly(QProcess& process, const QString& program) {
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, {});
}

// From starting the program until its first shot is on disk (the program then
// quits; its exit is waited for outside the measurement).
void time_to_first_shot(benchmark::State& state, const QString& program) {
    const QString shot = bench_home().path() + "/shot.png";
    for (auto _ : state) {
        QFile::remove(shot);
        QProcess process;
        const auto start = std::chrono::steady_clock::now();
        start_quietly(process, program);
        while (!QFile::exists(shot) && process.state() != QProcess::NotRunning) {
            QThread::usleep(200);
        }
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        process.waitForFinished();
        if (!QFile::exists(shot)) {
            state.SkipWithError("the program saved no shot");
            return;
        }
        state.SetIterationTime(elapsed.count());
    }
}

// Until the program has exited again, which includes the wait for the
// multimedia warm-up thread at quit.
void time_to_exit(benchmark::State& state, const QString& program) {
    for (auto _ : state) {
        QProcess process;
        start_quietly(process, program);
        if (!process.waitForFinished() || process.exitCode() != 0) {
            state.SkipWithError("the program failed");
            return;
        }
    }
}

void BM_DemoToFirstShot(benchmark::State& state) {
    time_to_first_shot(state, ZINTRA_PROGRAM);
}
BENCHMARK(BM_DemoToFirstShot)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3);

void BM_BareQtWindowToFirstShot(benchmark::State& state) {
    time_to_first_shot(state, ZINTRA_BARE_PROGRAM);
}
BENCHMARK(BM_BareQtWindowToFirstShot)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3);

void BM_DemoToExit(benchmark::State& state) {
    time_to_exit(state, ZINTRA_PROGRAM);
}
BENCHMARK(BM_DemoToExit)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

void BM_BareQtWindowToExit(benchmark::State& state) {
    time_to_exit(state, ZINTRA_BARE_PROGRAM);
}
BENCHMARK(BM_BareQtWindowToExit)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

bool load_demo_assets(Zintra::ZApp& app) {
    return app.load_styles_and_themes(source_dir + "/themes", source_dir + "/styles",
                                      "Dark (plindorllc)", {source_dir + "/examples/demo/styles"});
}

// The demo's application with its styles, themes and wiring, before any render pass.
std::unique_ptr<Zintra::ZApp> make_demo_app() {
    auto app = std::make_unique<Zintra::ZApp>();
    load_demo_assets(*app);
    Zintra::build_demo_app(*app);
    return app;
}

void BM_StylesAndThemes(benchmark::State& state) {
    for (auto _ : state) {
        Zintra::ZApp app;
        benchmark::DoNotOptimize(load_demo_assets(app));
    }
}
BENCHMARK(BM_StylesAndThemes)->Unit(benchmark::kMillisecond);

// The demo's wiring and the services it finds installed.
void BM_BuildAndServices(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto app = std::make_unique<Zintra::ZApp>();
        load_demo_assets(*app);
        state.ResumeTiming();
        Zintra::install_qt_http(*app);
        Zintra::install_qt_uploader(*app);
        Zintra::install_qt_process(*app);
        Zintra::build_demo_app(*app);
        Zintra::install_theme_sources(*app);
        state.PauseTiming();
        app.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildAndServices)->Unit(benchmark::kMillisecond);

void BM_FirstRenderPass(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto app = make_demo_app();
        state.ResumeTiming();
        benchmark::DoNotOptimize(app->update());
        state.PauseTiming();
        app.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstRenderPass)->Unit(benchmark::kMillisecond);

// Widgets for the whole first tree (the view renders it once as it is made).
void BM_ViewBuild(benchmark::State& state) {
    Zintra::set_icon_dirs({source_dir + "/icons"});
    for (auto _ : state) {
        state.PauseTiming();
        auto app = make_demo_app();
        state.ResumeTiming();
        QWidget* window = Zintra::make_desktop_view(*app);
        window->resize(1000, 700);
        window->grab();
        state.PauseTiming();
        // Only the measurement retires a view; the program never does.
        delete window;
        app.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ViewBuild)->Unit(benchmark::kMillisecond)->Iterations(30);

// Grabbing the demo's window and writing it as PNG, as the first shot does.
void BM_ShotSave(benchmark::State& state) {
    Zintra::set_icon_dirs({source_dir + "/icons"});
    const auto app = make_demo_app();
    QWidget* window = Zintra::make_desktop_view(*app);
    window->resize(1000, 700);
    const QString shot = bench_home().path() + "/in-process.png";
    for (auto _ : state) {
        benchmark::DoNotOptimize(window->grab().save(shot));
    }
    delete window;
}
BENCHMARK(BM_ShotSave)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QByteArray home = bench_home().path().toUtf8();
    qputenv("HOME", home);
    qputenv("XDG_CONFIG_HOME", home + "/config");
    qputenv("ZINTRA_SHOT", home + "/shot.png");
    qputenv("ZINTRA_SHOT_DELAY", "1");
    Plexil::log_hook = [](const std::string&) {};
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
