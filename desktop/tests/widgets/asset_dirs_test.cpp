#include "desktop/widgets/asset_dirs.hpp"

#include <gtest/gtest.h>

#include <QDir>

#include "desktop/tests/support/qt_test_support.hpp"
#include "desktop/tests/widgets/media_test_support.hpp"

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

TEST_F(AssetDirsTest, RelativeSourcesAreFoundInTheMediaDirectoriesInOrder) {
    EXPECT_EQ(resolve_media_path("poster.png"), first_ + "/poster.png");
    EXPECT_EQ(resolve_media_path("clips/intro.ogv"), second_ + "/clips/intro.ogv");
    EXPECT_EQ(resolve_media_path("absent.png"), QString());
    EXPECT_EQ(resolve_media_path(""), QString());
}

TEST_F(AssetDirsTest, AbsoluteSourcesAreTakenOnlyWhenTheyExist) {
    const std::string existing = (second_ + "/poster.png").toStdString();
    EXPECT_EQ(resolve_media_path(existing), QString::fromStdString(existing));
    EXPECT_EQ(resolve_media_path((first_ + "/absent.png").toStdString()), QString());
}

TEST_F(AssetDirsTest, IconsComeFromTheFirstDirectoryThatHoldsThem) {
    set_icon_dirs({fixture_dir("icons_first"), fixture_dir("icons_second")});
    EXPECT_TRUE(load_icon_svg("badge").contains("#0000ff"));
    EXPECT_TRUE(load_icon_svg("spinner").contains("animateTransform"));
    EXPECT_TRUE(load_icon_svg("absent").isEmpty());

    set_icon_dirs({fixture_dir("icons_second")});
    EXPECT_TRUE(load_icon_svg("badge").contains("#ff0000"));
}

TEST(HttpUrlTest, OnlyLowerCaseHttpAndHttpsSchemesCount) {
    EXPECT_TRUE(is_http_url("http://example.org/a.png"));
    EXPECT_TRUE(is_http_url("https://example.org/a.png"));
    EXPECT_FALSE(is_http_url("HTTPS://example.org/a.png"));
    EXPECT_FALSE(is_http_url("ftp://example.org/a.png"));
    EXPECT_FALSE(is_http_url("images/http://a.png"));
    EXPECT_FALSE(is_http_url("http:/a.png"));
}

}  // namespace
}  // namespace Zintra
