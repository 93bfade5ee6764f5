#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>
#include <string>

namespace Zintra {

// Fills the path, circle, rect and ellipse shapes that carry an id (and are not listed in an
// exclusion comment) with the colour, and gives the gradients they reference stops of that
// colour. An empty colour leaves the document unchanged. Returns UTF-8.
QByteArray recolor_svg(QString svg, const std::string& color);

// Rewrites both forms of stop colour inside the gradient elements whose id is in gradient_ids.
QString recolor_gradients(const QString& svg, const QSet<QString>& gradient_ids,
                          const QString& color);

}  // namespace Zintra
