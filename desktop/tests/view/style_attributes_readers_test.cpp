// docs/style_attributes.md says, for each key of its tables with a "read by" column, which node
// kinds read it. A kind reads a key when setting it changes what a node of that kind shows, so
// each such key is set on a node of every kind beside one without it, in one window, and the
// kinds whose two nodes differ must be the ones the document names.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "desktop/tests/view/live_view.hpp"
#include "desktop/tests/view/view_fixture.hpp"
#include "desktop/widgets/asset_dirs.hpp"

namespace Zintra {
namespace {

using testing::LiveView;
using testing::WindowSetup;

using Kinds = std::set<std::string>;

// Every node kind, with what a node of it needs to show anything at all.
struct KindSetup {
    const char* kind;
    const char* needs;
};

const KindSetup kinds[] = {
    {"Box", ""},
    {"Text", ""},
    {"Button", ""},
    {"Icon", "Source: \"check\""},
    {"Editor", ""},
    {"Image", "Source: \"check.svg\""},
    {"Video", ""},
    {"Markdown", ""},
    {"QR", "Data: \"probe\""},
    {"Check Box", ""},
    {"Link", ""},
    {"Host", ""},
    {"Scanner", ""},
    {"Combo Box", ""},
};

// A key, a value that shows when it is read, and what both nodes of a kind hold besides.
struct KeyProbe {
    const char* key;
    const char* value;
    std::vector<const char*> both;
};

const char* const probe_text = "Text: \"Probe a text long enough to wrap in its box\"";

const KeyProbe probes[] = {
    {"Text", "\"Probe\"", {}},
    {"Text Color", "#ff0000", {probe_text}},
    {"Font.Size", "30", {probe_text}},
    {"Font.Weight", "900", {probe_text}},
    {"Font.Family", "\"monospace\"", {probe_text}},
    {"Wrap", "0", {probe_text}},
    // What a multi-line Editor reads besides.
    {"Wrap", "0", {probe_text, "Multiline: 1"}},
    {"Placeholder", "\"Probe\"", {}},
    {"Secret", "1", {probe_text}},
    {"Multiline", "1", {probe_text}},
    {"Read Only", "1", {probe_text}},
    {"Href", "\"https://example.invalid/\"", {probe_text}},
};

std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    const std::size_t last = text.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

std::vector<std::string> cells(const std::string& row) {
    std::vector<std::string> found;
    std::stringstream stream(row.substr(1));
    for (std::string cell; std::getline(stream, cell, '|');) {
        found.push_back(trimmed(cell));
    }
    return found;
}

// Key to the kinds its row names, of every table whose header has a "read by" column
// ("none" names no kind).
std::map<std::string, Kinds> documented_readers(const std::string& path) {
    std::map<std::string, Kinds> readers;
    std::ifstream file(path);
    std::ptrdiff_t column = -1;
    for (std::string line; std::getline(file, line);) {
        if (line.rfind("| key |", 0) == 0) {
            const std::vector<std::string> header = cells(line);
            const auto found = std::find(header.begin(), header.end(), "read by");
            column = found == header.end() ? -1 : found - header.begin();
            continue;
        }
        if (line.rfind("| `", 0) != 0 || column < 0) {
            continue;
        }
        const std::vector<std::string> row = cells(line);
        const std::string key = row[0].substr(1, row[0].size() - 2);
        Kinds& kinds_of_key = readers[key];
        std::stringstream names(row.at(static_cast<std::size_t>(column)));
        for (std::string name; std::getline(names, name, ',');) {
            if (trimmed(name) != "none") {
                kinds_of_key.insert(trimmed(name));
            }
        }
    }
    return readers;
}

std::string node_name(const KindSetup& kind, bool with_key) {
    return std::string(kind.kind) + (with_key ? " With" : " Without");
}

// A window of two nodes of every kind, the second of each with the key set.
std::string probe_styles(const KeyProbe& probe) {
    std::string styles = "App << Zintra/Box:\n    Layout.Align: \"Start\"\n";
    for (const KindSetup& kind : kinds) {
        for (const bool with_key : {false, true}) {
            styles += "    " + node_name(kind, with_key) + " << Zintra/" + kind.kind + ":\n";
            styles += "        Size.Width: 240\n        Size.Height: 44\n";
            std::vector<const char*> attributes = probe.both;
            attributes.push_back(kind.needs);
            for (const char* attribute : attributes) {
                if (*attribute != '\0') {
                    styles += std::string("        ") + attribute + "\n";
                }
            }
            if (with_key) {
                styles += std::string("        ") + probe.key + ": " + probe.value + "\n";
            }
        }
    }
    return styles;
}

// What a node shows: its pixels and, for what pixels may not tell, each widget's class and
// whether a text field takes edits.
struct Shown {
    QImage pixels;
    std::string widgets;
    bool operator==(const Shown&) const = default;
};

Shown shown(QWidget* outer) {
    Shown seen{outer->grab().toImage(), {}};
    std::vector<QWidget*> widgets{outer};
    for (QWidget* child : outer->findChildren<QWidget*>()) {
        widgets.push_back(child);
    }
    for (QWidget* widget : widgets) {
        seen.widgets += widget->metaObject()->className();
        if (auto* line = qobject_cast<QLineEdit*>(widget)) {
            seen.widgets += line->isReadOnly() ? " read-only" : "";
        } else if (auto* text = qobject_cast<QTextEdit*>(widget)) {
            seen.widgets += text->isReadOnly() ? " read-only" : "";
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
            seen.widgets += plain->isReadOnly() ? " read-only" : "";
        }
        seen.widgets += ';';
    }
    return seen;
}

Kinds observed_readers(const KeyProbe& probe) {
    // A Combo Box shows a text only once it has an option.
    const auto options = [](ZApp& app) {
        for (const bool with_key : {false, true}) {
            app.combo_options["App/" + node_name(KindSetup{"Combo Box", ""}, with_key)] = {
                {"probe", "Probe"}};
        }
    };
    LiveView live(WindowSetup{probe_styles(probe), options, 800, 1400}, {});
    EXPECT_TRUE(live.loaded);
    // The window gives its first field the focus, whose cursor would tell that node apart.
    if (QWidget* focused = QApplication::focusWidget()) {
        focused->clearFocus();
        testing::settle_events();
    }
    Kinds readers;
    for (const KindSetup& kind : kinds) {
        DesktopView::DNode* without = live.view.find_node("App/" + node_name(kind, false));
        DesktopView::DNode* with = live.view.find_node("App/" + node_name(kind, true));
        if (without == nullptr || with == nullptr) {
            ADD_FAILURE() << kind.kind << " is not shown";
            continue;
        }
        if (!(shown(without->outer) == shown(with->outer))) {
            readers.insert(kind.kind);
        }
    }
    return readers;
}

std::string listed(const Kinds& kinds_read) {
    std::string text;
    for (const std::string& kind : kinds_read) {
        text += (text.empty() ? "" : ", ") + kind;
    }
    return text.empty() ? "none" : text;
}

class StyleAttributesReaders : public ::testing::Test {
protected:
    // The framework's icons serve the Image nodes too: an SVG image is recoloured as an icon is.
    void SetUp() override {
        set_icon_dirs({std::string(ZINTRA_SOURCE_ROOT) + "/icons"});
        set_media_dirs({std::string(ZINTRA_SOURCE_ROOT) + "/icons"});
    }
    void TearDown() override {
        set_icon_dirs({});
        set_media_dirs({});
    }
};

TEST_F(StyleAttributesReaders, EveryKindTheDocumentNamesReadsTheKeyAndNoOther) {
    std::map<std::string, Kinds> documented =
        documented_readers(std::string(ZINTRA_SOURCE_ROOT) + "/docs/style_attributes.md");
    ASSERT_FALSE(documented.empty()) << "no table with a \"read by\" column";
    // A key's readers are the kinds that any of its probes finds.
    std::map<std::string, Kinds> observed;
    for (const KeyProbe& probe : probes) {
        observed[probe.key].merge(observed_readers(probe));
    }
    for (const auto& [key, readers] : observed) {
        const auto found = documented.find(key);
        if (found == documented.end()) {
            ADD_FAILURE() << key << " has no \"read by\" in the document";
            continue;
        }
        EXPECT_EQ(listed(found->second), listed(readers)) << key;
        documented.erase(found);
    }
    for (const auto& [key, readers] : documented) {
        ADD_FAILURE() << key << " names its readers, but no probe here checks them";
    }
}

}  // namespace
}  // namespace Zintra
