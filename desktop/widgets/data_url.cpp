/*
 * Splits a data: URL at its first comma, percent-decodes what follows, and base64-decodes it when
 * the header ends in ;base64.
 */
#include "desktop/widgets/data_url.hpp"

namespace Zintra {

std::optional<QByteArray> data_url_payload(const QByteArray& text) {
    const qsizetype comma = text.indexOf(',');
    if (!text.startsWith("data:") || comma < 0) {
        return std::nullopt;
    }
    const QByteArray header = text.mid(5, comma - 5);
    const QByteArray payload = QByteArray::fromPercentEncoding(text.mid(comma + 1));
    if (!header.endsWith(";base64")) {
        return payload;
    }
    auto decoded = QByteArray::fromBase64Encoding(payload);
    // Undecodable base64 gives nothing.
    if (!decoded) {
        return std::nullopt;
    }
    return *decoded;
}

}  // namespace Zintra
