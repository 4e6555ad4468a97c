/*
 * Appends a debug form of a value to a string, naming its kind and then its content. The switch on
 * the kind comes first because the accessors' results are dereferenced without a check. Scalars
 * end there, while objects call back into the same function for each member's value.
 */
#include "json/value.hpp"
#include "support/render.hpp"

namespace json {

void render_debug(std::string& out, const Value& value) {
    switch (value.kind()) {
        case Value::Kind::null:
            out += "Null";
            return;
        case Value::Kind::bool_:
            out += *value.as_bool() ? "Bool(true)" : "Bool(false)";
            return;
        case Value::Kind::number:
            out += "Number(";
            render_display(out, *value.as_number());
            out += ')';
            return;
        case Value::Kind::text:
            out += "String(";
            harness::render_debug(out, *value.as_text());
            out += ')';
            return;
        case Value::Kind::list:
            out += "Array ";
            harness::render_debug(out, *value.as_list());
            return;
        case Value::Kind::object: {
            // An object without members comes out as "Object {}".
            out += "Object {";
            bool first = true;
            for (const Member& member : value.as_object()->members()) {
                if (!first) {
                    out += ", ";
                }
                first = false;
                harness::render_debug(out, member.key());
                out += ": ";
                // Recurses once per nested object, so stack use grows with depth.
                render_debug(out, member.value());
            }
            out += '}';
            return;
        }
    }
}

}  // namespace json
