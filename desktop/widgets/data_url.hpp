#pragma once

#include <QByteArray>
#include <optional>

namespace Zintra {

// The payload of a data: URL ("data:[<type>][;base64],<payload>"), percent-decoded and, for
// base64, decoded; nothing when the text is no data: URL.
std::optional<QByteArray> data_url_payload(const QByteArray& text);

}  // namespace Zintra
