// One animated frame as the icon and image widgets produce it: SvgAnimator::frame, then
// recolor_svg of that frame, next to what Qt spends on the same text, QSvgRenderer loading it and
// painting it into a 48 x 48 image. The goal is frame + recolour at most half of load + paint.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>
#include <string>

#include "svg/recolor.hpp"
#include "svg/svg_animator.hpp"

namespace {

// A gradient, a few shapes with ids and four tracks (two SMIL, two CSS): about 3 KB.
std::string icon_svg() {
    // The style block holds the two CSS tracks (fade on #dot, pulse on .pulsing); the comment
    // naming badge and the gradient with one plain and one style-based stop colour are part of the
    // content processed.
    std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 48 48\" width=\"48\" "
        "height=\"48\">\n<!-- exclude=\"badge\" -->\n<style>\n"
        "@keyframes fade { 0% { opacity: 1 } 50% { opacity: 0.3 } 100% { opacity: 1 } }\n"
        "@keyframes pulse { from { transform: scale(1) } to { transform: scale(1.2) } }\n"
        "#dot { animation: fade 1.2s infinite; }\n"
        ".pulsing { animation: pulse 800ms ease-in-out infinite; }\n</style>\n<defs>\n"
        "<linearGradient id=\"shade\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">\n"
        "<stop offset=\"0\" stop-color=\"#ffffff\"/>\n"
        "<stop offset=\"1\" style=\"stop-color: #888888; stop-opacity: 1\"/>\n"
        "</linearGradient>\n</defs>\n";
    // The arc carries a SMIL rotation and the bar a SMIL width animation with spline timing; the
    // dot and the eye inside the pulsing group pick up the CSS tracks, and the badge is not
    // animated.
    svg +=
        "<path id=\"arc\" d=\"M24 4 A20 20 0 0 1 44 24 L40 24 A16 16 0 0 0 24 8 Z\" "
        "fill=\"#202020\" transform=\"translate(0 0)\">\n<animateTransform "
        "attributeName=\"transform\" type=\"rotate\" values=\"0 24 24;360 24 24\" dur=\"1s\" "
        "repeatCount=\"indefinite\"/>\n</path>\n"
        "<circle id=\"dot\" cx=\"24\" cy=\"24\" r=\"6\" fill=\"url(#shade)\"/>\n"
        "<rect id=\"bar\" x=\"8\" y=\"40\" width=\"4\" height=\"4\" fill=\"#303030\">\n"
        "<animate attributeName=\"width\" values=\"4;32;4\" keyTimes=\"0;0.5;1\" dur=\"2s\" "
        "repeatCount=\"indefinite\" calcMode=\"spline\" keySplines=\"0.42 0 0.58 1;0.42 0 0.58 "
        "1\"/>\n</rect>\n"
        "<g class=\"pulsing\"><ellipse id=\"eye\" cx=\"18\" cy=\"20\" rx=\"2\" ry=\"3\" "
        "fill=\"#101010\"/></g>\n"
        "<rect id=\"badge\" x=\"36\" y=\"2\" width=\"10\" height=\"10\" rx=\"3\" "
        "fill=\"#e04040\"/>\n";
    // Static detail, as real icons carry it.
    for (int i = 0; i < 12; ++i) {
        const std::string n = std::to_string(i);
        // The ticks step along x as 4 + 3i, from 4 at i = 0 to 37 at i = 11.
        svg += "<path id=\"tick" + n + "\" d=\"M" + std::to_string(4 + 3 * i) +
               " 30 l1.5 0 l0 3 l-1.5 0 Z M" + std::to_string(4 + 3 * i) +
               " 35 l1 0 l0 1 l-1 0 Z\" fill=\"#404040\"/>\n";
    }
    svg += "</svg>\n";
    return svg;
}

// About 100 KB with 100 tracks: 100 animated groups of long paths, SMIL and CSS mixed.
std::string large_svg() {
    // The CSS rules and the element body are built in separate strings so that the style block can
    // come before all groups in the final document.
    std::string style = "<style>\n";
    std::string body;
    for (int i = 0; i < 100; ++i) {
        const std::string n = std::to_string(i);
        // Places the groups on a 10 by 10 grid with a 4.8 step; the integer division comes before
        // the multiplication, so i = 23 gives x = 14.4 and y = 9.6.
        const double x = (i % 10) * 4.8;
        const double y = (i / 10) * 4.8;
        std::string d = "M";
        d += std::to_string(x);
        d += ' ';
        d += std::to_string(y);
        // Forty line segments per path; std::to_string writes six decimals for each coordinate,
        // which is what makes the paths long.
        for (int k = 0; k < 40; ++k) {
            d += " L";
            d += std::to_string(x + (k % 5) * 0.9);
            d += ' ';
            d += std::to_string(y + (k % 7) * 0.6);
        }
        d += " Z";
        body += "<g id=\"g" + n + "\" transform=\"translate(0 0)\">\n";
        body += "<path id=\"p" + n + "\" d=\"" + d + "\" fill=\"#" +
                std::string(i % 2 ? "336699" : "993366") + "\"/>\n";
        // Cycles through four track kinds, so 25 groups each get a SMIL rotation, a SMIL opacity
        // animation, a CSS translation and a CSS opacity animation, giving 50 SMIL and 50 CSS
        // tracks.
        switch (i % 4) {
            case 0:
                body +=
                    "<animateTransform attributeName=\"transform\" type=\"rotate\" values=\"0 " +
                    std::to_string(x + 2) + " " + std::to_string(y + 2) + ";360 " +
                    std::to_string(x + 2) + " " + std::to_string(y + 2) +
                    "\" dur=\"1.5s\" repeatCount=\"indefinite\"/>\n";
                break;
            case 1:
                body +=
                    "<animate attributeName=\"opacity\" values=\"1;0.2;1\" dur=\"900ms\" "
                    "repeatCount=\"indefinite\"/>\n";
                break;
            case 2:
                style += "#g" + n + " { animation: k" + n + " 2s infinite; }\n";
                style +=
                    "@keyframes k" + n + " { from { transform: translate(0px, 0px) } 50% { " +
                    "transform: translate(1px, 2px) } to { transform: translate(0px, 0px) } }\n";
                break;
            default:
                style += "#g" + n + " { animation: f" + n + " 1s infinite; }\n";
                style += "@keyframes f" + n + " { 0%, 100% { opacity: 1 } 50% { opacity: 0.4 } }\n";
                break;
        }
        body += "</g>\n";
    }
    style += "</style>\n";
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 48 48\" width=\"48\" "
           "height=\"48\">\n" +
           style + body + "</svg>\n";
}

// Both documents are built on the first call, since control passes both static declarations; 0
// selects the icon and any other value the large document.
const std::string& document(int which) {
    static const std::string icon = icon_svg();
    static const std::string large = large_svg();
    return which == 0 ? icon : large;
}

// Labels the result with the document kind and its size in bytes.
void label(benchmark::State& state) {
    const std::string& svg = document(static_cast<int>(state.range(0)));
    state.SetLabel((state.range(0) == 0 ? "icon " : "large ") + std::to_string(svg.size()) +
                   " bytes");
}

void BM_Frame(benchmark::State& state) {
    const Zintra::SvgAnimator animator(document(static_cast<int>(state.range(0))));
    double t = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(animator.frame(t));
        // Time advances by 16 per iteration, so successive iterations request different frames
        // rather than repeating one.
        t += 16;
    }
    label(state);
}

void BM_Recolor(benchmark::State& state) {
    const Zintra::SvgAnimator animator(document(static_cast<int>(state.range(0))));
    // A single frame is made and converted outside the loop, so only recolor_svg is measured.
    const QString frame = QString::fromStdString(animator.frame(400));
    for (auto _ : state) {
        benchmark::DoNotOptimize(Zintra::recolor_svg(frame, "#ff336699"));
    }
    label(state);
}

// What the widgets do per frame, text conversions included.
void BM_FrameAndRecolor(benchmark::State& state) {
    // Unlike BM_Frame and BM_Recolor, the conversion from std::string to QString is inside the
    // timed loop.
    const Zintra::SvgAnimator animator(document(static_cast<int>(state.range(0))));
    double t = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            Zintra::recolor_svg(QString::fromStdString(animator.frame(t)), "#ff336699"));
        t += 16;
    }
    label(state);
}

void BM_QtLoadAndPaint(benchmark::State& state) {
    const Zintra::SvgAnimator animator(document(static_cast<int>(state.range(0))));
    // The recoloured frame is made once, outside the loop, and its QByteArray is fed directly to
    // the renderer.
    const QByteArray frame =
        Zintra::recolor_svg(QString::fromStdString(animator.frame(400)), "#ff336699");
    // Allocated once and cleared every iteration, so allocating the image is not measured.
    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QSvgRenderer renderer(frame);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        // Ends painting before the bits are read, so the image holds the finished frame.
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    label(state);
}

// Argument 0 runs the icon and 1 the large document.
BENCHMARK(BM_Frame)->Arg(0)->Arg(1);
BENCHMARK(BM_Recolor)->Arg(0)->Arg(1);
BENCHMARK(BM_FrameAndRecolor)->Arg(0)->Arg(1);
BENCHMARK(BM_QtLoadAndPaint)->Arg(0)->Arg(1);

}  // namespace

// A custom main is needed because the QGuiApplication must exist before any benchmark paints; the
// platform variable is set before the application is constructed, since that is when the platform
// is chosen.
int main(int argc, char** argv) {
    // Painting needs a GUI application; the offscreen platform needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
