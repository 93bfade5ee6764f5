#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Zintra {

// Every number in the text; any byte that cannot start a number separates numbers.
std::vector<double> parse_number_list(std::string_view text);

// A duration in milliseconds: "2s", "250ms" or a plain number of milliseconds.
double parse_duration_ms(std::string_view text);

// The pieces between occurrences of the separator, trimmed, empty ones dropped.
std::vector<std::string> split(std::string_view text, char separator);

// The text without blanks, tabs, carriage returns and line feeds at either end.
std::string trim(std::string_view text);

}  // namespace Zintra
