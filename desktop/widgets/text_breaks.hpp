#pragma once

#include <QFont>
#include <QString>
#include <optional>

namespace Zintra {

// How a wrapping text breaks a word that is wider than its line, as a browser does for
// `overflow-wrap: anywhere`: names from the user's own folders and theme files often have
// no space, and a text must never need more width than its place can give.

// The text's lines within `width` pixels in `font`, joined by '\n', when a word wider than
// the line had to be broken; none when the text wraps at its word boundaries alone.
std::optional<QString> lines_breaking_wide_words(const QString& text, const QFont& font, int width);

// The widths that decide how a text wraps, in whole pixels: its widest character is the
// least a text that breaks anywhere needs, and in a line at least as wide as its widest word
// no word has to break.
struct TextWidths {
    int widest_character = 0;
    int widest_word = 0;
};

TextWidths measure_text_widths(const QString& text, const QFont& font);

}  // namespace Zintra
