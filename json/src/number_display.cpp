/*
 * Writes whichever alternative the number holds, using that type's debug rendering.
 */
#include <variant>

#include "json/number.hpp"
#include "support/render.hpp"

namespace json {

void render_display(std::string& out, const Number& number) {
    std::visit([&](auto value) { harness::render_debug(out, value); }, number.held());
}

}  // namespace json
