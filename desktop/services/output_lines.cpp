#include "desktop/services/output_lines.hpp"

#include <algorithm>
#include <cstring>

namespace Zintra {

OutputLines::OutputLines(qsizetype max_line_bytes)
    : max_(static_cast<std::size_t>(std::max<qsizetype>(max_line_bytes, 1))) {}

void OutputLines::feed(QByteArrayView bytes, std::vector<std::string>& lines) {
    const char* next = bytes.data();
    const char* const end = next + bytes.size();
    while (next != end) {
        // Look only as far as decides this line: the bound, then a carriage
        // return and a line feed that would still end it within the bound.
        const std::size_t window =
            std::min(static_cast<std::size_t>(end - next), max_ + 2 - pending_.size());
        const auto* feed = static_cast<const char*>(std::memchr(next, '\n', window));
        if (feed == nullptr) {
            pending_.append(next, window);
            next += window;
            if (pending_.size() > max_ + 1) {
                // No line feed can bring this line within the bound any more.
                lines.push_back(pending_.substr(0, max_));
                pending_.erase(0, max_);
            }
            continue;
        }
        pending_.append(next, feed);
        next = feed + 1;
        if (!pending_.empty() && pending_.back() == '\r') {
            pending_.pop_back();
        }
        hand_on(lines);
        pending_.clear();
    }
}

void OutputLines::finish(std::vector<std::string>& lines) {
    if (!pending_.empty()) {
        hand_on(lines);
        pending_.clear();
    }
}

void OutputLines::hand_on(std::vector<std::string>& lines) const {
    std::size_t at = 0;
    do {
        lines.push_back(pending_.substr(at, max_));
        at += max_;
    } while (at < pending_.size());
}

}  // namespace Zintra
