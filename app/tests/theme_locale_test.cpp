/*
 * Checks that the numbers read from themes and gradients do not depend on the process's LC_NUMERIC
 * setting. CommaLocale switches to a locale with a decimal comma for the length of the test. It
 * tries installed names first; otherwise it compiles one with localedef into a temporary folder
 * and points LOCPATH at that folder. Its destructor restores the saved locale and removes LOCPATH.
 * The test skips when no such locale can be selected, and first confirms that atof does follow the
 * locale, so the later checks prove something.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "app/theme_json.hpp"
#include "numbers/number_text.hpp"
#include "style/tests/temp_dir.hpp"

namespace Zintra {
namespace {

using Plexil::testing::TempDir;

// Switches LC_NUMERIC to a locale whose decimal point is ',' for its lifetime:
// an installed one, else one compiled into a temporary folder with localedef.
class CommaLocale {
public:
    // The current locale's name is copied before any switch, because the pointer setlocale returns
    // may be overwritten by the next call.
    CommaLocale() : saved_(std::setlocale(LC_NUMERIC, nullptr)) {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"}) {
            if (select(name)) {
                return;
            }
        }
        const std::string source = (dir_.path() / "comma.src").string();
        dir_.write("comma.src",
                   "LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\ngrouping 3;3\n"
                   "END LC_NUMERIC\n");
        const std::string command = "localedef -c -i '" + source + "' -f UTF-8 '" +
                                    (dir_.path() / "comma.UTF-8").string() + "' >/dev/null 2>&1";
        // -1 only means the shell could not be run. If localedef itself fails, select below finds
        // no locale and active stays false.
        if (std::system(command.c_str()) == -1) {
            return;
        }
        ::setenv("LOCPATH", dir_.str().c_str(), 1);
        locpath_set_ = true;
        select("comma.UTF-8");
    }
    ~CommaLocale() {
        std::setlocale(LC_NUMERIC, saved_.c_str());
        if (locpath_set_) {
            ::unsetenv("LOCPATH");
        }
    }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    bool active() const { return active_; }

private:
    // Both conditions are required, since a locale of that name could exist with a decimal point
    // other than ','.
    bool select(const char* name) {
        active_ = std::setlocale(LC_NUMERIC, name) != nullptr &&
                  std::string(std::localeconv()->decimal_point) == ",";
        return active_;
    }

    std::string saved_;
    TempDir dir_;
    bool locpath_set_ = false;
    bool active_ = false;
};

// Theme and gradient numbers read the same whatever the process locale says.
TEST(NumberText, SameUnderACommaLocale) {
    const CommaLocale locale;
    if (!locale.active()) {
        GTEST_SKIP() << "no locale with a decimal comma can be installed here";
    }
    ASSERT_EQ(std::atof("2,5"), 2.5);  // the C library does follow it
    // leading_number stops at the comma, so "2,5" gives 2 here, while atof gives 2.5.
    EXPECT_EQ(leading_number("2,5"), 2);
    EXPECT_EQ(leading_number("0.25"), 0.25);

    ThemeRecord record;
    ASSERT_TRUE(parse_theme_json(R"({"T": {"Gradient": ["0.25:#111111", "1e-1:#222222"],
                                           "Size": 1.5}})",
                                 record));
    EXPECT_EQ(*record.find("Gradient.Start"), AttrValue(0.25));
    // The exponent form "1e-1" is read as 0.1 as well.
    EXPECT_EQ(*record.find("Gradient.End"), AttrValue(0.1));
    EXPECT_EQ(*record.find("Size"), AttrValue(1.5));
}

}  // namespace
}  // namespace Zintra
