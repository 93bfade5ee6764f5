// The framework's own input fields show where they are: on every surface a theme paints, in
// both shipped themes, a field's edge or fill stands apart from the surface around it, as the
// boundary of a control should (3:1 at least).

#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <string>

#include "desktop/tests/support/contrast.hpp"
#include "desktop/tests/view/view_fixture.hpp"
#include "desktop/widgets/root_container.hpp"

namespace Zintra::testing {
namespace {

// Each surface of the themes holds an editor and a combo box, padded apart from its edges.
const char* const kSurfaces = R"(Parts:
    Surface << Zintra/Box:
        Layout.Spacing: 12
        Layout.Grow: 1
        Padding.
            (Left, Right, Top, Bottom): 12
        Field << Zintra/Editor:
            Placeholder: "Type here"
        Choice << Zintra/Combo Box
App << Zintra/Box:
    Layout.Direction: "Row"
    Layout.Align: "Stretch"
    On Primary << Parts/Surface:
        Fill: Theme/Primary
    On Secondary << Parts/Surface:
        Fill: Theme/Secondary
    On Tertiary << Parts/Surface:
        Fill: Theme/Tertiary
    On Gradient << Parts/Surface:
        Fill.
            Start Color: Theme/Gradient.Start Color
            End Color: Theme/Gradient.End Color
            Start: Theme/Gradient.Start
            End: Theme/Gradient.End
)";

class FieldContrast : public ViewFixture {};

TEST_F(FieldContrast, EveryFieldStandsApartFromEverySurfaceInBothThemes) {
    render_app(kSurfaces);
    for (const char* theme : {"Dark (plindorllc)", "Light (plindorllc)"}) {
        ASSERT_TRUE(app.select_theme(theme));
        rerender();
        QWidget* window = view.root->window();
        const QImage picture = window->grab().toImage();
        for (const char* surface : {"On Primary", "On Secondary", "On Tertiary", "On Gradient"}) {
            for (const char* control : {"Field", "Choice"}) {
                const std::string path = std::string("App/") + surface + "/" + control;
                const QWidget* widget = record(path).widget;
                ASSERT_NE(widget, nullptr) << path;
                const QRect rect(widget->mapTo(window, QPoint()), widget->size());
                EXPECT_GE(boundary_contrast(picture, rect), 3.0) << path << " in " << theme;
            }
        }
    }
}

}  // namespace
}  // namespace Zintra::testing
