#include "desktop/widgets/fonts.hpp"

#include <QString>

namespace Zintra {

void set_font_family(QFont& font, std::string_view family) {
    if (family.empty()) {
        return;
    }
    if (family == "monospace") {
        font.setStyleHint(QFont::Monospace, QFont::PreferDefault);
    }
    font.setFamily(QString::fromUtf8(family.data(), qsizetype(family.size())));
}

}  // namespace Zintra
