#pragma once

#include <cstddef>
#include <string>

#include "style/log.hpp"

namespace Plexil {

// Writes the first `limit` lines of a kind through log_message and only counts
// the rest, so that a hostile style tree cannot flood the console. The lines are
// made only when written: building the texts alone could cost more than the work
// they report.
class CappedLog {
public:
    explicit CappedLog(std::size_t limit) : limit_(limit) {}

    template <class MakeLine>
    void write(MakeLine make_line) {
        if (written_ < limit_) {
            ++written_;
            log_message(make_line());
        } else {
            ++left_out_;
        }
    }

    // Closes a run with one line saying how many of `kind` were only counted,
    // so that the reader knows the console shows a part.
    void report_left_out(const std::string& prefix, const char* kind) const {
        if (left_out_ != 0) {
            log_message(prefix + std::to_string(left_out_) + " more " + kind + " not shown.");
        }
    }

private:
    std::size_t limit_;
    std::size_t written_ = 0;
    std::size_t left_out_ = 0;
};

}  // namespace Plexil
