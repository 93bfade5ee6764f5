/*
 * Reads environment variables through Qt, keeping an unset variable apart from one that is set but
 * empty, so callers can treat an empty value as a choice.
 */
#include "desktop/env_values.hpp"

#include <QString>
#include <QtGlobal>

#include "numbers/number_text.hpp"

namespace Zintra {

std::optional<std::string> env_text(const char* name) {
    if (!qEnvironmentVariableIsSet(name)) {
        return std::nullopt;
    }
    return qEnvironmentVariable(name).toStdString();
}

int env_int(const char* name, int fallback) {
    const std::optional<std::string> text = env_text(name);
    return text ? leading_int(*text) : fallback;
}

}  // namespace Zintra
