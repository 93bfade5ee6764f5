#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <optional>

namespace Zintra {

// Qt's SVG reader follows the references a document makes: an <image> naming a file (its own,
// a FIFO, /dev/stdin, any local image; through an embedded SVG image too) and the style sheet of
// an xml-stylesheet instruction. Its cost also grows faster than a document's size in a few
// shapes. So every SVG text is rewritten before that reader sees it, and refused past the
// bounds below, which hold any document that passes to about a second of parsing and painting
// on one core.

// A document longer than this (UTF-8) is not read: it may hold embedded raster images.
inline constexpr qsizetype max_svg_document_bytes = qsizetype(4) * 1024 * 1024;
// What is left of a document without its embedded raster images: long style attributes and
// long paths cost Qt's reader about a second a megabyte.
inline constexpr qsizetype max_svg_markup_bytes = qsizetype(1) * 1024 * 1024;
// The XML reader expands every reference to an entity the document declares in place, each up
// to this many characters: a few kilobytes of references would otherwise make gigabytes of
// text. So a document refers to its entities at most so often that they expand to no more than
// its markup may hold.
inline constexpr int max_svg_entity_characters = 4096;
inline constexpr int max_svg_entity_references =
    int(max_svg_markup_bytes / max_svg_entity_characters);
// Elements in all, including the ones left out: Qt's reader spends up to 50 microseconds on
// each, and painting a few more.
inline constexpr int max_svg_elements = 10000;
// Stops of one gradient: Qt's reader sorts each stop into place, quadratic in their number.
inline constexpr int max_svg_gradient_stops = 256;
// Runs of text (the pieces of character data inside a text element) and their characters: Qt
// lays out each run at every paint, about 2 ms a run and 100 microseconds a character.
inline constexpr int max_svg_text_runs = 256;
inline constexpr qsizetype max_svg_text_characters = 4096;
// Style-sheet selectors (counted generously, as the commas and opening braces of the style
// elements' text) times elements: Qt matches every selector against every element.
inline constexpr qint64 max_svg_selector_checks = qint64(1000) * 1000;
// What decoding one document's embedded raster images may cost, counted at 4 bytes a pixel of
// their own sizes (or of the size the reader made, when larger), as for Markdown's images.
inline constexpr qint64 max_svg_embedded_image_bytes = qint64(64) * 1024 * 1024;

// The document as Qt's SVG reader may see it: read with the XML reader that Qt's SVG reader
// uses (entities and character references resolved), and written again without the document
// type, processing instructions or anything after the outermost element. An <image> (by its
// local name, whatever its prefix) whose reference is not a data: URL of a raster image is left
// out with its content, as is one past the budget of embedded images; one within it refers to
// the image decoded within the raster bounds. Nothing when the text is no well-formed XML, or
// when it passes a bound above.
enum class SvgAnimations {
    Kept,
    // For a document that the animation engine does not read: Qt's reader would play its
    // animate and animateTransform elements itself, at every paint.
    LeftOut,
};
std::optional<QByteArray> sanitized_svg(const QByteArray& svg,
                                        SvgAnimations animations = SvgAnimations::Kept);

// The sanitized document, with what Qt's reader decodes each time it reads it: the pixels of
// its embedded raster images, at 4 bytes a pixel.
struct SanitizedSvg {
    QByteArray text;
    qint64 embedded_image_bytes = 0;
};
std::optional<SanitizedSvg> sanitize_svg(const QByteArray& svg, SvgAnimations animations);

}  // namespace Zintra
