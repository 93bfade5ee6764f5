/*
 * Checks compare_versions on pairs of version texts, and the splitting helpers it is built from.
 * Each comparison case runs in both orders, so every case also proves that the result flips sign
 * when the arguments are swapped. The cases cover a single leading v, ignored build metadata,
 * missing parts counting as zero, pre-release ordering, non-numeric pieces and numbers beyond int
 * range.
 */
#include "examples/demo/version_compare.hpp"

#include <gtest/gtest.h>

namespace Zintra {
namespace {

struct VersionCase {
    const char* a;
    const char* b;
    int expected;
};

TEST(CompareVersions, RanksBySemanticPrecedence) {
    const VersionCase cases[] = {
        {"v1.2.3", "1.2.3", 0},
        {"V1.2.3", "1.2.3", 0},
        {"vv1.2.3", "1.2.3", -1},  // only one leading v is dropped; "v1" counts as 0
        {"1.2.3+build.5", "1.2.3", 0},
        {"1.2", "1.2.0", 0},
        {"1.10.0", "1.9.9", 1},
        {"1.2.3-beta", "1.2.3", -1},
        {"1.2.3", "1.2.3-beta", 1},
        {"1.2.3-alpha", "1.2.3-alpha.1", -1},
        {"1.2.3-alpha.1", "1.2.3-alpha.beta", -1},
        {"1.2.3-rc.10", "1.2.3-rc.9", 1},
        {"1.2.3-Beta", "1.2.3-alpha", -1},
        {"2.0.0-rc.1+exp", "2.0.0-rc.1", 0},
        {"1.0.0+build-7", "1.0.0", 0},  // '+' is cut before '-' is looked for
        {"1.x", "1.0", 0},
        {"1.3rc", "1.0", 0},
        {"", "0.0", 0},
        {"1..2", "1.0.2", 0},
        {"01.2", "1.2", 0},
        {"99999999999.0", "2147483647.0", 0},  // saturates at the int32 maximum
        {"99999999999.1", "2147483647.0", 1},
        {"1.0.0-rc.99999999999", "1.0.0-rc.2147483647", 0},
        {"1.0.0-1", "1.0.0-a", -1},         // numeric identifiers rank before others
        {"1.0.0-a..b", "1.0.0-a.x.b", -1},  // the empty identifier is the oldest
        {"1.0.0-a.b", "1.0.0-a.b", 0},
        {"3.1.0", "3.0.1", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(compare_versions(c.a, c.b), c.expected) << c.a << " vs " << c.b;
        EXPECT_EQ(compare_versions(c.b, c.a), -c.expected) << c.b << " vs " << c.a;
    }
}

TEST(SplitSemver, CutsBuildMetadataThenPreRelease) {
    std::string core, pre;
    // The expected split drops the v, removes everything from '+', then cuts the core at the first
    // '-', so the later '-' stays in the pre-release.
    split_semver("v2.0.0-rc.1-x+meta-data", core, pre);
    EXPECT_EQ(core, "2.0.0");
    EXPECT_EQ(pre, "rc.1-x");
    split_semver("1.2", core, pre);
    EXPECT_EQ(core, "1.2");
    EXPECT_EQ(pre, "");
}

TEST(SplitVersionCore, KeepsEmptyPieces) {
    // Empty pieces are kept, so "1..2" has three parts and the empty text has one.
    EXPECT_EQ(split_version_core("1..2"), (std::vector<std::string>{"1", "", "2"}));
    EXPECT_EQ(split_version_core(""), (std::vector<std::string>{""}));
    EXPECT_FALSE(is_all_digits(""));
    EXPECT_FALSE(is_all_digits("3rc"));
    EXPECT_TRUE(is_all_digits("007"));
}

}  // namespace
}  // namespace Zintra
