/*
 * Unit tests for the text-to-number helpers declared in numbers/number_text.hpp. A fixed table
 * checks read_number and leading_number together: whether a number was found, whether it was out
 * of range, and its value. A second test compares read_number with the C library's strtod on
 * hand-picked inputs and on thousands of seeded random strings. The last two tests check
 * format_number against printf-style output, including very long results, and check that
 * leading_int matches atoi in range and clamps beyond it.
 */
#include "numbers/number_text.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace Zintra {
namespace {

// One expected outcome: `found` stands for a nonzero `length`, and `value` is what both
// read_number and leading_number must return.
struct NumberCase {
    std::string text;
    bool found;
    bool out_of_range;
    double value;
};

// The table is built once, as a function-local static. NaN inputs are kept out of it because
// EXPECT_EQ on NaN always fails; they are checked with isnan after the loop.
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

TEST(NumberText, ReadsTheLongestPrefixLikeStrtod) {
    for (const auto& c : number_cases()) {
        SCOPED_TRACE(c.text);
        const NumberRead number = read_number(c.text);
        EXPECT_EQ(number.length > 0, c.found);
        EXPECT_EQ(number.out_of_range, c.out_of_range);
        EXPECT_EQ(number.value, c.value);
        EXPECT_EQ(leading_number(c.text), c.value);
    }
    EXPECT_TRUE(std::isnan(leading_number("nan")));
    EXPECT_TRUE(std::isnan(leading_number(" -NaN(1)")));
}

TEST(ReadNumber, AgreesWithStrtodInTheCLocale) {
    // strtod only serves as the reference while LC_NUMERIC is "C". If another test left a
    // different locale, this assertion stops the comparison instead of producing false mismatches.
    ASSERT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    std::vector<std::string> inputs = {
        "0",
        "-0",
        "+.5",
        "1e308",
        "1e309",
        "-1e400",
        "1e-320",
        "1e-400",
        "0x1p3",
        "0X.8",
        "0x",
        "0x.p1",
        "0x1.8p",
        "0x1p-1080",
        "0x1p2000",
        "infinit",
        "INFINITY",
        "nan(",
        "nan()",
        "nan(a_1)",
        " \t\v\f\r\n5",
        "--1",
        "+-1",
        "-",
        ".",
        "e5",
        "5e+",
        "5e+3",
        "1.e2",
        "00012.50",
        "0x1g",
        "123456789012345678901234567890",
    };
    // The fixed seed 7 gives the same 4000 strings on every run, so a failure can be reproduced.
    std::mt19937 rng(7);
    // The characters can form signs, decimal points, exponents, hex prefixes and the letters of
    // "inf" and "nan". That lets random strings reach every branch of the parser, including
    // partial forms such as "0x" or "1e+".
    const std::string alphabet = "0123456789.eEpPxX+- infa";
    for (int n = 0; n < 4000; ++n) {
        std::string s;
        // Lengths run from 0 to 9, so the empty string is among the inputs.
        const int len = static_cast<int>(rng() % 10);
        for (int k = 0; k < len; ++k) {
            s += alphabet[rng() % alphabet.size()];
        }
        inputs.push_back(s);
    }
    for (const std::string& s : inputs) {
        char* end = nullptr;
        const double expected = std::strtod(s.c_str(), &end);
        const NumberRead read = read_number(s);
        // The consumed length must equal strtod's end offset. For example, "0x" gives 1 (only the
        // "0") and "5e+" gives 1.
        EXPECT_EQ(read.length, static_cast<std::size_t>(end - s.c_str())) << '"' << s << '"';
        if (std::isnan(expected)) {
            EXPECT_TRUE(std::isnan(read.value)) << s;
        } else {
            EXPECT_EQ(read.value, expected) << '"' << s << '"';
            // Sign bits are compared separately because EXPECT_EQ treats -0 and +0 as equal.
            // Without this check, "-0" read as +0 would pass.
            EXPECT_EQ(std::signbit(read.value), std::signbit(expected)) << s;
        }
    }
}

TEST(NumberText, FormatsLikePrintfInTheCLocale) {
    struct Case {
        double value;
        std::chars_format format;
        int precision;
        const char* text;
    };
    // The 1e300 row shows the exact decimal value of the nearest double, not a 1 followed by
    // zeros. This checks that fixed output prints every integer digit.
    const Case cases[] = {
        {0.5, std::chars_format::fixed, 6, "0.500000"},
        {-2, std::chars_format::fixed, 6, "-2.000000"},
        {1e300, std::chars_format::fixed, 0,
         "10000000000000000525047602552044202487044685811081591549158541155118024579889081957863713"
         "75080447864043704443832883878176942523235360430575644792184786706982848387200926575803737"
         "83023379478809005936895323497079994508111903896764088007465274278014249457925878882005684"
         "2838115669472196386865459400540160"},
        {0.1, std::chars_format::general, 6, "0.1"},
        {1234567, std::chars_format::general, 6, "1.23457e+06"},
        {1e-5, std::chars_format::general, 6, "1e-05"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(format_number(c.value, c.format, c.precision), c.text);
    }
    // More decimals than any short buffer holds: the whole text, not a cut or garbled one.
    EXPECT_EQ(format_number(1e300, std::chars_format::fixed, 400),
              std::string(cases[2].text) + "." + std::string(400, '0'));
    // 0.5 with 400 decimals is "0." followed by 400 digits: a 5 and then 399 zeros.
    EXPECT_EQ(format_number(0.5, std::chars_format::fixed, 400), "0.5" + std::string(399, '0'));
}

struct AtoiCase {
    std::string text;
    int expected;
};

// Just beyond the int range, "2147483648" gives INT_MAX, and longer runs of digits clamp the same
// way. "0x10" reads only the "0", since atoi reads decimal digits only.
TEST(LeadingInt, ReadsAsAtoiInRangeAndSaturatesBeyondIt) {
    const AtoiCase cases[] = {
        {"200", 200},
        {"  -5", -5},
        {"\t\n\v\f\r 7", 7},
        {"+42px", 42},
        {"abc", 0},
        {"", 0},
        {"- 3", 0},
        {"12 34", 12},
        {"0x10", 0},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"2147483648", INT_MAX},
        {"-2147483649", INT_MIN},
        {"99999999999999999999999999", INT_MAX},
        {"-99999999999999999999999999", INT_MIN},
    };
    for (const AtoiCase& c : cases) {
        EXPECT_EQ(leading_int(c.text), c.expected) << '"' << c.text << '"';
    }
}

}  // namespace
}  // namespace Zintra
