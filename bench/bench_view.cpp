// The desktop view on an offscreen window over a real application: building a view of N nodes,
// one text patch against rebuilding the whole tree, appending and removing list entries, the
// whole path of one keystroke (also into a multi-line editor holding a long text), and the frame
// ticks of animated icons.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/zapp.hpp"
#include "desktop/view/desktop_view_private.hpp"
#include "desktop/widgets/asset_dirs.hpp"
#include "desktop/widgets/bounded_text_edit.hpp"
#include "desktop/widgets/editor_widget.hpp"
#include "desktop/widgets/icon_widget.hpp"
#include "desktop/widgets/root_container.hpp"
#include "desktop/widgets/svg_frame_clock.hpp"

namespace {

using Zintra::DesktopView;
using Zintra::ListEntry;
using Zintra::UpdateKind;
using Zintra::UpdateOp;
using Zintra::ZApp;

constexpr int kNodesPerEntry = 4;  // the row, its title, its note and its button

// A title, an editor and a list whose entries are a row of two texts and a button.
constexpr const char* kStyles = R"(
App << Zintra/Box:
    Layout.Direction: "Column"
    Layout.Align: "Stretch"
    Title << Zintra/Text:
        Text: "Entries"
    Search << Zintra/Editor:
        Placeholder: "Search"
    Items << Zintra/Box:
        Layout.Scroll: "Vertical"
        Layout.Grow: 1
        Bind: "List:items"
        Row << Zintra/Box:
            Layout.Direction: "Row"
            Layout.Spacing: 6
            Name << Zintra/Text:
                Bind: "Field:title"
            Note << Zintra/Text:
                Text: "note"
                Font.Size: 11
            Open << Zintra/Button:
                Text: "Open"
    Spinners << Zintra/Box:
        Layout.Direction: "Row"
        Bind: "List:spinners"
        Spinner << Zintra/Icon:
            Source: "spinner"
            Size.Width: 24
            Size.Height: 24
)";

// A multi-line editor filling the window, as a notes or log view has it.
constexpr const char* kNotesStyles = R"(
App << Zintra/Box:
    Layout.Direction: "Column"
    Layout.Align: "Stretch"
    Notes << Zintra/Editor:
        Multiline: 1
        Layout.Grow: 1
)";

// A rotating ring, as loading indicators draw it.
constexpr const char* kSpinner = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24">
<g><circle id="ring" cx="12" cy="12" r="9" fill="none" stroke="#888" stroke-width="3"/>
<path id="arc" d="M12 3 A9 9 0 0 1 21 12" fill="#fff"/>
<animateTransform attributeName="transform" type="rotate" from="0 12 12" to="360 12 12"
 dur="1s" repeatCount="indefinite"/></g></svg>)";

// An animated loading icon of about 6 KB, the size of a detailed one: twelve shaded petals that
// fade in turn and a ring that turns.
std::string loader_svg() {
    std::string svg =
        R"x(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 48 48" width="48" height="48">)x"
        R"x(<defs><linearGradient id="shade" x1="0" y1="0" x2="0" y2="1">)x"
        R"x(<stop offset="0" stop-color="#4a90d9"/><stop offset="1" stop-color="#1c3f73"/>)x"
        R"x(</linearGradient></defs>)x";
    for (int i = 0; i < 12; ++i) {
        svg += R"x(<path id="petal)x" + std::to_string(i) + R"x(" transform="rotate()x" +
               std::to_string(i * 30) +
               R"x( 24 24)" fill="url(#shade)" d="M22.5 4.5 C22.5 3.67 23.17 3 24 3 )x"
               R"x(C24.83 3 25.5 3.67 25.5 4.5 L25.5 12.5 C25.5 13.33 24.83 14 24 14 )x"
               R"x(C23.17 14 22.5 13.33 22.5 12.5 Z M23.25 5.25 L24.75 5.25 L24.75 11.75 )x"
               R"x(L23.25 11.75 Z"><animate attributeName="opacity" values="1;0.15;1" )x"
               R"x(keyTimes="0;0.5;1" dur="1s" begin=")x" +
               std::to_string(i * 83) + R"x(ms" repeatCount="indefinite"/></path>)x";
    }
    svg += R"x(<g><circle id="ring" cx="24" cy="24" r="20" fill="none" stroke="#888")x"
           R"x( stroke-width="2" stroke-dasharray="8 4"/><animateTransform )x"
           R"x(attributeName="transform" type="rotate" from="0 24 24" to="360 24 24" dur="3s")x"
           R"x( repeatCount="indefinite"/></g></svg>)x";
    return svg;
}

std::vector<ListEntry> entries(const std::string& prefix, int count) {
    std::vector<ListEntry> list;
    list.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        list.push_back(
            ListEntry{prefix + std::to_string(i), {{"title", "Entry " + std::to_string(i)}}});
    }
    return list;
}

void settle() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

// An application of about `nodes` nodes and its view in a shown 1000 × 700 window.
class Window {
public:
    explicit Window(int nodes, int spinners = 0, const char* styles = kStyles,
                    const std::function<void(ZApp&)>& prepare = {}) {
        QFile file(dir.path() + "/app.pxs");
        file.open(QIODevice::WriteOnly);
        file.write(styles);
        file.close();
        QFile icon(dir.path() + "/spinner.svg");
        icon.open(QIODevice::WriteOnly);
        icon.write(kSpinner);
        icon.close();
        Zintra::set_icon_dirs({dir.path().toStdString()});
        const std::string source = ZINTRA_SOURCE_DIR;
        app.load_styles_and_themes(source + "/themes", source + "/styles", "",
                                   {dir.path().toStdString()});
        app.root_name = "App";
        app.lists["items"] = entries("e", std::max(1, nodes / kNodesPerEntry));
        app.lists["spinners"] = entries("s", spinners);
        if (prepare) {
            prepare(app);
        }
        view = std::make_unique<DesktopView>(app);
        QWidget* window = view->build();
        window->resize(1000, 700);
        window->show();
        settle();
    }

    ~Window() {
        delete view->root;
        settle();
    }

    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The model's render pass after a change, without applying it: passes made in turn that
    // end where they began can then be applied again and again.
    std::vector<UpdateOp> pass_of(const std::function<void(ZApp&)>& change) {
        change(app);
        return app.update();
    }

    std::size_t records() const { return view->nodes.size(); }

    QTemporaryDir dir;
    ZApp app;
    std::unique_ptr<DesktopView> view;
};

void report(benchmark::State& state, const Window& window) {
    state.counters["records"] = static_cast<double>(window.records());
}

// The first render pass of a new view: the model's tree and the whole Insert.
void BM_BuildView(benchmark::State& state) {
    Window window(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        window.app.previous_tree.reset();
        DesktopView view(window.app);
        view.build();
        state.PauseTiming();
        delete view.root;
        settle();
        state.ResumeTiming();
    }
    window.app.change_notification_hook = nullptr;
    report(state, window);
}

// One text Update, its patch list applied and then undone: two one-operation lists per
// iteration.
void BM_OneTextPatch(benchmark::State& state) {
    Window window(static_cast<int>(state.range(0)));
    auto set = [](const char* text) {
        return [text](ZApp& app) { app.texts["App/Title"] = text; };
    };
    const std::vector<UpdateOp> forward = window.pass_of(set("changed"));
    const std::vector<UpdateOp> back = window.pass_of(set("Entries"));
    for (auto _ : state) {
        window.view->apply_updates(forward);
        window.view->apply_updates(back);
    }
    state.counters["ops"] = static_cast<double>(forward.size());
    state.SetItemsProcessed(2 * state.iterations());
    report(state, window);
}

// The whole tree removed and inserted again, the released widgets deleted.
void BM_RebuildWholeTree(benchmark::State& state) {
    Window window(static_cast<int>(state.range(0)));
    UpdateOp remove;
    remove.kind = static_cast<int>(UpdateKind::Remove);
    remove.path = "App";
    UpdateOp insert;
    insert.kind = static_cast<int>(UpdateKind::Insert);
    insert.path = "App";
    insert.node = *window.app.previous_tree;
    const std::vector<UpdateOp> rebuild{remove, insert};
    for (auto _ : state) {
        window.view->apply_updates(rebuild);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    report(state, window);
}

// K = 100 entries appended to the list and removed again.
void BM_AppendRemoveEntries(benchmark::State& state) {
    constexpr int kEntries = 100;
    Window window(static_cast<int>(state.range(0)));
    const std::vector<ListEntry> before = window.app.lists["items"];
    std::vector<ListEntry> after = before;
    for (ListEntry& entry : entries("added", kEntries)) {
        after.push_back(std::move(entry));
    }
    auto with = [](const std::vector<ListEntry>& list) {
        return [list](ZApp& app) { app.lists["items"] = list; };
    };
    const std::vector<UpdateOp> append = window.pass_of(with(after));
    const std::vector<UpdateOp> remove = window.pass_of(with(before));
    for (auto _ : state) {
        window.view->apply_updates(append);
        window.view->apply_updates(remove);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    state.counters["ops"] = static_cast<double>(append.size() + remove.size());
    report(state, window);
}

// One keystroke in the editor, all the way: the edit's event, the coalesced pass (the model's
// tree, the diff, the patch) and the window's layout and paint.
void BM_Keystroke(benchmark::State& state) {
    Window window(static_cast<int>(state.range(0)));
    window.app.input_handlers["App/Search"] = [&window](const std::string& text) {
        window.app.texts["App/Title"] = "Entries matching " + text;
    };
    std::string typed;
    for (auto _ : state) {
        typed += typed.size() % 20 == 19 ? ' ' : 'x';
        window.view->on_edit_input("App/Search", typed);
        while (window.view->render_scheduled) {
            QApplication::processEvents();
        }
        settle();
    }
    report(state, window);
}

// Lines of 79 letters and a line feed, `bytes` in all.
std::string lines_of_text(std::int64_t bytes) {
    std::string line(79, 'a');
    line += '\n';
    std::string text;
    text.reserve(static_cast<std::size_t>(bytes));
    while (static_cast<std::int64_t>(text.size() + line.size()) <= bytes) {
        text += line;
    }
    return text;
}

// One key typed into a multi-line editor that holds the application's text of N bytes, all the
// way: the key in the field, the edit's event with the whole text, the coalesced pass and the
// window's layout and paint. The keys, a letter and Backspace in turn, go to the end of the
// first line, ahead of almost all of the text, and keep its length one below N (or below the
// editor's bound, where N is longer).
void BM_MultilineKeystroke(benchmark::State& state) {
    const std::string text = lines_of_text(state.range(0) - 1);
    Window window(0, 0, kNotesStyles, [&text](ZApp& app) {
        app.texts["App/Notes"] = text;
        app.input_handlers["App/Notes"] = [](const std::string&) {};
    });
    QTextEdit* field = window.view->nodes.at("App/Notes").editor->text_edit;
    field->moveCursor(QTextCursor::Start);
    field->moveCursor(QTextCursor::EndOfLine);
    if (field->document()->characterCount() > Zintra::max_multiline_chars) {
        field->textCursor().deletePreviousChar();
    }
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    bool typed = false;
    for (auto _ : state) {
        QCoreApplication::sendEvent(field, typed ? &backspace : &letter);
        typed = !typed;
        while (window.view->render_scheduled) {
            QApplication::processEvents();
        }
        settle();
    }
    state.counters["chars"] = static_cast<double>(field->document()->characterCount() - 1);
}

// The frame clock's time under the benchmark's control, its ticks driven by hand, with the time
// the ticks themselves take (building, recolouring and parsing the frames, asking for repaints)
// kept apart from the window's painting.
class DrivenFrames {
public:
    DrivenFrames() : real_now_(clock().now) {
        clock().now = [this] { return ms_; };
    }
    ~DrivenFrames() { clock().now = real_now_; }
    DrivenFrames(const DrivenFrames&) = delete;
    DrivenFrames& operator=(const DrivenFrames&) = delete;

    // One tick of the clock, and the window painting what the icons asked to repaint.
    void tick() {
        ms_ += Zintra::svg_frame_interval_ms;
        const auto started = std::chrono::steady_clock::now();
        clock().tick();
        ticking_ += std::chrono::steady_clock::now() - started;
        if (QTimer* next = clock().pending_tick()) {
            next->stop();
        }
        QApplication::processEvents();
    }

    // The ticks' own share of each iteration, in microseconds.
    void report(benchmark::State& state) const {
        state.counters["tick_us"] =
            benchmark::Counter(std::chrono::duration<double, std::micro>(ticking_).count(),
                               benchmark::Counter::kAvgIterations);
    }

private:
    static Zintra::SvgFrameClock& clock() { return Zintra::SvgFrameClock::instance(); }

    std::function<qint64()> real_now_;
    qint64 ms_ = 0;
    std::chrono::steady_clock::duration ticking_{};
};

// One frame of every animated icon of the view, and the window painting them.
void BM_AnimatedIconTick(benchmark::State& state) {
    DrivenFrames frames;
    Window window(100, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        frames.tick();
    }
    frames.report(state);
    state.counters["icons"] = static_cast<double>(state.range(0));
}

// N icons of one 6 KB animated document in one tint, all in sight on a shown window: they share
// one frame per tick, so the ticks of 200 icons (tick_us) should cost at most twice those of
// one. Painting them stays one paint event per icon, each copying the frame's shared image.
void BM_OneDocumentIconTick(benchmark::State& state) {
    DrivenFrames frames;
    QTemporaryDir dir;
    QFile file(dir.path() + "/loader.svg");
    file.open(QIODevice::WriteOnly);
    file.write(loader_svg().c_str());
    file.close();
    Zintra::set_icon_dirs({dir.path().toStdString()});
    QWidget window;
    window.resize(1000, 700);
    Zintra::RenderProps props;
    props.source = "loader";
    props.text_color = "#ff3366cc";
    constexpr int kSide = 24;
    constexpr int kPerRow = 1000 / kSide;
    for (int i = 0; i < state.range(0); ++i) {
        auto* icon = new Zintra::IconWidget(props.source, &window);
        icon->setGeometry((i % kPerRow) * kSide, (i / kPerRow) * kSide, kSide, kSide);
        icon->apply_props(props);
    }
    window.show();
    settle();
    for (auto _ : state) {
        frames.tick();
    }
    frames.report(state);
    state.counters["icons"] = static_cast<double>(state.range(0));
}

}  // namespace

BENCHMARK(BM_BuildView)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneTextPatch)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RebuildWholeTree)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AppendRemoveEntries)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Keystroke)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MultilineKeystroke)
    ->Arg(Zintra::max_multiline_chars)
    ->Arg(5 << 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnimatedIconTick)->Arg(1)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneDocumentIconTick)->Arg(1)->Arg(200)->Unit(benchmark::kMicrosecond);
