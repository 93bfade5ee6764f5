#include "app/number_text.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "app/tests/temp_dir.hpp"
#include "app/theme_file.hpp"

namespace Zintra {
namespace {

struct NumberCase {
    std::string text;
    bool found;
    bool out_of_range;
    double value;
};

const std::vector<NumberCase>& number_cases() {
    const double inf = std::numeric_limits<double>::infinity();
    static const std::vector<NumberCase> cases = {
        {"0.25", true, false, 0.25},
        {"  \t\n-1.5e2xyz", true, false, -150},
        {"+.5", true, false, 0.5},
        {"7.", true, false, 7},
        {"1e", true, false, 1},  // an exponent without digits is not read
        {"1e+", true, false, 1},
        {"2,5", true, false, 2},  // ',' is never a decimal point
        {"0x1p3", true, false, 8},
        {"-0X.8", true, false, -0.5},
        {"0x", true, false, 0},  // just the "0"
        {"0xg", true, false, 0},
        {"inf", true, false, inf},
        {"-Infinity!", true, false, -inf},
        {"1e999", true, true, inf},
        {"-1e999", true, true, -inf},
        {"1e-999", true, true, 0},
        {"0.000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "00000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "00000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "00000000000000000000000000000000000000000000000000000000000000000000000000000000001",
         true, true, 0},
        {"", false, false, 0},
        {"   ", false, false, 0},
        {"abc", false, false, 0},
        {"+-5", false, false, 0},
        {"-", false, false, 0},
        {".", false, false, 0},
        {"e5", false, false, 0},
    };
    return cases;
}

void expect_cases() {
    for (const auto& c : number_cases()) {
        SCOPED_TRACE(c.text);
        const NumberPrefix number = read_number_prefix(c.text);
        EXPECT_EQ(number.found, c.found);
        EXPECT_EQ(number.out_of_range, c.out_of_range);
        EXPECT_EQ(number.value, c.value);
        EXPECT_EQ(leading_number(c.text), c.value);
    }
}

TEST(NumberText, ReadsTheLongestPrefixLikeStrtod) {
    expect_cases();
    EXPECT_TRUE(std::isnan(leading_number("nan")));
    EXPECT_TRUE(std::isnan(leading_number(" -NaN(1)")));
}

// Switches LC_NUMERIC to a locale whose decimal point is ',' for its lifetime:
// an installed one, else one compiled into a temporary folder with localedef.
class CommaLocale {
public:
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
    expect_cases();

    ThemeRecord record;
    ASSERT_TRUE(parse_theme_json(R"({"T": {"Gradient": ["0.25:#111111", "1e-1:#222222"],
                                           "Size": 1.5}})",
                                 record));
    EXPECT_EQ(*record.find("Gradient.Start"), AttrValue(0.25));
    EXPECT_EQ(*record.find("Gradient.End"), AttrValue(0.1));
    EXPECT_EQ(*record.find("Size"), AttrValue(1.5));
}

}  // namespace
}  // namespace Zintra
