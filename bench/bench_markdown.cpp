// The Markdown widget on an offscreen window: a changelog of about 1 MB against
// Qt's own Markdown import of the same text (the widget's time over Qt's is
// the "ratio" counter), a list nested 10,000 levels deep, and texts from elsewhere that Qt alone
// shows in time that grows faster than their size, or that hold far more blocks or links than
// the widget shows.
#include <benchmark/benchmark.h>

#include <QString>
#include <QTextDocument>
#include <chrono>
#include <functional>

#include "app/render_props.hpp"
#include "desktop/widgets/markdown_widget.hpp"

namespace {

using Zintra::MarkdownWidget;

// Seconds that the work takes.
double seconds_of(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One release of a changelog: sections of list items with code spans, links,
// emphasis and a nested item, and a fenced example.
QString release(int number) {
    const QString version =
        "1." + QString::number(number / 10) + "." + QString::number(number % 10);
    const QString issue = "https://example.org/project/issues/" + QString::number(number);
    QString text = "## [" + version + "](https://example.org/project/releases/" + version +
                   ") - 2024-05-" + QString::number(number % 28 + 1) + "\n\n### Added\n\n";
    for (int item = 0; item < 5; ++item) {
        text += "- New `--option-" + QString::number(item) + "` for the **exporter**, see [#" +
                QString::number(number * 10 + item) + "](" + issue + ") and `docs/usage.md`.\n";
    }
    text += "  - The old `--legacy` spelling still works for one release.\n\n### Fixed\n\n";
    for (int item = 0; item < 4; ++item) {
        text += "- A crash when `value` is empty in *strict* mode ([#" +
                QString::number(number * 7 + item) + "](" + issue +
                ")), reported by [a user](https://example.org/users/" + QString::number(item) +
                ").\n";
    }
    text += "\n```sh\nproject export --option-1 value --to out/\n```\n\n";
    return text;
}

// A changelog of at least `bytes` characters, newest release first.
QString changelog(qsizetype bytes) {
    QString text = "# Changelog\n\nAll notable changes to this project are listed here.\n\n";
    for (int number = 0; text.size() < bytes; ++number) {
        text += release(number);
    }
    return text;
}

// A fresh, shown widget with the node defaults (a widget renders a text only
// when it changes).
struct ShownWidget {
    MarkdownWidget widget;
    ShownWidget() {
        widget.resize(800, 10);
        widget.apply_props(Zintra::RenderProps{});
        widget.show();
    }
};

// The widget's whole render (import, code and link formats, the layout that
// gives its height) should cost at most 1.5 times Qt's import alone.
void ChangelogAgainstQtImport(benchmark::State& state) {
    const QString text = changelog(1 << 20);
    double widget_seconds = 0;
    double qt_seconds = 0;
    for (auto _ : state) {
        QTextDocument document;
        ShownWidget shown;
        document.setDefaultFont(shown.widget.document()->defaultFont());
        qt_seconds +=
            seconds_of([&] { document.setMarkdown(text, QTextDocument::MarkdownDialectGitHub); });
        const double widget = seconds_of([&] { shown.widget.set_markdown(text); });
        widget_seconds += widget;
        state.SetIterationTime(widget);
    }
    const double runs = double(state.iterations());
    state.counters["bytes"] = double(text.size());
    state.counters["qt_ms"] = 1000 * qt_seconds / runs;
    state.counters["ratio"] = widget_seconds / qt_seconds;
}

// 10,000 levels (20 KB of text) should render in well under 3 s.
void NestedLists(benchmark::State& state) {
    const QString text = QString("- ").repeated(int(state.range(0))) + "deepest\n";
    for (auto _ : state) {
        ShownWidget shown;
        state.SetIterationTime(seconds_of([&] { shown.widget.set_markdown(text); }));
    }
}

// Texts from elsewhere that Qt alone shows in time that grows faster than their size, or that
// are many blocks or links: each should render within about a second.
QString hostile_text(int kind) {
    switch (kind) {
        case 0:  // raw HTML tables nested 5,000 deep (165 KB)
            return QString("<table><tr><td>").repeated(5000) + "x" +
                   QString("</td></tr></table>").repeated(5000);
        case 1:  // raw HTML blocks nested 20,000 deep
            return QString("<div>").repeated(20000) + "x" + QString("</div>").repeated(20000);
        case 2:  // a table of 100,000 rows (1.4 MB)
            return "| a | b | c |\n|---|---|---|\n" + QString("| 1 | 2 | 3 |\n").repeated(100000);
        case 3:  // 300 KB of letters without a space
            return QString("a").repeated(300000);
        case 4:  // one flat list of 93,749 items (375 KB)
            return QString("- a\n").repeated(93749);
        case 5:  // 500,000 paragraphs of one letter (1.5 MB)
            return QString("a\n\n").repeated(500000);
        default:  // 214,000 links in one paragraph (1.5 MB)
            return QString("[a](b) ").repeated(214000);
    }
}

void HostileText(benchmark::State& state) {
    const QString text = hostile_text(int(state.range(0)));
    for (auto _ : state) {
        ShownWidget shown;
        state.SetIterationTime(seconds_of([&] { shown.widget.set_markdown(text); }));
    }
}

}  // namespace

BENCHMARK(ChangelogAgainstQtImport)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(NestedLists)->Arg(10000)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(HostileText)
    ->DenseRange(0, 6)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
