#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "style/attr_value.hpp"
#include "style/notifier.hpp"
#include "style/object.hpp"

namespace Plexil {

// A style attribute: a value or a link to another attribute, with its state
// variants as child attributes (each named by its states, sorted and joined with
// ':', for example "Narrow:Selected").
class CappedLog;

class PAttribute : public PObject {
public:
    explicit PAttribute(std::string name);
    // Every dependent keeps this attribute's resolved value as its own and is no
    // longer linked; then this attribute drops its own link.
    ~PAttribute() override;

    // The attribute's own value, whatever its link.
    const AttrValue& value() const;

    // Drops a link (even when the value is equal) and stores the value; without a
    // link an equal value changes and notifies nothing. A NaN never equals, so it
    // is always stored and notified.
    void set_value(AttrValue value);

    // Replaces the value by none and any link by a new, unresolved link named by
    // `text`. An empty text is refused: false, nothing changes.
    bool set_link(const std::string& text);

    // The link text, or null when there is no link.
    const std::string* link() const;
    // The resolved link target, or null (no link, unresolved, or cut as cyclic).
    PAttribute* link_target() const;
    // Whether link resolution cut this attribute's link because it closed a ring.
    bool link_cyclic() const;

    // Drops the link, keeping the target's resolved value as the own value.
    void unlink(bool notify_value = false);

    // The own value of the last attribute reached along the link targets; none
    // when the targets run in a ring. State variants play no part.
    const AttrValue& resolved_value() const;

    // The number (text) this attribute holds under the active states, or null when
    // it holds another alternative there; booleans read as absent through both.
    const double* get_number(const StateList& states) const;
    const std::string* get_string(const StateList& states) const;

    // The best-matching state variant (own and inherited), or null: the most state
    // names first, ties by name order; a variant without state names never
    // matches.
    PAttribute* state_variant(const StateList& states) const;

    // Direct child attributes by name (of equal names the last child wins); with
    // `inherited`, the same-named attributes along the enclosing layer object's
    // base chain add the names still missing.
    std::map<std::string, PAttribute*> attribute_map(bool inherited) const;

    // Appends a copy (name, value or link text, state variants) to `parent` and
    // returns it; targets, dependents and caches are not copied.
    PAttribute* copy_into(PObject* parent) const;

    // The qualified name shown in messages, e.g. "App/Button/Fill.Selected".
    std::string path() const;

    // Link resolution: attaches the link to its target, or cuts it (with the
    // "cyclic" console line) when that would close a ring, or reports it as
    // "unresolved"; then resolves the state variants.
    void resolve_link();
    // The same, writing its console lines through `log`.
    void resolve_link(CappedLog& log);
    // The attribute that a link text names, seen from this attribute, or null.
    PAttribute* find_link_target(const std::string& text) const;
    // Attaches to `target` (null detaches), keeping both dependents lists right.
    // Nothing is notified.
    void set_link_target(PAttribute* target);

    // Goes up whenever any attribute of the process changes its value, its link
    // text or its link target. While it and PObject::structure_serial hold, every
    // read (get_number, get_string) gives what it gave before.
    static std::size_t value_serial();

    // The attributes whose link target is this one, in attachment order.
    const std::vector<PAttribute*>& dependents() const;
    std::size_t dependents_revision() const;

    Notifier& value_changed();
    Notifier& link_changed();

    struct Data;

private:
    friend void compact_dependents(const Data& data);
    friend std::size_t& notified_mark(const PAttribute& attribute);

    std::unique_ptr<Data> data_;
    // The structure serial at which the state-variant cache was last found empty,
    // kept beside the data so that reads of plain attributes need not reach it.
    mutable std::size_t without_variants_at_ = static_cast<std::size_t>(-1);
};

// While one lives, attributes that go away leave their dependents' values alone
// instead of handing each its resolved value: the whole tree goes, and copying
// values down every chain would cost the chain's length per link.
class WholeTreeTeardown {
public:
    WholeTreeTeardown();
    ~WholeTreeTeardown();
    WholeTreeTeardown(const WholeTreeTeardown&) = delete;
    WholeTreeTeardown& operator=(const WholeTreeTeardown&) = delete;

private:
    bool outer_;
};

}  // namespace Plexil
