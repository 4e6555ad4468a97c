#include "harness/render.hpp"
#include "json/value.hpp"

namespace json {

void render_debug(std::string& out, const Value& value) {
    switch (value.kind()) {
        case Value::Kind::Null:
            out += "Null";
            return;
        case Value::Kind::Bool:
            out += *value.as_bool() ? "Bool(true)" : "Bool(false)";
            return;
        case Value::Kind::Number:
            out += "Number(";
            render_display(out, *value.as_number());
            out += ')';
            return;
        case Value::Kind::Text:
            out += "String(";
            harness::render_debug(out, *value.as_text());
            out += ')';
            return;
        case Value::Kind::List:
            out += "Array ";
            harness::render_debug(out, *value.as_list());
            return;
        case Value::Kind::Object: {
            out += "Object {";
            bool first = true;
            for (const Member& member : value.as_object()->members()) {
                if (!first) {
                    out += ", ";
                }
                first = false;
                harness::render_debug(out, std::string_view(member.key));
                out += ": ";
                render_debug(out, member.value);
            }
            out += '}';
            return;
        }
    }
}

}  // namespace json
