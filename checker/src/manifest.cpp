/*
 * Turns the manifest's TOML text into a checked `Manifest`, or throws a `ManifestError` with the
 * position of the offending value where there is one. `load_manifest` reads the file and hands its
 * text to `parse_manifest`, which applies the size and dot limits and then runs `read_manifest` on
 * a thread with a large stack. That step builds the TOML tree and walks it from the root down,
 * through helpers that throw at the first problem. The result holds copies, so nothing refers to
 * the tree once it is freed.
 */
#include "manifest.hpp"

#include <toml++/toml.h>
#include <algorithm>
#include <set>
#include <system_error>

#include "file_content.hpp"
#include "json_text.hpp"
#include "stack_thread.hpp"
#include "tag_grammar.hpp"

namespace ferrule {
namespace {

// The article is part of the name so that messages read on naturally, as in "must be a string,
// found an integer".
std::string_view type_name(const toml::node& node) {
    switch (node.type()) {
        case toml::node_type::table:
            return "a table";
        case toml::node_type::array:
            return "an array";
        case toml::node_type::string:
            return "a string";
        case toml::node_type::integer:
            return "an integer";
        case toml::node_type::floating_point:
            return "a float";
        case toml::node_type::boolean:
            return "a boolean";
        case toml::node_type::date:
            return "a date";
        case toml::node_type::time:
            return "a time";
        case toml::node_type::date_time:
            return "a date-time";
        case toml::node_type::none:
            break;
    }
    return "nothing";
}

// Being `[[noreturn]]` lets a function such as `read_git` end in this call without a `return`
// after it.
[[noreturn]] void fail_at(const toml::node& node, const std::string& message) {
    const auto& begin = node.source().begin;
    throw ManifestError(message, begin.line, begin.column);
}

// Callers run this before they look up the keys they need, so a misspelt `root` in [scan] is
// reported as an unknown key at its own position, not as a missing `roots`.
void reject_unknown_keys(const toml::table& table, std::string_view where,
                         std::initializer_list<std::string_view> known) {
    for (const auto& [key, value] : table) {
        bool found = false;
        for (std::string_view name : known) {
            found = found || key.str() == name;
        }
        if (!found) {
            const auto& begin = key.source().begin;
            throw ManifestError(
                "unknown key '" + std::string(key.str()) + "' in " + std::string(where), begin.line,
                begin.column);
        }
    }
}

// The reference points into `parent`, so it is valid only as long as the parsed tree. A missing
// table has no node to point at, hence an error without a position.
const toml::table& require_table(const toml::table& parent, std::string_view key) {
    const toml::node* node = parent.get(key);
    if (node == nullptr) {
        throw ManifestError("missing table [" + std::string(key) + "]");
    }
    if (!node->is_table()) {
        fail_at(*node, "wrong type: " + std::string(key) + " must be a table, found " +
                           std::string(type_name(*node)));
    }
    return *node->as_table();
}

const toml::array& require_array(const toml::table& parent, std::string_view key,
                                 std::string_view where) {
    const toml::node* node = parent.get(key);
    if (node == nullptr) {
        // A missing key has no position of its own, so the error points at the table that should
        // hold it.
        throw ManifestError("missing key '" + std::string(key) + "' in " + std::string(where),
                            parent.source().begin.line, parent.source().begin.column);
    }
    if (!node->is_array()) {
        fail_at(*node, "wrong type: " + std::string(key) + " must be an array, found " +
                           std::string(type_name(*node)));
    }
    return *node->as_array();
}

const std::string& require_string(const toml::node& node, std::string_view what) {
    if (!node.is_string()) {
        fail_at(node, "wrong type: " + std::string(what) + " must be a string, found " +
                          std::string(type_name(node)));
    }
    return node.as_string()->get();
}

// UTF-8 text as a path: its bytes as they are on POSIX systems, UTF-16 on Windows.
std::filesystem::path utf8_path(const std::string& text) {
    // The `char8_t` view selects the path constructor that takes its input as UTF-8; on Windows a
    // plain `char` string would be read in the system's narrow encoding instead.
    return std::filesystem::path(
        std::u8string_view(reinterpret_cast<const char8_t*>(text.data()), text.size()));
}

std::string utf8_string(const std::u8string& text) {
    return std::string(text.begin(), text.end());
}

// Turns a scan root into a path prefix relative to the project root, refusing roots that would
// reach outside it.
std::string normalise_root(const toml::node& node, const std::string& text) {
    const bool has_control = std::any_of(text.begin(), text.end(), [](char c) {
        // Where `char` is signed, a UTF-8 byte such as 0xC3 is negative and would pass for a
        // control character without the cast.
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    });
    if (has_control) {
        // Shown escaped: the text may hold a NUL or a terminal escape sequence.
        fail_at(node, "scan root " + json_string(text) +
                          " holds a control character (U+0000 to U+001F or U+007F)");
    }
    // An empty text has to be refused here: it would normalise to the empty prefix, which means
    // the whole project, just as "." does.
    if (text.empty()) {
        fail_at(node, "scan root \"\" is empty; use \".\" for the project root");
    }
    const std::filesystem::path path(utf8_path(text));
    // A root path (on Windows also a drive's, "C:", or one that starts at the drive's root, "\")
    // is not relative.
    if (path.has_root_path()) {
        fail_at(node, "scan root \"" + text + "\" must be relative to the project root");
    }
    // Works on the text alone, so the directory need not exist: "src/./a/../b/" becomes "src/b/",
    // and the loop below makes that "src/b". The generic form has "/" between names on Windows
    // too.
    std::string normal = utf8_string(path.lexically_normal().generic_u8string());
    while (normal.size() > 1 && normal.back() == '/') {
        normal.pop_back();
    }
    // Normalising leaves ".." only at the front of a relative path, so looking at the start is
    // enough: "a/../../b" has become "../b" and is refused, while a directory named "..a" passes.
    if (normal == ".." || normal.starts_with("../")) {
        fail_at(node, "scan root \"" + text + "\" leads outside the project root");
    }
    return normal == "." ? std::string() : normal;
}

// Keeps the roots in manifest order and does not compare them, so "src" and "./src/" give two
// entries with the same prefix.
std::vector<ScanRoot> read_roots(const toml::table& scan) {
    const toml::array& roots = require_array(scan, "roots", "[scan]");
    if (roots.empty()) {
        fail_at(roots, "scan.roots is empty; list at least one directory, e.g. [\".\"]");
    }
    std::vector<ScanRoot> result;
    for (const toml::node& element : roots) {
        const std::string& text = require_string(element, "each entry of scan.roots");
        result.push_back(
            ScanRoot{text, normalise_root(element, text), element.source().begin.line});
    }
    return result;
}

// A missing key means the same as "auto"; any string other than the two known ones is an error,
// not a fallback.
GitStrategy read_git(const toml::table& scan) {
    const toml::node* node = scan.get("git");
    if (node == nullptr) {
        return GitStrategy::auto_;
    }
    const std::string& value = require_string(*node, "scan.git");
    if (value == "auto") {
        return GitStrategy::auto_;
    }
    if (value == "off") {
        return GitStrategy::off;
    }
    fail_at(*node, "unknown git strategy: git '" + value + "' (expected \"auto\" or \"off\")");
}

// `index` counts from 0 and serves only the messages: a fault in the second table is reported for
// `requirements[1]`.
Requirement read_requirement(const toml::node& node, std::size_t index) {
    const std::string where = "requirements[" + std::to_string(index) + "]";
    if (!node.is_table()) {
        fail_at(node,
                "wrong type: " + where + " must be a table, found " + std::string(type_name(node)));
    }
    const toml::table& table = *node.as_table();
    reject_unknown_keys(table, where, {"id", "required_stages"});

    const toml::node* id_node = table.get("id");
    if (id_node == nullptr) {
        throw ManifestError("missing key 'id' in " + where, table.source().begin.line,
                            table.source().begin.column);
    }
    Requirement requirement;
    requirement.id = require_string(*id_node, where + ".id");
    // Kept for findings made after the tree is gone, and for the duplicate check in
    // `read_requirements`.
    requirement.line = id_node->source().begin.line;
    if (!is_requirement_id(requirement.id)) {
        fail_at(*id_node, "requirement id \"" + requirement.id +
                              "\" is not valid (A-Z first, then A-Z, 0-9, '-', '.' or '_')");
    }

    // The set only detects repeats; the vector keeps the manifest's order, which a set would lose.
    // An empty array is accepted and gives a requirement without required stages, whereas a
    // missing key is an error.
    std::set<std::string> seen;
    for (const toml::node& stage_node : require_array(table, "required_stages", where)) {
        const std::string& stage =
            require_string(stage_node, "each entry of " + where + ".required_stages");
        if (!is_stage_name(stage)) {
            fail_at(stage_node, "stage \"" + stage +
                                    "\" is not a stage name (a-z first, then a-z, 0-9, '_' "
                                    "or '-')");
        }
        if (!seen.insert(stage).second) {
            fail_at(stage_node, "stage \"" + stage + "\" is listed twice for " + requirement.id);
        }
        requirement.required_stages.push_back(stage);
    }
    return requirement;
}

// A manifest without this key is valid and gives an empty list.
std::vector<Requirement> read_requirements(const toml::table& root) {
    const toml::node* node = root.get("requirements");
    if (node == nullptr) {
        return {};
    }
    if (!node->is_array()) {
        fail_at(*node,
                "wrong type: requirements must be an array of tables ([[requirements]]), "
                "found " +
                    std::string(type_name(*node)));
    }
    std::vector<Requirement> result;
    std::set<std::string> ids;
    std::size_t index = 0;
    for (const toml::node& element : *node->as_array()) {
        Requirement requirement = read_requirement(element, index++);
        // `insert` copies the id, so moving the requirement into the result afterwards leaves the
        // set intact. The line reported is that of the second declaration.
        if (!ids.insert(requirement.id).second) {
            throw ManifestError("requirement " + requirement.id + " is declared twice",
                                requirement.line);
        }
        result.push_back(std::move(requirement));
    }
    return result;
}

// The stack the TOML reader runs on. Its recursion goes one level deeper for each dot of a dotted
// key or a table name (a few hundred bytes per level); arrays and inline tables it limits itself.
constexpr std::size_t kParseStackBytes = std::size_t{64} << 20;

// The most dots a manifest may hold, which bounds that recursion to a small part of the stack
// above, also in builds whose frames are several times larger.
constexpr std::size_t kMaxManifestDots = 16384;

Manifest read_manifest(std::string_view text) {
    toml::table root;
    try {
        root = toml::parse(text, kManifestName);
    } catch (const toml::parse_error& error) {
        // The library's exception is translated here, so callers need to handle only
        // `ManifestError`.
        const auto& begin = error.source().begin;
        throw ManifestError("TOML syntax error: " + std::string(error.description()), begin.line,
                            begin.column);
    }
    // The top level is checked first, so a misspelt [scan] is named as an unknown key before
    // `require_table` can report it missing.
    reject_unknown_keys(root, "the manifest", {"scan", "requirements"});
    const toml::table& scan = require_table(root, "scan");
    reject_unknown_keys(scan, "[scan]", {"roots", "git"});

    Manifest manifest;
    manifest.roots = read_roots(scan);
    manifest.git = read_git(scan);
    manifest.requirements = read_requirements(root);
    return manifest;
}

// Returns the error for the caller to throw, so that both size checks word it alike; the shift
// turns 1048576 bytes into "1 MiB".
ManifestError too_large() {
    return ManifestError("the manifest is larger than " + std::to_string(kMaxManifestBytes >> 20) +
                         " MiB");
}

}  // namespace

Manifest parse_manifest(std::string_view text) {
    if (text.size() > kMaxManifestBytes) {
        throw too_large();
    }
    // Counts every dot, also those in strings, comments and numbers, which can only overestimate
    // the nesting and needs no parsing. At the limit of 16384 dots, 64 MiB of stack leaves 4096
    // bytes for each level.
    if (static_cast<std::size_t>(std::count(text.begin(), text.end(), '.')) > kMaxManifestDots) {
        throw ManifestError("the manifest holds more than " + std::to_string(kMaxManifestDots) +
                            " dots; each dot of a dotted key or table name nests one level deeper");
    }
    Manifest manifest;
    // The reader and the tables it builds (freed recursively too) live on a stack of known size.
    try {
        // Capturing by reference works because `run_with_stack` returns only after the thread has
        // ended. A `ManifestError` thrown inside comes out here and passes the handler below,
        // which takes only `std::system_error`, such as a thread that could not be started.
        run_with_stack(kParseStackBytes, [&] { manifest = read_manifest(text); });
    } catch (const std::system_error& error) {
        throw ManifestError(std::string("cannot read the manifest: ") + error.what());
    }
    return manifest;
}

Manifest load_manifest(const std::filesystem::path& path) {
    FileContent file = read_file(path, kMaxManifestBytes);
    // Tested before `error`, so a file cut off at the limit is reported as too large and its
    // partial text never reaches the parser.
    if (file.truncated) {
        throw too_large();
    }
    if (file.error) {
        if (file.error == std::errc::no_such_file_or_directory) {
            throw ManifestError("no manifest: " + utf8_string(path.u8string()) + " does not exist");
        }
        throw ManifestError("cannot read " + utf8_string(path.u8string()) + ": " +
                            file.error.message());
    }
    return parse_manifest(file.content);
}

}  // namespace ferrule
