/*
 * Tests how media and icon files are looked up in ordered directory lists, how http addresses are
 * recognised, and how MissingNames limits repeated and numerous reports. The fixture writes files
 * into two media directories under the test home and registers them in that order. TearDown clears
 * both the media and the icon lists so that no later test inherits them.
 */
#include "desktop/widgets/asset_dirs.hpp"

#include <gtest/gtest.h>

#include <QDir>

#include "desktop/tests/support/qt_test_support.hpp"
#include "desktop/tests/widgets/media_test_support.hpp"
#include "desktop/widgets/missing_names.hpp"

namespace Zintra {
namespace {

using testing::fixture_dir;

class AssetDirsTest : public ::testing::Test {
protected:
    void SetUp() override {
        first_ = testing::test_home() + "/media_first";
        second_ = testing::test_home() + "/media_second";
        QDir().mkpath(first_);
        QDir().mkpath(second_ + "/clips");
        ASSERT_TRUE(testing::write_test_file(first_ + "/poster.png", "first"));
        ASSERT_TRUE(testing::write_test_file(second_ + "/poster.png", "second"));
        ASSERT_TRUE(testing::write_test_file(second_ + "/clips/intro.ogv", "clip"));
        set_media_dirs({first_.toStdString(), second_.toStdString()});
    }
    void TearDown() override {
        set_media_dirs({});
        set_icon_dirs({});
    }

    QString first_;
    QString second_;
};

// poster.png exists in both directories and resolves to first_, while clips/intro.ogv exists only
// in second_, so the directories are tried in the order given. A name found nowhere, or an empty
// one, gives an empty QString.
TEST_F(AssetDirsTest, RelativeSourcesAreFoundInTheMediaDirectoriesInOrder) {
    EXPECT_EQ(resolve_media_path("poster.png"), first_ + "/poster.png");
    EXPECT_EQ(resolve_media_path("clips/intro.ogv"), second_ + "/clips/intro.ogv");
    EXPECT_EQ(resolve_media_path("absent.png"), QString());
    EXPECT_EQ(resolve_media_path(""), QString());
}

// An absolute path comes back unchanged when the file exists, and as an empty QString when it does
// not.
TEST_F(AssetDirsTest, AbsoluteSourcesAreTakenOnlyWhenTheyExist) {
    const std::string existing = (second_ + "/poster.png").toStdString();
    EXPECT_EQ(resolve_media_path(existing), QString::fromStdString(existing));
    EXPECT_EQ(resolve_media_path((first_ + "/absent.png").toStdString()), QString());
}

// Both fixture directories hold badge in different colours, and the first listed directory's copy
// is used. With only icons_second listed, its own colour appears. A missing icon gives empty text.
TEST_F(AssetDirsTest, IconsComeFromTheFirstDirectoryThatHoldsThem) {
    set_icon_dirs({fixture_dir("icons_first"), fixture_dir("icons_second")});
    EXPECT_TRUE(load_icon_svg("badge").contains("#0000ff"));
    EXPECT_TRUE(load_icon_svg("spinner").contains("animateTransform"));
    EXPECT_TRUE(load_icon_svg("absent").isEmpty());

    set_icon_dirs({fixture_dir("icons_second")});
    EXPECT_TRUE(load_icon_svg("badge").contains("#ff0000"));
}

// The scheme check is case-sensitive and needs "://" at the very start, so an http address inside
// a relative path and "http:" with one slash are both refused.
TEST(HttpUrlTest, OnlyLowerCaseHttpAndHttpsSchemesCount) {
    EXPECT_TRUE(is_http_url("http://example.org/a.png"));
    EXPECT_TRUE(is_http_url("https://example.org/a.png"));
    EXPECT_FALSE(is_http_url("HTTPS://example.org/a.png"));
    EXPECT_FALSE(is_http_url("ftp://example.org/a.png"));
    EXPECT_FALSE(is_http_url("images/http://a.png"));
    EXPECT_FALSE(is_http_url("http:/a.png"));
}

// Names from elsewhere could be many and long: the lines stop after a bound, with one line
// saying so, and each name is cut in its line.
TEST(MissingNamesTest, EachNameOnceTheFirstHundredThenOneLineAndLongNamesCut) {
    MissingNames names("image");
    EXPECT_EQ(names.first_report("a.png"), "a.png");
    EXPECT_EQ(names.first_report("a.png"), std::nullopt) << "once per name";
    const std::string long_name(1000, 'x');
    EXPECT_EQ(names.first_report(long_name), long_name.substr(0, MissingNames::max_shown_bytes));
    // The longer name counts as already reported, because a name is remembered by its cut form.
    EXPECT_EQ(names.first_report(long_name + "y"), std::nullopt) << "the same name as shown";
    // The count starts at 2 because a.png and the long name were already reported. Of the 300
    // further names, the total reported must reach max_names exactly. The stopping notice goes to
    // stderr once, and after that even a new name is refused.
    int reported = 2;
    ::testing::internal::CaptureStderr();
    for (int i = 0; i < 300; ++i) {
        reported += names.first_report("name-" + std::to_string(i)).has_value() ? 1 : 0;
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "image: Further missing names are not reported.\n");
    EXPECT_EQ(reported, static_cast<int>(MissingNames::max_names));
    EXPECT_EQ(names.first_report("late.png"), std::nullopt);
}

}  // namespace
}  // namespace Zintra
