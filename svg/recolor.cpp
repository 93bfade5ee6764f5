#include "svg/recolor.hpp"

#include <QStringEncoder>
#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>

#include "svg/ascii.hpp"

// The patterns are matched by hand on the UTF-8 bytes, each scanner yielding the matches that the
// regular expression (Perl-compatible, no options unless stated) yields at the same positions:
//   exclusion comment   <!--\s*exclude\s*=\s*"([^"]+)"\s*-->
//   shape start tag     <(path|circle|rect|ellipse)\b[^>]*>
//   id / plain fill     id\s*=\s*"([^"]*)"   fill\s*=\s*"([^"]*)"
//   gradient fill       fill\s*[:=]\s*"?\s*url\(\s*#([^)\s]+)
//   gradient element    <(?:linear|radial)Gradient\b[^>]*\bid\s*=\s*"([^"]*)"[^>]*(?<!/)>
//                       .*?</(?:linear|radial)Gradient>        (the dot matching line breaks)
//   stop colour         (stop-color\s*:\s*)([^;"'<>]+)   (stop-color\s*=\s*")([^"<>]*)(")
// Every literal and every excluded character is ASCII, and bytes of multi-byte characters are
// neither white space nor word characters, so byte positions correspond to character positions.
// The regular expressions cost a UTF-16 copy of every document plus backtracking; these
// scanners run once over the bytes.

namespace Zintra {

namespace {

constexpr std::size_t npos = std::string_view::npos;

constexpr std::string_view kLinear = "<linearGradient";
constexpr std::string_view kRadial = "<radialGradient";
constexpr std::string_view kLinearClose = "</linearGradient>";
constexpr std::string_view kRadialClose = "</radialGradient>";
static_assert(kLinear.size() == kRadial.size() && kLinearClose.size() == kRadialClose.size());

bool is_word(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

std::size_t skip_spaces(std::string_view text, std::size_t at) {
    while (at < text.size() && is_ascii_space(text[at])) {
        ++at;
    }
    return at;
}

bool has_at(std::string_view text, std::size_t at, char c) {
    return at < text.size() && text[at] == c;
}

std::size_t find_byte(std::string_view text, char c, std::size_t from, std::size_t to) {
    if (from >= to) {
        return npos;
    }
    const void* at = std::memchr(text.data() + from, c, to - from);
    return at ? static_cast<const char*>(at) - text.data() : npos;
}

// A matched name\s*=\s*"value": the match runs over [begin, end), the value over
// [value_begin, value_end).
struct QuotedAttribute {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t value_begin = 0;
    std::size_t value_end = 0;
};

// The first match of name\s*=\s*"([^"]*)" in text.
std::optional<QuotedAttribute> find_quoted_attribute(std::string_view text, std::string_view name) {
    for (std::size_t at = text.find(name); at != npos; at = text.find(name, at + 1)) {
        std::size_t open = skip_spaces(text, at + name.size());
        if (!has_at(text, open, '=')) {
            continue;
        }
        open = skip_spaces(text, open + 1);
        if (!has_at(text, open, '"')) {
            continue;
        }
        const std::size_t close = find_byte(text, '"', open + 1, text.size());
        if (close == npos) {
            // Every later match would need a quote after this one.
            return std::nullopt;
        }
        return QuotedAttribute{at, close + 1, open + 1, close};
    }
    return std::nullopt;
}

// The capture of the first gradient-fill match in a tag: the id after '#', or nothing.
std::optional<std::string_view> find_gradient_reference(std::string_view tag) {
    constexpr std::string_view kFill = "fill";
    constexpr std::string_view kUrl = "url(";
    for (std::size_t at = tag.find(kFill); at != npos; at = tag.find(kFill, at + 1)) {
        std::size_t pos = skip_spaces(tag, at + kFill.size());
        if (!has_at(tag, pos, ':') && !has_at(tag, pos, '=')) {
            continue;
        }
        pos = skip_spaces(tag, pos + 1);
        if (has_at(tag, pos, '"')) {
            pos = skip_spaces(tag, pos + 1);
        }
        if (tag.substr(pos, kUrl.size()) != kUrl) {
            continue;
        }
        pos = skip_spaces(tag, pos + kUrl.size());
        if (!has_at(tag, pos, '#')) {
            continue;
        }
        const std::size_t begin = ++pos;
        while (pos < tag.size() && tag[pos] != ')' && !is_ascii_space(tag[pos])) {
            ++pos;
        }
        if (pos > begin) {
            return tag.substr(begin, pos - begin);
        }
    }
    return std::nullopt;
}

// The ids of every exclusion comment; only ' ' separates them, a tab or line break is part of
// an id.
std::unordered_set<std::string_view> excluded_ids(std::string_view svg) {
    constexpr std::string_view kOpen = "<!--";
    constexpr std::string_view kWord = "exclude";
    constexpr std::string_view kClose = "-->";
    std::unordered_set<std::string_view> ids;
    std::size_t at = svg.find(kOpen);
    while (at != npos) {
        std::size_t pos = skip_spaces(svg, at + kOpen.size());
        std::size_t close = npos;
        if (svg.substr(pos, kWord.size()) == kWord) {
            pos = skip_spaces(svg, pos + kWord.size());
            if (has_at(svg, pos, '=')) {
                pos = skip_spaces(svg, pos + 1);
                if (has_at(svg, pos, '"')) {
                    close = find_byte(svg, '"', pos + 1, svg.size());
                    if (close == npos) {
                        // A later comment would need a quote after this one.
                        break;
                    }
                }
            }
        }
        const std::size_t end = close == npos ? npos : skip_spaces(svg, close + 1);
        if (close == npos || close == pos + 1 || svg.substr(end, kClose.size()) != kClose) {
            at = svg.find(kOpen, at + 1);
            continue;
        }
        std::string_view list = svg.substr(pos + 1, close - pos - 1);
        while (!list.empty()) {
            const std::size_t blank = list.find(' ');
            if (blank != 0) {
                ids.insert(list.substr(0, blank));
            }
            list = blank == npos ? std::string_view() : list.substr(blank + 1);
        }
        at = svg.find(kOpen, end + kClose.size());
    }
    return ids;
}

// The end (one past the '>') of the shape start tag at a '<', or npos when none starts there;
// none_left is set when no later '<' can start one either.
std::size_t shape_tag_end(std::string_view svg, std::size_t open, bool& none_left) {
    static constexpr std::array<std::string_view, 4> kNames = {"path", "circle", "rect", "ellipse"};
    for (std::string_view name : kNames) {
        const std::size_t after = open + 1 + name.size();
        if (svg.substr(open + 1, name.size()) != name || after >= svg.size() ||
            is_word(svg[after])) {
            continue;
        }
        const std::size_t close = find_byte(svg, '>', after, svg.size());
        none_left = close == npos;
        return none_left ? npos : close + 1;
    }
    return npos;
}

// The colour as text that stays inside the attribute value it is written into: a quote, '<' or
// '&' in it cannot end the value or start markup.
std::string as_attribute_text(std::string_view color) {
    std::string text;
    text.reserve(color.size());
    for (char c : color) {
        switch (c) {
            case '&':
                text += "&amp;";
                break;
            case '<':
                text += "&lt;";
                break;
            case '>':
                text += "&gt;";
                break;
            case '"':
                text += "&quot;";
                break;
            case '\'':
                text += "&#39;";
                break;
            default:
                text += c;
        }
    }
    return text;
}

// The next position at or after a start where a search finds something, remembering the last
// answer: the gradient search asks from many nearby positions, and without the memory bytes
// would be scanned again for each of them.
template <class Find>
class NextFinder {
public:
    NextFinder(std::size_t size, Find find) : size_(size), find_(find) {}

    std::size_t operator()(std::size_t from) {
        if (known_ && from >= from_ && (found_ == npos || from <= found_)) {
            return found_;
        }
        if (known_ && from < from_) {
            const std::size_t earlier = find_(from, from_);
            from_ = from;
            if (earlier != npos) {
                found_ = earlier;
            }
            return found_;
        }
        known_ = true;
        from_ = from;
        found_ = find_(from, size_);
        return found_;
    }

private:
    std::size_t size_;
    Find find_;
    bool known_ = false;
    // Nothing is found from any position in [from_, found_); found_ is npos when nothing is found
    // up to the end.
    std::size_t from_ = 0;
    std::size_t found_ = npos;
};

// Replaces each stop-colour value in one gradient element: first the style form, then, in the
// result, the attribute form.
std::string recolor_stops(std::string_view element, std::string_view value) {
    constexpr std::string_view kName = "stop-color";
    constexpr std::string_view kValueEnd = ";\"'<>";
    std::string styled;
    styled.reserve(element.size());
    std::size_t copied = 0;
    for (std::size_t at = element.find(kName); at != npos; at = element.find(kName, at)) {
        const std::size_t colon = skip_spaces(element, at + kName.size());
        if (!has_at(element, colon, ':')) {
            ++at;
            continue;
        }
        std::size_t begin = skip_spaces(element, colon + 1);
        std::size_t end = begin;
        while (end < element.size() && kValueEnd.find(element[end]) == npos) {
            ++end;
        }
        if (end == begin) {
            if (begin == colon + 1) {
                ++at;
                continue;
            }
            // The white space before the value gives back its last character to the value.
            --begin;
        }
        styled.append(element.substr(copied, begin - copied));
        styled.append(value);
        copied = at = end;
    }
    styled.append(element.substr(copied));

    const std::string_view text = styled;
    std::string result;
    result.reserve(text.size());
    copied = 0;
    for (std::size_t at = text.find(kName); at != npos; at = text.find(kName, at)) {
        const std::size_t equals = skip_spaces(text, at + kName.size());
        const std::size_t open =
            has_at(text, equals, '=') ? skip_spaces(text, equals + 1) : text.size();
        const std::size_t end =
            has_at(text, open, '"') ? text.find_first_of("\"<>", open + 1) : npos;
        if (end == npos || text[end] != '"') {
            ++at;
            continue;
        }
        result.append(text.substr(copied, open + 1 - copied));
        result.append(value);
        copied = at = end;
    }
    result.append(text.substr(copied));
    return result;
}

// Output goes straight into the caller's kind of buffer: a copy of a large document into
// another buffer costs about as much as the whole recolouring.
template <class Out>
void append(Out& out, std::string_view text) {
    out.append(text.data(), static_cast<typename Out::size_type>(text.size()));
}

template <class Out>
Out gradients_recolored(std::string_view svg,
                        const std::unordered_set<std::string_view>& gradient_ids,
                        std::string_view color) {
    // Every element ends with a closing tag, so the text after the last one cannot hold an element.
    // Leaving it out of the search keeps unclosed gradients from costing anything there.
    std::size_t searched = 0;
    for (std::size_t at = svg.rfind('<'); at != npos && searched == 0;
         at = at == 0 ? npos : svg.rfind('<', at - 1)) {
        const std::string_view close = svg.substr(at, kLinearClose.size());
        if (close == kLinearClose || close == kRadialClose) {
            searched = at + close.size();
        }
    }
    const std::string_view text = svg.substr(0, searched);
    const std::string value = as_attribute_text(color);

    auto bytes = [text](char c) {
        return [text, c](std::size_t from, std::size_t to) { return find_byte(text, c, from, to); };
    };
    NextFinder next_gt(text.size(), bytes('>'));
    NextFinder next_value_gt(text.size(), bytes('>'));
    NextFinder next_quote(text.size(), bytes('"'));
    NextFinder next_close(text.size(), [text](std::size_t from, std::size_t to) {
        for (std::size_t at = find_byte(text, '<', from, to); at != npos;
             at = find_byte(text, '<', at + 1, to)) {
            const std::string_view close = text.substr(at, kLinearClose.size());
            if (close == kLinearClose || close == kRadialClose) {
                return at;
            }
        }
        return npos;
    });

    // The element whose id attribute starts at a position, given that the start tag's name ends
    // before it: the id's value, and the element's end after its closing tag.
    struct Element {
        std::size_t id_at = 0;
        std::string_view id;
        std::size_t end = 0;
    };
    auto element_from_id = [&](std::size_t at) -> std::optional<Element> {
        std::size_t open = skip_spaces(text, at + 2);
        if (!has_at(text, open, '=')) {
            return std::nullopt;
        }
        open = skip_spaces(text, open + 1);
        if (!has_at(text, open, '"')) {
            return std::nullopt;
        }
        const std::size_t close = next_quote(open + 1);
        const std::size_t gt = close == npos ? npos : next_value_gt(close + 1);
        // A self-closed gradient has no content: its '>' does not open one.
        if (gt == npos || text[gt - 1] == '/') {
            return std::nullopt;
        }
        const std::size_t end = next_close(gt + 1);
        if (end == npos) {
            return std::nullopt;
        }
        return Element{at, text.substr(open + 1, close - open - 1), end + kLinearClose.size()};
    };

    // The start tag's [^>]* takes as much as it can, so the id attribute is the last one before
    // the first '>' that leads to a whole element. That choice depends only on that '>', so it
    // is made once for all start tags sharing it.
    std::size_t decided_gt = npos;
    std::optional<Element> decided;

    Out result;
    result.reserve(static_cast<typename Out::size_type>(svg.size() + svg.size() / 8));
    std::size_t copied = 0;
    for (std::size_t at = find_byte(text, '<', 0, text.size()); at != npos;
         at = find_byte(text, '<', at + 1, text.size())) {
        const std::string_view name = text.substr(at, kLinear.size());
        const std::size_t after = at + kLinear.size();
        if ((name != kLinear && name != kRadial) || after >= text.size() || is_word(text[after])) {
            continue;
        }
        const std::size_t gt = next_gt(after);
        if (gt == npos) {
            break;
        }
        if (gt != decided_gt) {
            decided_gt = gt;
            decided.reset();
            for (std::size_t id = gt; id-- > after + 1 && !decided;) {
                if (text[id] == 'i' && text[id + 1] == 'd' && !is_word(text[id - 1])) {
                    decided = element_from_id(id);
                }
            }
        }
        if (!decided || decided->id_at <= after) {
            continue;
        }
        if (gradient_ids.contains(decided->id)) {
            append(result, text.substr(copied, at - copied));
            append(result, recolor_stops(text.substr(at, decided->end - at), value));
            copied = decided->end;
        }
        at = decided->end - 1;
    }
    append(result, svg.substr(copied));
    return result;
}

// Whether any UTF-16 code unit is a surrogate: a loop the compiler vectorises, in front of Qt's
// slower validity check, which only text outside the Basic Multilingual Plane then needs.
bool has_surrogates(const QString& text) {
    bool found = false;
    for (const QChar c : text) {
        found |= static_cast<char16_t>(c.unicode() - 0xD800u) < 0x800u;
    }
    return found;
}

// The UTF-8 copy of the document that the scanners read. It is kept from call to call: the
// widgets recolour every frame, and a fresh buffer of a large document costs more in page faults
// (the allocator hands such memory back to the system when it is freed) than all the scanning.
// Buffers for unusually large documents are not kept.
class ScratchUtf8 {
public:
    std::string_view encode(QStringEncoder& encoder, const QString& text) {
        const auto needed = static_cast<std::size_t>(encoder.requiredSpace(text.size()));
        if (needed > capacity_) {
            data_ = std::make_unique_for_overwrite<char[]>(needed);
            capacity_ = needed;
        }
        const char* end = encoder.appendToBuffer(data_.get(), text);
        return std::string_view(data_.get(), static_cast<std::size_t>(end - data_.get()));
    }

    void release_if_large() {
        if (capacity_ > kKept) {
            data_.reset();
            capacity_ = 0;
        }
    }

private:
    static constexpr std::size_t kKept = std::size_t{4} << 20;
    std::unique_ptr<char[]> data_;
    std::size_t capacity_ = 0;
};

ScratchUtf8& scratch_utf8() {
    thread_local ScratchUtf8 scratch;
    return scratch;
}

// The recoloured document, or nothing when no shape was recoloured and no gradient is to be.
template <class Out>
std::optional<Out> recolored(std::string_view svg, std::string_view color) {
    if (color.empty()) {
        return std::nullopt;
    }
    const std::unordered_set<std::string_view> excluded = excluded_ids(svg);
    const std::string fill_text = "fill=\"" + as_attribute_text(color) + '"';

    std::unordered_set<std::string_view> gradient_ids;
    std::optional<Out> result;
    std::size_t copied = 0;
    std::size_t open = find_byte(svg, '<', 0, svg.size());
    while (open != npos) {
        bool none_left = false;
        const std::size_t end = shape_tag_end(svg, open, none_left);
        if (end == npos) {
            if (none_left) {
                break;
            }
            open = find_byte(svg, '<', open + 1, svg.size());
            continue;
        }
        const std::string_view tag = svg.substr(open, end - open);
        open = find_byte(svg, '<', end, svg.size());
        const std::optional<QuotedAttribute> id = find_quoted_attribute(tag, "id");
        if (!id || id->value_begin == id->value_end ||
            excluded.contains(tag.substr(id->value_begin, id->value_end - id->value_begin))) {
            continue;
        }
        if (const std::optional<std::string_view> gradient = find_gradient_reference(tag)) {
            gradient_ids.insert(*gradient);
            continue;
        }
        const std::optional<QuotedAttribute> fill = find_quoted_attribute(tag, "fill");
        if (!fill || tag.substr(fill->value_begin, fill->value_end - fill->value_begin) == "none") {
            continue;
        }
        if (!result) {
            result.emplace();
            result->reserve(static_cast<typename Out::size_type>(svg.size() + svg.size() / 8));
        }
        const std::size_t tag_begin = tag.data() - svg.data();
        append(*result, svg.substr(copied, tag_begin + fill->begin - copied));
        append(*result, fill_text);
        copied = tag_begin + fill->end;
    }
    if (result) {
        append(*result, svg.substr(copied));
    }
    if (gradient_ids.empty()) {
        return result;
    }
    const std::string_view text = result
                                      ? std::string_view(std::as_const(*result).data(),
                                                         static_cast<std::size_t>(result->size()))
                                      : svg;
    return gradients_recolored<Out>(text, gradient_ids, color);
}

}  // namespace

QByteArray recolor_svg(QString svg, const std::string& color) {
    // Qt's regular expressions matched nothing in text holding a lone surrogate, so such a
    // document has always come back unchanged; the encoding writes '?' for the surrogate, which
    // must not start matching now.
    if (color.empty() || (has_surrogates(svg) && !svg.isValidUtf16())) {
        return svg.toUtf8();
    }
    QStringEncoder encoder(QStringConverter::Utf8);
    const std::string_view utf8 = scratch_utf8().encode(encoder, svg);
    // The text is ours: giving its memory back before the result is built lets the result take
    // that memory instead of fresh pages.
    svg = QString();
    // The colour goes through the same decoding as the document, so a malformed byte in it turns
    // into the same replacement character that the document's text would hold.
    const QByteArray color_utf8 = QString::fromStdString(color).toUtf8();
    std::optional<QByteArray> result = recolored<QByteArray>(
        utf8,
        std::string_view(color_utf8.constData(), static_cast<std::size_t>(color_utf8.size())));
    QByteArray out =
        result ? std::move(*result) : QByteArray(utf8.data(), static_cast<qsizetype>(utf8.size()));
    scratch_utf8().release_if_large();
    return out;
}

std::string recolor_svg_utf8(std::string_view svg, std::string_view color) {
    std::optional<std::string> result = recolored<std::string>(svg, color);
    return result ? std::move(*result) : std::string(svg);
}

std::string recolor_gradients(std::string_view svg,
                              const std::unordered_set<std::string_view>& gradient_ids,
                              std::string_view color) {
    return gradients_recolored<std::string>(svg, gradient_ids, color);
}

}  // namespace Zintra
