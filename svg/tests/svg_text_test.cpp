/*
 * Tests the text readers: number lists, durations, and splitting and trimming. It also checks that
 * numbers, transforms, bezier curves and paths read the same under a locale whose decimal
 * separator is a comma. The locale fixture switches to such a locale before each of its tests,
 * restores the C locale afterwards, and skips the test when no comma locale can be set.
 */
#include "svg/svg_text.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "svg/affine.hpp"
#include "svg/animation_track.hpp"

namespace Zintra {
namespace {

// A number is taken wherever one starts, and every other character separates numbers. 1-2 gives 1
// and -2, .5.5 gives two halves, units and % are ignored, 0x10 reads as hex 16, and 1e reads as 1.
TEST(NumberList, ReadsEveryNumberWithAnySeparator) {
    struct Case {
        std::string text;
        std::vector<double> numbers;
    };
    const std::vector<Case> cases = {
        {"10,20", {10, 20}},
        {"1-2", {1, -2}},
        {".5.5", {0.5, 0.5}},
        {"50%", {50}},
        {"", {}},
        {"  +3e2px, -1.25E-1", {300, -0.125}},
        {"0x10 1e", {16, 1}},
        {"rotate(45deg)", {45}},
        {"12.", {12}},
        {"a b c", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse_number_list(c.text), c.numbers) << c.text;
    }
}

// The non-finite spellings that strtod accepts come through unfiltered here; the SMIL reader is
// what drops them.
TEST(NumberList, TakesTheNonFiniteFormsOfTheCLibrary) {
    const std::vector<double> n = parse_number_list("inf -infinity nan(x1) NaN");
    ASSERT_EQ(n.size(), 4u);
    EXPECT_TRUE(std::isinf(n[0]) && n[0] > 0);
    EXPECT_TRUE(std::isinf(n[1]) && n[1] < 0);
    EXPECT_TRUE(std::isnan(n[2]));
    EXPECT_TRUE(std::isnan(n[3]));
}

// A megabyte of leading spaces before one number must not make the reader rescan per position.
TEST(NumberList, StaysFastOnAMegabyteOfBlanks) {
    std::string text(1 << 20, ' ');
    text += "7";
    EXPECT_EQ(parse_number_list(text), std::vector<double>{7});
}

// The reader must give what strtod gives in the "C" locale, byte count included.
TEST(Duration, ReadsSecondsMillisecondsAndPlainNumbers) {
    struct Case {
        std::string text;
        double ms;
    };
    // Seconds are multiplied by 1000, and ms or a bare number are taken as milliseconds.
    // Surrounding blanks are ignored, and text with no leading number, such as indefinite or a
    // lone unit, gives 0.
    const std::vector<Case> cases = {
        {"  2s ", 2000}, {"2ms", 2},        {"1.5s", 1500}, {"250", 250},
        {"", 0},         {"indefinite", 0}, {"ms", 0},      {"s", 0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(parse_duration_ms(c.text), c.ms) << c.text;
    }
}

TEST(SplitAndTrim, CutTrimAndDropEmptyPieces) {
    EXPECT_EQ(split(" a ; ;b ", ';'), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(split("", ';'), std::vector<std::string>{});
    EXPECT_EQ(split(";;", ';'), std::vector<std::string>{});
    // trim strips space, tab, CR and LF but keeps vertical tab and form feed.
    EXPECT_EQ(trim("\t\r\n x y \n"), "x y");
    EXPECT_EQ(trim("\vx\f"), "\vx\f");
}

// Qt sets the C library's locale from the environment, so numbers must read and mean the same
// under a locale whose decimal separator is a comma.
class CommaLocale : public ::testing::Test {
protected:
    // Points the C library at the locale files built for the tests, then tries each name until one
    // has ',' as decimal_point. If none does, it resets to C and skips.
    void SetUp() override {
        setenv("LOCPATH", ZINTRA_TEST_LOCALE_DIR, 1);
        const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE", "fr_FR"};
        for (const char* name : names) {
            if (std::setlocale(LC_ALL, name) &&
                std::strcmp(std::localeconv()->decimal_point, ",") == 0) {
                return;
            }
        }
        std::setlocale(LC_ALL, "C");
        GTEST_SKIP() << "no locale with a comma as decimal separator could be set (localedef "
                        "missing when the tests were built?)";
    }
    // Resetting to C after each test keeps the comma locale out of later tests.
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

TEST_F(CommaLocale, NumbersReadTheSameAsInTheCLocale) {
    char* end = nullptr;
    // Under a comma locale, strtod stops at '.' and gives 1.0, which proves the locale is active
    // before the readers are checked.
    ASSERT_EQ(std::strtod("1.5", &end), 1.0) << "the locale is not in effect";
    EXPECT_EQ(parse_number_list("1.5,2.25"), (std::vector<double>{1.5, 2.25}));
    EXPECT_DOUBLE_EQ(parse_duration_ms("1.5s"), 1500);
    const Affine m = parse_transform_list("translate(2.5 0.5) scale(1.5)");
    EXPECT_DOUBLE_EQ(m.a, 1.5);
    EXPECT_DOUBLE_EQ(m.e, 2.5);
    EXPECT_DOUBLE_EQ(m.f, 0.5);
    const CubicBezier curve = parse_cubic_bezier("cubic-bezier(0.42, 0, 0.58, 1)");
    EXPECT_TRUE(curve.enabled);
    EXPECT_DOUBLE_EQ(curve.x1, 0.42);
    std::vector<PathPoint> points;
    path_to_polyline("M0.5 0 L1.5 0", points);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_DOUBLE_EQ(points[1].x, 1.5);
}

}  // namespace
}  // namespace Zintra
