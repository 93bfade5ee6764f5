// The lexer and parser as they were before tokens became views and the syntax tree moved
// into an arena, kept only so that the differential test can compare the two.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Plexil::Legacy {

// One '/'-separated piece of a declaration path: name words, each a list of
// alternatives (one for a plain name word, one or more for an expansion).
// Nearly every segment is plain words only; those are kept as one text, the
// words joined by single blanks, instead of a list per word, and `words` is
// used only when some word is an expansion (then `plain` is empty). Name words
// hold no blank and are never empty, so both forms say the same.
struct Segment {
    std::string plain;
    std::vector<std::vector<std::string>> words;
    std::uint64_t line = 0;

    // The segment of these words, in the form above.
    static Segment from_words(std::vector<std::vector<std::string>> words, std::uint64_t line);

    bool empty() const { return plain.empty() && words.empty(); }
    // The words, each as its list of alternatives, whichever the form.
    std::vector<std::vector<std::string>> word_list() const;

    bool operator==(const Segment&) const = default;
};

// A declaration's path: the layer objects to walk through, the group (empty
// when the path has no '.') and the declared name.
struct DeclPath {
    std::vector<Segment> traversal;
    Segment group;
    Segment name;

    bool operator==(const DeclPath&) const = default;
};

// A path used as a value or a base; each text is a segment's words joined by
// single blanks.
struct Reference {
    std::vector<std::string> traversal;
    std::string group;
    std::string name;

    bool operator==(const Reference&) const = default;
};

// A colour literal, alpha first, each channel 0 to 255.
struct Color {
    std::int32_t a = 255;
    std::int32_t r = 0;
    std::int32_t g = 0;
    std::int32_t b = 0;

    bool operator==(const Color&) const = default;
};

// none, boolean, number, text, colour, in this order.
using Literal = std::variant<std::monostate, bool, double, std::string, Color>;

// A value: a literal or a reference. A default-constructed expression is the
// literal none, which also tells that no value could be read.
using Expression = std::variant<Literal, Reference>;

// One state value of an attribute: the states as written and the value.
struct StateDecl {
    std::vector<std::string> states;
    Expression value;

    bool operator==(const StateDecl&) const = default;
};

struct AttributeDecl {
    DeclPath path;
    Expression value;
    std::vector<StateDecl> states;

    bool operator==(const AttributeDecl&) const = default;
};

// A group-set: the path's group names the group, its name is empty.
struct GroupSet {
    DeclPath path;
    std::vector<AttributeDecl> attributes;

    bool operator==(const GroupSet&) const = default;
};

struct StateSet {
    std::vector<std::string> states;
    std::vector<AttributeDecl> attributes;
    std::vector<GroupSet> group_sets;

    bool operator==(const StateSet&) const = default;
};

// One layer definition, and also a whole file (empty path, no base). Each list
// keeps its own kind in source order; the order between kinds follows from the
// line numbers.
struct LayerDecl {
    DeclPath path;
    std::optional<Reference> base;
    std::vector<LayerDecl> definitions;
    std::vector<AttributeDecl> attributes;
    std::vector<GroupSet> group_sets;
    std::vector<StateSet> state_sets;

    bool operator==(const LayerDecl&) const = default;
};

// The kind of an indented block, used only in messages.
enum class BlockKind : std::int32_t {
    LayerDefinition = 0,
    StateSet = 1,
    GroupSet = 2,
};

// "layer definition", "state-set", "group-set", or "unknown" for other values.
std::string_view block_kind_name(BlockKind kind);

}  // namespace Plexil::Legacy
