// Theme files come from user folders: any bytes must be either a theme or
// refused, never a crash, and a filed theme must be selectable and applicable.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/zapp.hpp"
#include "numbers/number_text.hpp"
#include "style/attribute.hpp"
#include "style/layer.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Zintra::read_number(text);

    Zintra::ZApp app;
    auto* theme = app.engine.root()->add_child(std::make_unique<Plexil::PLayer>("Theme"));
    for (const auto& [name, value] : Zintra::builtin_theme_variables()) {
        theme->add_attribute(name)->set_value(value);
    }
    const std::string key = app.add_theme(text);
    if (key.empty()) {
        if (!app.themes.empty()) {
            std::abort();  // a refusal must leave the store as it was
        }
        return 0;
    }
    if (!app.themes.contains(key) || !app.select_theme(key) || app.active_theme != key) {
        std::abort();
    }
    return 0;
}
