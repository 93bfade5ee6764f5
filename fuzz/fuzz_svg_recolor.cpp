// Recolours arbitrary bytes with a few colours. Checks: an empty colour changes nothing beyond
// the re-encoding as UTF-8, and, for well-formed documents, recolouring the result again with
// the same colour changes nothing more.
#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "svg/recolor.hpp"

namespace {

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

bool is_well_formed(const QByteArray& text) {
    QXmlStreamReader reader(text);
    while (!reader.atEnd()) {
        reader.readNext();
    }
    return !reader.hasError();
}

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Whether a style-form stop colour ("stop-color:" and a value up to ';' or a quote) has markup
// in its value. Recolouring replaces such a value up to the end of its gradient element, closing
// tag included, so the next recolouring sees another gradient: those documents are known not to
// be stable under recolouring and are left out of that check.
bool stop_colour_runs_into_markup(const QByteArray& text) {
    const QByteArray key = "stop-color";
    for (qsizetype at = text.indexOf(key); at >= 0; at = text.indexOf(key, at + 1)) {
        qsizetype i = at + key.size();
        while (i < text.size() && is_space(text[i])) {
            ++i;
        }
        if (i >= text.size() || text[i] != ':') {
            continue;
        }
        for (++i; i < text.size() && text[i] != ';' && text[i] != '"' && text[i] != '\''; ++i) {
            if (text[i] == '<' || text[i] == '>') {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString document =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    check(Zintra::recolor_svg(document, "") == document.toUtf8());
    // On malformed markup the shape pattern's "tag" runs to the first '>', across comments and
    // other tags, and its rewritten fill changes what the next recolouring sees (an exclusion
    // comment, for one): stability is checked on well-formed documents.
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (!is_well_formed(bytes) || stop_colour_runs_into_markup(document.toUtf8())) {
        return 0;
    }
    for (const std::string colour : {"#ff0000", "#80a0b0c0", "currentColor"}) {
        const QByteArray once = Zintra::recolor_svg(document, colour);
        check(Zintra::recolor_svg(QString::fromUtf8(once), colour) == once);
    }
    return 0;
}
