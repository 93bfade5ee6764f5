// The per-frame cost of recolouring a typical icon (the widgets recolour on every rendering), and
// the one-off cost of scanning a document and flattening a long motion path.
#include <benchmark/benchmark.h>

#include <QString>
#include <string>

#include "svg/animation_track.hpp"
#include "svg/recolor.hpp"
#include "svg/svg_animation.hpp"

namespace {

// A 24 by 24 icon with a gradient fill, a comment naming badge, and four shapes, two of which
// carry no id.
QString icon() {
    return QStringLiteral(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\">"
        "<!-- exclude=\"badge\" -->"
        "<linearGradient id=\"g\"><stop offset=\"0\" stop-color=\"#fff\"/>"
        "<stop offset=\"1\" style=\"stop-color:#000\"/></linearGradient>"
        "<path id=\"outline\" fill=\"#000\" d=\"M12 2a10 10 0 1 0 0 20 10 10 0 0 0 0-20z\"/>"
        "<circle id=\"dot\" fill=\"url(#g)\" cx=\"12\" cy=\"12\" r=\"3\"/>"
        "<rect id=\"badge\" fill=\"#f00\" x=\"18\" y=\"0\" width=\"6\" height=\"6\"/>"
        "<path fill=\"#333\" d=\"M0 0h24v24H0z\"/></svg>");
}

void BM_RecolorIcon(benchmark::State& state) {
    const QString svg = icon();
    for (auto _ : state) {
        benchmark::DoNotOptimize(Zintra::recolor_svg(svg, "#ff3d7eff"));
    }
    // The rate is counted in UTF-8 bytes of the icon, not in QString characters.
    state.SetBytesProcessed(state.iterations() * svg.toUtf8().size());
}
BENCHMARK(BM_RecolorIcon);

void BM_ScanMegabyte(benchmark::State& state) {
    std::string source = "<svg>";
    // Repeats the fragment until the source reaches 1 MiB; it mixes double- and single-quoted
    // attributes and a text node, and is built once, outside the loop.
    while (source.size() < (1u << 20)) {
        source += "<g transform=\"rotate(45 12 12)\"><rect x=\"1\" y='2' width=\"3\"/>t</g>";
    }
    source += "</svg>";
    for (auto _ : state) {
        // A fresh SvgAnimation every iteration, so each scan starts with an empty element list.
        Zintra::SvgAnimation doc;
        doc.source = source;
        doc.scan_elements();
        benchmark::DoNotOptimize(doc.elements.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(source.size()));
}
BENCHMARK(BM_ScanMegabyte);

void BM_FlattenMegabytePath(benchmark::State& state) {
    std::string data = "M0 0";
    // Mixes absolute L with relative c and q commands, comma separators, exponents and numbers
    // joined only by their minus signs, repeated up to 1 MiB.
    while (data.size() < (1u << 20)) {
        data += " L10.5 -3e1 c1,2 3,4 5,6 q-1-2-3-4";
    }
    for (auto _ : state) {
        Zintra::AnimationTrack track;
        // The path is flattened into the track's polyline, the lengths are built, and only then is
        // the midpoint sampled, so all three steps are timed.
        Zintra::path_to_polyline(data, track.path);
        track.build_path_lengths();
        benchmark::DoNotOptimize(track.point_at(0.5));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(data.size()));
}
BENCHMARK(BM_FlattenMegabytePath);

}  // namespace

BENCHMARK_MAIN();
