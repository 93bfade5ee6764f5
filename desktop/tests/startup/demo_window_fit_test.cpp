// The demo's window as the program builds it, at the sizes a user may give it:
// on every page each button and label stands whole inside the window, also with
// names from the user's own folders and theme files that have no place to break,
// and choosing a theme moves nothing.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QRect>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QWidget>
#include <algorithm>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/zapp.hpp"
#include "desktop/automation.hpp"
#include "desktop/services/theme_sources.hpp"
#include "desktop/view/desktop_view.hpp"
#include "desktop/widgets/box_widget.hpp"
#include "examples/demo/demo_window.hpp"

namespace Zintra {
namespace {

const std::string source_root = ZINTRA_SOURCE_DIR;

void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QApplication::processEvents();
    }
}

std::string widget_path(const QWidget* widget, const QWidget* window) {
    std::string path;
    for (; widget != nullptr && widget != window; widget = widget->parentWidget()) {
        if (!widget->objectName().isEmpty()) {
            path = widget->objectName().toStdString() + (path.empty() ? "" : "/" + path);
        }
    }
    return path;
}

bool is_scroll_viewport(const QWidget* widget) {
    const auto* area = qobject_cast<const QAbstractScrollArea*>(widget->parentWidget());
    return area != nullptr && area->viewport() == widget;
}

// What cuts the widget off, or "" when it stands whole. Every ancestor up to the
// window clips it, a scroll area's viewport only sideways: scrolling brings the
// rest into view, and nothing in the demo scrolls sideways.
std::string clipper(const QWidget* widget, const QWidget* window) {
    QRect rect = widget->rect();
    for (const QWidget* child = widget; child != window; child = child->parentWidget()) {
        const QWidget* parent = child->parentWidget();
        rect.translate(child->pos());
        const QRect bounds = parent->rect();
        const bool scrolls = is_scroll_viewport(parent);
        if (rect.left() < bounds.left() || rect.right() > bounds.right() ||
            (!scrolls && (rect.top() < bounds.top() || rect.bottom() > bounds.bottom()))) {
            return parent == window ? std::string("the window") : widget_path(parent, window);
        }
        if (scrolls) {
            rect = QRect(rect.left(), bounds.top(), rect.width(), bounds.height());
        }
    }
    return {};
}

// How the label's text is cut, or "" when it reads whole. A wrapping label breaks
// only the words of `may_break` inside: the names the test gave no place to break.
std::string cut_text(const QLabel& label, const QStringList& may_break) {
    const QString text = label.text();
    const QFontMetrics metrics(label.font());
    const int room = label.contentsRect().width() - 2 * label.margin();
    if (!label.wordWrap()) {
        const int needed = metrics.horizontalAdvance(text);
        return needed > room
                   ? "needs " + std::to_string(needed) + " px, has " + std::to_string(room)
                   : std::string();
    }
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!may_break.contains(word) && metrics.horizontalAdvance(word) > room) {
            return "the word \"" + word.toStdString() + "\" is wider than " + std::to_string(room) +
                   " px";
        }
    }
    const int needed = label.heightForWidth(label.width());
    return label.height() < needed ? "its lines need " + std::to_string(needed) + " px, has " +
                                         std::to_string(label.height())
                                   : std::string();
}

// Every button and label the user sees in the window that does not stand
// whole in it, or whose text does not fit it.
std::vector<std::string> cut_widgets(QWidget* window, const QStringList& may_break = {}) {
    std::vector<std::string> cut;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (widget->window() != window || !widget->isVisibleTo(window)) {
            continue;
        }
        const auto* label = qobject_cast<const QLabel*>(widget);
        const auto* box = dynamic_cast<const ZBoxWidget*>(widget);
        const bool button = box != nullptr && box->click_callback;
        if ((label == nullptr || label->text().isEmpty()) && !button) {
            continue;
        }
        const std::string what = label != nullptr ? "label \"" + label->text().toStdString() + "\""
                                                  : "button " + widget_path(widget, window);
        if (const std::string by = clipper(widget, window); !by.empty()) {
            cut.push_back(what + " is cut by " + by);
        }
        if (label != nullptr) {
            if (const std::string how = cut_text(*label, may_break); !how.empty()) {
                cut.push_back(what + ": " + how);
            }
        }
    }
    return cut;
}

// The demo as the program starts it, in a main window of the given size, with the
// theme directories of `saved_theme_dirs` saved by an earlier run.
class DemoWindow : public ::testing::Test {
protected:
    void open(int width, int height, const std::string& theme = "Dark (plindorllc)") {
        ASSERT_TRUE(app.load_styles_and_themes(source_root + "/themes", source_root + "/styles",
                                               theme, {source_root + "/examples/demo/styles"}));
        app.states.insert("Desktop");
        // With an update manifest configured, the application page offers its check.
        app.app_version = "3.0.1";
        app.settings["update.manifest_url"] = "https://downloads.zintra.example/manifest.json";
        QSettings().setValue("themes/directories", saved_theme_dirs);
        build_demo_app(app);
        install_theme_sources(app);
        ASSERT_EQ(app.active_theme, theme);
        window = make_desktop_view(app);
        window->setMinimumSize(std::min(width, 360), std::min(height, 240));
        window->resize(width, height);
        window->show();
        settle();
        ASSERT_EQ(window->size(), QSize(width, height));
    }
    void press(const std::string& path) {
        automation_act(window, path);
        settle();
    }
    // The view goes with its window before the application, so no render it
    // requested can reach the application afterwards.
    void TearDown() override {
        delete window;
        QSettings().clear();
    }

    ZApp app;
    QWidget* window = nullptr;
    QStringList saved_theme_dirs;
};

class DemoWindowAtSize : public DemoWindow, public ::testing::WithParamInterface<QSize> {};

std::string size_name(const ::testing::TestParamInfo<QSize>& info) {
    return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
}

TEST_P(DemoWindowAtSize, EveryButtonAndLabelOfEveryPageStandsWholeInTheWindow) {
    const QSize size = GetParam();
    open(size.width(), size.height());
    struct Page {
        const char* name;
        const char* press;  // "" for the page the window opens on
    };
    for (const Page& page :
         {Page{"home", ""}, Page{"application settings", "Right Tabs/Settings Tab"},
          Page{"appearance settings", "Sidebar/Appearance Tab"}}) {
        if (*page.press != '\0') {
            press(page.press);
        }
        EXPECT_EQ(cut_widgets(window), std::vector<std::string>{})
            << "the " << page.name << " page at " << size.width() << " x " << size.height();
    }
}

// The dialog windows open over the main window, in the order they opened.
std::vector<QWidget*> open_dialogs(const QWidget* window) {
    std::vector<QWidget*> dialogs;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top != window && top->isVisible() && top->isModal()) {
            dialogs.push_back(top);
        }
    }
    return dialogs;
}

TEST_P(DemoWindowAtSize, EachDialogStandsInsideTheWindowWithItsControlsWhole) {
    const QSize size = GetParam();
    open(size.width(), size.height());
    press("Right Tabs/Settings Tab");
    press("Sidebar/Appearance Tab");
    press("Manage Theme Directories Button");
    // The update dialog as it offers an update: its widest form, four actions.
    const std::string update = "App/Update Dialog";
    for (const char* part : {"", "/Body/Actions/Download Button", "/Body/Actions/Notes Button",
                             "/Body/Actions/Skip Button"}) {
        app.hidden_nodes.erase(update + part);
    }
    app.texts[update + "/Body/Status"] = "Version 3.2.0 is available. You have 3.0.1.";
    app.change_notification_hook();
    settle();
    const std::vector<QWidget*> dialogs = open_dialogs(window);
    ASSERT_EQ(dialogs.size(), 2u);
    for (QWidget* dialog : dialogs) {
        const std::string name = dialog->findChild<QWidget*>()->objectName().toStdString();
        EXPECT_LE(dialog->width(), size.width()) << name;
        EXPECT_LE(dialog->height(), size.height()) << name;
        EXPECT_EQ(cut_widgets(dialog), std::vector<std::string>{})
            << name << " at " << size.width() << " x " << size.height();
    }
}

// Both sides of the narrow switch (600 px) and of the medium one (900 px), the smallest window
// and a common one.
INSTANTIATE_TEST_SUITE_P(Sizes, DemoWindowAtSize,
                         ::testing::Values(QSize(360, 600), QSize(420, 600), QSize(600, 700),
                                           QSize(601, 700), QSize(900, 700), QSize(901, 700),
                                           QSize(1000, 700)),
                         size_name);

// The lines a wrapping label's text takes in the height it was given.
int line_count(const QLabel& label) {
    const int line = QFontMetrics(label.font()).lineSpacing();
    return (label.contentsRect().height() + line / 2) / line;
}

// The label of the given text inside the widget at the path; texts carry no names of their own.
const QLabel* label_in(QWidget* window, const std::string& path, const QString& text) {
    QWidget* holder = resolve_widget_path(parse_action(path).segments, window);
    for (const QLabel* label :
         holder != nullptr ? holder->findChildren<QLabel*>() : QList<QLabel*>{}) {
        if (label->text() == text) {
            return label;
        }
    }
    return nullptr;
}

// A window one pixel wider than another never shows a more cramped form: each narrow form
// begins only where its wide form stops fitting.
class TitleBarAtWidth : public DemoWindow, public ::testing::WithParamInterface<int> {};

TEST_P(TitleBarAtWidth, TheTabsKeepTheirLabels) {
    open(GetParam(), 600);
    for (const auto& [tab, text] : {std::pair{"Right Tabs/App Tab", "Home"},
                                    std::pair{"Right Tabs/Settings Tab", "Settings"}}) {
        const QLabel* label = label_in(window, tab, text);
        EXPECT_TRUE(label != nullptr && label->isVisibleTo(window))
            << text << " at " << GetParam() << " px";
    }
    // Shown, they stand whole inside the window beside the title and its controls.
    EXPECT_EQ(cut_widgets(window), std::vector<std::string>{}) << "at " << GetParam() << " px";
}

INSTANTIATE_TEST_SUITE_P(Widths, TitleBarAtWidth, ::testing::Values(360, 430, 431, 600, 601, 1000));

class AppearancePageAtWidth : public DemoWindow, public ::testing::WithParamInterface<int> {};

TEST_P(AppearancePageAtWidth, TheHintReadsOnOneLineWithItsButtonInside) {
    open(GetParam(), 700);
    press("Right Tabs/Settings Tab");
    press("Sidebar/Appearance Tab");
    const QLabel* hint = label_in(
        window, "Theme Bar", "Themes come with the application and from your theme directories.");
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(line_count(*hint), 1) << "at " << GetParam() << " px";
    EXPECT_EQ(cut_widgets(window), std::vector<std::string>{}) << "at " << GetParam() << " px";
}

INSTANTIATE_TEST_SUITE_P(Widths, AppearancePageAtWidth,
                         ::testing::Values(600, 601, 700, 900, 901, 1000));

class HomeInTheme : public DemoWindow, public ::testing::WithParamInterface<const char*> {};

// The smallest window the program allows: the page needs its scroll bar, and the
// check box's caption shares what is left with its indicator.
TEST_P(HomeInTheme, TheCheckBoxCaptionReadsWholeInTheSmallestWindow) {
    open(360, 300, GetParam());
    const QWidget* pane = resolve_widget_path({"App Pane"}, window);
    ASSERT_NE(pane, nullptr);
    const auto* page = pane->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->verticalScrollBar()->isVisible()) << "the page scrolls at this height";
    const QLabel* caption = nullptr;
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        if (label->text() == "I have read the getting-started notes") {
            caption = label;
        }
    }
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(clipper(caption, window), "");
    EXPECT_EQ(cut_text(*caption, {}), "");
    EXPECT_EQ(cut_widgets(window), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Themes, HomeInTheme,
                         ::testing::Values("Dark (plindorllc)", "Light (plindorllc)"));

// A folder and a theme as users name them, with underscores or none at all: no
// space or hyphen where a line could break.
const QString unbreakable_folder = "community_theme_collection_for_zintra_downloaded_20261217";
const QString unbreakable_theme = "MidnightBlueHighContrastCommunityEditionV2";

// The demo with a saved theme folder of that name holding a theme of that name,
// and a folder of a short name for a short row beside it.
class DemoWindowWithUnbreakableNames : public DemoWindow,
                                       public ::testing::WithParamInterface<QSize> {
protected:
    void SetUp() override {
        ASSERT_TRUE(folders.isValid());
        const QString collection = folders.filePath(unbreakable_folder);
        ASSERT_TRUE(QDir().mkpath(collection));
        QFile theme(collection + "/midnight.json");
        ASSERT_TRUE(theme.open(QIODevice::WriteOnly));
        theme.write("{\"" + unbreakable_theme.toUtf8() +
                    "\": {\"_meta\": {\"publisher\": \"community\", \"type\": \"dark\"}, "
                    "\"Foreground\": \"#e8eaf6\", \"Primary\": \"#1a237e\", "
                    "\"Secondary\": \"#0d1440\", \"Tertiary\": \"#3949ab\", "
                    "\"Gradient\": [\"0:#1a237e\", \"1:#283593\"]}}");
        theme.close();
        ASSERT_TRUE(QDir().mkpath(folders.filePath("mine")));
        saved_theme_dirs = {collection, folders.filePath("mine")};
    }
    void open_appearance() {
        const QSize size = GetParam();
        open(size.width(), size.height());
        press("Right Tabs/Settings Tab");
        press("Sidebar/Appearance Tab");
    }

    QTemporaryDir folders;
};

TEST_P(DemoWindowWithUnbreakableNames, EveryRemoveButtonOfTheThemeDirectoriesStaysInReach) {
    open_appearance();
    press("Manage Theme Directories Button");
    const std::vector<QWidget*> dialogs = open_dialogs(window);
    ASSERT_EQ(dialogs.size(), 1u);
    QWidget* dialog = dialogs.front();
    EXPECT_TRUE(window->geometry().contains(dialog->geometry()))
        << "the dialog at " << dialog->x() << "," << dialog->y() << " " << dialog->width() << "x"
        << dialog->height();
    const QList<QWidget*> removes = dialog->findChildren<QWidget*>("Remove Button");
    ASSERT_EQ(removes.size(), 2) << "one per folder";
    for (const QWidget* remove : removes) {
        EXPECT_EQ(clipper(remove, dialog), "") << "a row's Remove button";
    }
    EXPECT_EQ(cut_widgets(dialog, {unbreakable_folder}), std::vector<std::string>{});
}

TEST_P(DemoWindowWithUnbreakableNames, TheAppearancePageIsNoWiderThanTheWindow) {
    open_appearance();
    ASSERT_TRUE(app.themes.count(unbreakable_theme.toStdString() + " (community)"));
    auto* page = resolve_widget_path({"Appearance Settings"}, window);
    ASSERT_NE(page, nullptr);
    EXPECT_LE(page->mapTo(window, QPoint(page->width(), 0)).x(), window->width());
    for (const auto* area : window->findChildren<QScrollArea*>()) {
        if (area->isVisibleTo(window) && area->widget() != nullptr) {
            EXPECT_LE(area->widget()->width(), area->viewport()->width())
                << widget_path(area, window) << " scrolls sideways";
        }
    }
    EXPECT_EQ(cut_widgets(window, {unbreakable_theme}), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Sizes, DemoWindowWithUnbreakableNames,
                         ::testing::Values(QSize(360, 600), QSize(1000, 700)), size_name);

// A card's place in its list and where its texts start in the card.
struct CardGeometry {
    QRect card;
    std::vector<std::pair<int, int>> texts;
    bool operator==(const CardGeometry&) const = default;
};

void PrintTo(const CardGeometry& geometry, std::ostream* out) {
    const auto print = [out](const QRect& r) {
        *out << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    };
    print(geometry.card);
    *out << " with texts at";
    for (const auto& [x, y] : geometry.texts) {
        *out << " " << x << "," << y;
    }
}

std::map<std::string, CardGeometry> card_geometries(QWidget* window) {
    std::map<std::string, CardGeometry> cards;
    QWidget* list = resolve_widget_path({"Theme List"}, window);
    if (list == nullptr) {
        return cards;
    }
    for (auto* card : list->findChildren<ZBoxWidget*>(Qt::FindDirectChildrenOnly)) {
        CardGeometry& geometry = cards[card->objectName().toStdString()];
        geometry.card = card->geometry();
        for (const QLabel* text : card->findChildren<QLabel*>()) {
            const QPoint start = text->mapTo(card, QPoint());
            geometry.texts.emplace_back(start.x(), start.y());
        }
    }
    return cards;
}

TEST_F(DemoWindow, ChoosingAThemeMovesNoCardAndNoText) {
    open(1000, 700);
    press("Right Tabs/Settings Tab");
    press("Sidebar/Appearance Tab");
    const std::map<std::string, CardGeometry> first = card_geometries(window);
    ASSERT_GE(first.size(), 2u);
    const CardGeometry& dark = first.begin()->second;
    ASSERT_EQ(dark.texts.size(), 2u) << "the theme's name and publisher";
    for (const auto& [key, geometry] : first) {
        EXPECT_EQ(geometry.card.height(), dark.card.height()) << key << " with Dark active";
        EXPECT_EQ(geometry.texts, dark.texts) << key << " with Dark active";
    }
    for (const auto& [key, geometry] : first) {
        press("Theme List/" + key);
        ASSERT_EQ(app.active_theme, key);
        EXPECT_EQ(card_geometries(window), first) << "with " << key << " active";
    }
}

}  // namespace
}  // namespace Zintra
