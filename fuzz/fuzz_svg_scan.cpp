// Feeds arbitrary bytes to the SVG scanner, the transform, number, path and timing readers, the
// track sampling and the recolouring; checks the offsets the scanner records and that the
// hand-written path and transform scanners find what their patterns find.
#include <QString>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "numbers/number_text.hpp"
#include "svg/affine.hpp"
#include "svg/animation_track.hpp"
#include "svg/path_tokens.hpp"
#include "svg/recolor.hpp"
#include "svg/svg_animation.hpp"
#include "svg/svg_text.hpp"
#include "svg/transform_functions.hpp"

namespace {

// Aborting turns a failed check into a crash the fuzzer records.
void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// Scans the text into elements and checks that every recorded offset stays inside the text and
// matches the bytes it names.
void check_scan(const std::string& text) {
    Zintra::SvgAnimation doc;
    doc.source = text;
    doc.scan_elements();
    for (std::size_t i = 0; i < doc.elements.size(); ++i) {
        const Zintra::SvgElement& e = doc.elements[i];
        // Elements are stored before their children, so a parent index is an earlier element; for
        // the first element it must be negative.
        check(e.parent < static_cast<int>(i));
        check(e.start < text.size() && text[e.start] == '<');
        check(e.name_end <= text.size() && e.end <= text.size());
        for (const Zintra::SvgAttribute& a : e.attributes) {
            check(!a.name.empty());
            check(a.value_start <= a.value_end && a.value_end <= text.size());
            // Each attribute value is the raw slice between value_start and value_end, so no
            // entity is decoded in it.
            check(text.compare(a.value_start, a.value_end - a.value_start, a.value) == 0);
        }
    }
}

// Small inputs only: the regular-expression engine recurses per character.
void check_against_patterns(const std::string& text) {
    // A token is one command letter or one number; for example, "M10-2" gives "M", "10", "-2", and
    // tokenize_path must give these same tokens in the same order.
    static const std::regex path(R"(([MmLlHhVvCcQqZz])|(-?\d*\.?\d+(?:[eE][-+]?\d+)?))");
    static const std::regex transform(R"((matrix|translate|scale|rotate)\s*\(([^)]*)\))");
    std::vector<std::string_view> tokens = Zintra::tokenize_path(text);
    std::size_t k = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), path);
         it != std::sregex_iterator(); ++it, ++k) {
        check(k < tokens.size() && tokens[k] == it->str());
    }
    // The hand-written scanner may give no tokens beyond the pattern's matches.
    check(k == tokens.size());
    const std::vector<Zintra::TransformFunction> functions = Zintra::find_transform_functions(text);
    k = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), transform);
         it != std::sregex_iterator(); ++it, ++k) {
        // The arguments are the raw text between the parentheses; for example, "scale( 2 )" gives
        // "scale" and " 2 ".
        check(k < functions.size() && functions[k].name == (*it)[1].str() &&
              functions[k].arguments == (*it)[2].str());
    }
    check(k == functions.size());

    if (std::strlen(text.c_str()) != text.size()) {
        return;  // strtod stops at the first zero byte
    }
    char* end = nullptr;
    // read_number must agree with strtod on both how many bytes it consumes and the value it
    // reads.
    const double expected = std::strtod(text.c_str(), &end);
    const Zintra::NumberRead read = Zintra::read_number(text);
    check(read.length == static_cast<std::size_t>(end - text.c_str()));
    // NaN never equals itself, so two NaN results count as agreeing.
    check(read.value == expected || (read.value != read.value && expected != expected));
}

void check_track(std::string_view text) {
    // Builds a track from the text's own numbers: every third number becomes a key time and the
    // rest become values, so 0,1,2,3 gives key times 0,3 and values 1,2.
    const std::vector<double> numbers = Zintra::parse_number_list(text);
    Zintra::AnimationTrack track;
    Zintra::path_to_polyline(text, track.path);
    track.build_path_lengths();
    // There is one cumulative length per polyline point.
    check(track.path_lengths.size() == track.path.size());
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i % 3 == 0) {
            track.key_times.push_back(numbers[i]);
        } else {
            track.values.push_back({numbers[i]});
        }
    }
    track.splines.push_back(Zintra::parse_cubic_bezier(text));
    track.duration_ms = Zintra::parse_duration_ms(text);
    track.repeat = text.size() % 2 == 0;
    for (double n : numbers) {
        const std::vector<double> sampled = track.sample(track.progress(n));
        // Each value pushed holds a single number, so a sample has at most one component.
        check(sampled.size() <= 1);
        track.point_at(n);
        track.splines.front().ease(n);
    }
    Zintra::parse_transform_list(text);
    Zintra::split(text, ';');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    check_scan(text);
    if (size <= 256) {
        check_against_patterns(text);
    }
    check_track(text);
    // An odd first byte picks a plain hex colour; otherwise, and for empty input, the colour holds
    // a backslash, quotes, '<' and '&'.
    const std::string color = size > 0 && data[0] % 2 ? "#ff00ff" : "\\1\"'<&";
    // The result is discarded, so only a crash counts here.
    Zintra::recolor_svg(QString::fromUtf8(text.data(), static_cast<qsizetype>(size)), color);
    return 0;
}
