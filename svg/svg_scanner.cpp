/*
 * Scans SVG text in one pass into a flat list of elements, recording byte offsets, parent links
 * and character data; no tree is built and no names are checked. scan_elements skips comments,
 * processing instructions and declarations, adds text and CDATA bodies to the innermost open
 * element, and closes that element at any end tag. parse_start_tag reads one start tag's name and
 * attributes. The two share only the stack of open element indexes. An unterminated construct
 * stops the scan, and elements still open keep end 0.
 */
#include <algorithm>
#include <string_view>

#include "svg/ascii.hpp"
#include "svg/svg_animation.hpp"

namespace Zintra {

namespace {

constexpr std::string_view kCommentOpen = "<!--";
constexpr std::string_view kCommentClose = "-->";
constexpr std::string_view kCdataOpen = "<![CDATA[";
constexpr std::string_view kCdataClose = "]]>";

}  // namespace

// The search runs in source order, so among duplicate names the first one wins.
const SvgAttribute* SvgElement::find_attribute(std::string_view wanted) const {
    for (const SvgAttribute& attr : attributes) {
        if (attr.name == wanted) {
            return &attr;
        }
    }
    return nullptr;
}

std::string SvgElement::attribute(std::string_view wanted) const {
    const SvgAttribute* attr = find_attribute(wanted);
    return attr ? attr->value : std::string();
}

void SvgAnimation::scan_elements() {
    const std::string_view text = source;
    std::vector<int> open;
    std::size_t p = 0;
    while (p < text.size()) {
        // Text goes to the innermost open element. Text outside every element is dropped, and so
        // is text after the last '<'.
        if (text[p] != '<') {
            const std::size_t lt = text.find('<', p);
            if (lt == std::string_view::npos) {
                return;
            }
            if (!open.empty()) {
                elements[open.back()].text.append(text.substr(p, lt - p));
            }
            p = lt;
            continue;
        }
        const std::string_view rest = text.substr(p);
        // Comment bodies are skipped and never added to any element's text.
        if (rest.starts_with(kCommentOpen)) {
            const std::size_t close = text.find(kCommentClose, p);
            if (close == std::string_view::npos) {
                return;
            }
            p = close + kCommentClose.size();
        } else if (rest.starts_with(kCdataOpen)) {
            // If "]]>" never comes, the rest of the text is taken as the CDATA body and the scan
            // ends.
            const std::size_t body = p + kCdataOpen.size();
            const std::size_t close = text.find(kCdataClose, p);
            if (!open.empty()) {
                const std::size_t body_end = close == std::string_view::npos ? text.size() : close;
                elements[open.back()].text.append(text.substr(body, body_end - body));
            }
            if (close == std::string_view::npos) {
                return;
            }
            p = close + kCdataClose.size();
        } else if (rest.size() > 1 && (rest[1] == '?' || rest[1] == '!')) {
            const std::size_t gt = text.find('>', p);
            if (gt == std::string_view::npos) {
                return;
            }
            p = gt + 1;
        } else if (rest.size() > 1 && rest[1] == '/') {
            // The innermost open element closes whatever name the closing tag carries.
            const std::size_t gt = text.find('>', p);
            if (!open.empty()) {
                // With no '>', the element ends at the end of the text. An end tag with nothing
                // open is ignored.
                elements[open.back()].end = gt == std::string_view::npos ? text.size() : gt + 1;
                open.pop_back();
            }
            if (gt == std::string_view::npos) {
                return;
            }
            p = gt + 1;
        } else {
            // Quotes are not considered: a '>' inside a value ends the tag.
            const std::size_t gt = text.find('>', p);
            if (gt == std::string_view::npos) {
                return;
            }
            // A '/' just before the '>' makes the tag self-closing. gt is at least p + 1 because
            // text[p] is '<', so gt - 1 stays in range.
            p = parse_start_tag(p, gt, text[gt - 1] == '/', open);
        }
    }
}

std::size_t SvgAnimation::parse_start_tag(std::size_t start, std::size_t gt, bool self_closing,
                                          std::vector<int>& open) {
    const std::string_view text = source;
    // A '>' offset beyond the text reads as the end of the text, so no byte past it is read.
    const std::size_t limit = std::min(gt, text.size());

    SvgElement element;
    std::size_t i = start + 1;
    // The name runs up to whitespace, '>' or '/'. For "<rect/>", name_end points at the '/', which
    // is where inserted attributes go. A tag like "< x>" gets an empty name.
    while (i < limit && !is_ascii_space(text[i]) && text[i] != '>' && text[i] != '/') {
        ++i;
    }
    if (i > start + 1) {
        element.name = std::string(text.substr(start + 1, i - start - 1));
    }
    element.name_end = i;

    while (i < limit) {
        const char c = text[i];
        // Slashes are skipped, so the '/' of a self-closing tag never becomes an attribute name.
        if (is_ascii_space(c) || c == '/') {
            ++i;
            continue;
        }
        if (c == '>') {
            break;
        }
        const std::size_t name_begin = i;
        // A bare name such as "hidden" is kept with an empty value and zero offsets.
        while (i < limit && text[i] != '=' && !is_ascii_space(text[i]) && text[i] != '>') {
            ++i;
        }
        SvgAttribute attr;
        attr.name = std::string(text.substr(name_begin, i - name_begin));
        while (i < limit && is_ascii_space(text[i])) {
            ++i;
        }
        if (i < limit && text[i] == '=') {
            ++i;
            while (i < limit && is_ascii_space(text[i])) {
                ++i;
            }
            // Only quoted values are read. After an unquoted value such as a=b, the characters b
            // are read as the next attribute name.
            if (i < limit && (text[i] == '"' || text[i] == '\'')) {
                const char quote = text[i];
                const std::size_t value_begin = i + 1;
                // Searched within the tag only, so unclosed quotes never rescan the document.
                std::size_t close = text.substr(0, limit).find(quote, value_begin);
                if (close == std::string_view::npos) {
                    // For an unclosed quote the value ends at the tag's '>'; i then becomes limit
                    // + 1, which ends the loop.
                    close = limit;
                }
                attr.value_start = value_begin;
                attr.value_end = close;
                attr.value = std::string(text.substr(value_begin, close - value_begin));
                i = close + 1;
            }
        }
        // A stray '=' yields an empty name, and such an attribute is not stored.
        if (!attr.name.empty()) {
            element.attributes.push_back(std::move(attr));
        }
    }

    // The parent is read from the stack before this element is pushed, so it is the enclosing
    // element and never the element itself.
    element.parent = open.empty() ? -1 : open.back();
    element.start = start;
    element.end = self_closing ? gt + 1 : 0;
    elements.push_back(std::move(element));
    if (!self_closing) {
        open.push_back(static_cast<int>(elements.size() - 1));
    }
    return gt + 1;
}

}  // namespace Zintra
