#include "style/attribute.hpp"

#include <atomic>
#include <unordered_set>
#include <utility>

#include "style/attribute_private.hpp"
#include "style/layer.hpp"

namespace Plexil {

namespace {

// Atomic so that attributes changed on different threads do not race on it.
std::atomic<std::size_t> value_changes{0};

enum class Change { Value, Link };

Notifier& notifier_of(PAttribute& attribute, Change change) {
    return change == Change::Value ? attribute.value_changed() : attribute.link_changed();
}

// Which attributes a notification walk has reached. The outermost walk marks them in
// themselves, so that notifying the tens of thousands of attributes linked to a theme colour
// allocates nothing per attribute; a walk that a callback starts during another keeps its own
// set, leaving the outer walk's marks alone.
class NotifiedSet {
public:
    NotifiedSet() : nested_(walking_) {
        if (!nested_) {
            walking_ = true;
            ++serial_;
        }
    }
    ~NotifiedSet() {
        if (!nested_) {
            walking_ = false;
        }
    }
    NotifiedSet(const NotifiedSet&) = delete;
    NotifiedSet& operator=(const NotifiedSet&) = delete;

    // True the first time `attribute` is entered.
    bool insert(const PAttribute& attribute) {
        if (nested_) {
            return own_.insert(&attribute).second;
        }
        std::size_t& mark = notified_mark(attribute);
        if (mark == serial_) {
            return false;
        }
        mark = serial_;
        return true;
    }

private:
    static inline bool walking_ = false;
    static inline std::size_t serial_ = 0;
    bool nested_;
    std::unordered_set<const PAttribute*> own_;
};

// Notifies `origin` and then, depth first in attachment order, every attribute
// linked to it directly or through others. Each level walks a copy of the
// dependents taken before its notifications, skipping those detached meanwhile.
// Iterative, so a long chain of links cannot exhaust the stack; an attribute is
// notified once, so a ring of targets set by hand cannot make the walk endless.
// With no callback anywhere the walk would reach nobody, and tearing down a long
// chain of links would cost N^2 for nothing.
void notify_change(PAttribute& origin, Change change) {
    notifier_of(origin, change).notify();
    if (!Notifier::anyone_listening() || origin.dependents().empty()) {
        return;
    }
    struct Frame {
        PAttribute* attribute;
        std::vector<PAttribute*> dependents;
        std::size_t revision;
        std::size_t next = 0;
    };
    std::vector<Frame> stack;
    NotifiedSet notified;
    notified.insert(origin);
    stack.push_back({&origin, origin.dependents(), origin.dependents_revision()});
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.next == frame.dependents.size()) {
            stack.pop_back();
            continue;
        }
        PAttribute* dependent = frame.dependents[frame.next++];
        // Still a dependent exactly when it still targets this attribute.
        if (frame.revision != frame.attribute->dependents_revision() &&
            dependent->link_target() != frame.attribute) {
            continue;
        }
        if (!notified.insert(*dependent)) {
            continue;
        }
        notifier_of(*dependent, change).notify();
        if (!dependent->dependents().empty()) {
            stack.push_back({dependent, dependent->dependents(), dependent->dependents_revision()});
        }
    }
}

bool tearing_down_whole_tree = false;

}  // namespace

WholeTreeTeardown::WholeTreeTeardown() : outer_(!tearing_down_whole_tree) {
    tearing_down_whole_tree = true;
}

WholeTreeTeardown::~WholeTreeTeardown() {
    if (outer_) {
        tearing_down_whole_tree = false;
    }
}

std::size_t& notified_mark(const PAttribute& attribute) {
    return attribute.data_->notified_in_walk;
}

void compact_dependents(const PAttribute::Data& data) {
    if (data.holes == 0) {
        return;
    }
    std::size_t kept = 0;
    for (PAttribute* dependent : data.dependents) {
        if (dependent != nullptr) {
            dependent->data_->slot = kept;
            data.dependents[kept++] = dependent;
        }
    }
    data.dependents.resize(kept);
    data.holes = 0;
}

void add_dependent(PAttribute::Data& target, PAttribute::Data& dependent) {
    dependent.slot = target.dependents.size();
    target.dependents.push_back(dependent.owner);
    ++target.dependents_revision;
}

void remove_dependent(PAttribute::Data& target, const PAttribute::Data& dependent) {
    if (dependent.slot < target.dependents.size() &&
        target.dependents[dependent.slot] == dependent.owner) {
        target.dependents[dependent.slot] = nullptr;
        ++target.holes;
        if (target.holes * 2 > target.dependents.size()) {
            compact_dependents(target);
        }
    }
    ++target.dependents_revision;
}

PAttribute::PAttribute(std::string name) : data_(std::make_unique<Data>()) {
    data_->owner = this;
    set_name(std::move(name));
}

PAttribute::~PAttribute() {
    // Take the list whole: each dependent's unlink would otherwise search and
    // shift it, which is quadratic for a much-linked attribute such as a theme
    // colour.
    std::vector<PAttribute*> dependents = std::move(data_->dependents);
    data_->dependents.clear();
    data_->holes = 0;
    for (PAttribute* dependent : dependents) {
        if (dependent != nullptr) {
            dependent->unlink(false);
        }
    }
    unlink(false);
}

const AttrValue& PAttribute::value() const {
    return data_->value;
}

void PAttribute::set_value(AttrValue value) {
    if (data_->link) {
        unlink(false);
    } else if (data_->value == value) {
        return;
    }
    data_->value = std::move(value);
    note_value_change();
    notify_change(*this, Change::Value);
}

bool PAttribute::set_link(const std::string& text) {
    if (text.empty()) {
        return false;
    }
    // Dropping an old link keeps its target's value; the new link starts from
    // none, so drop first and clear after.
    unlink(false);
    data_->value = AttrValue{};
    data_->link = Link{text, nullptr, false};
    note_value_change();
    notify_change(*this, Change::Link);
    notify_change(*this, Change::Value);
    return true;
}

const std::string* PAttribute::link() const {
    return data_->link ? &data_->link->text : nullptr;
}

PAttribute* PAttribute::link_target() const {
    return data_->link ? data_->link->target : nullptr;
}

bool PAttribute::link_cyclic() const {
    return data_->link && data_->link->cyclic;
}

void PAttribute::unlink(bool notify_value) {
    if (!data_->link) {
        return;
    }
    if (PAttribute* target = data_->link->target) {
        if (!tearing_down_whole_tree) {
            AttrValue kept = target->resolved_value();
            data_->value = std::move(kept);
        }
        remove_dependent(*target->data_, *data_);
        data_->link->target = nullptr;
    }
    data_->link.reset();
    note_value_change();
    notify_change(*this, Change::Link);
    if (notify_value) {
        notify_change(*this, Change::Value);
    }
}

std::size_t PAttribute::value_serial() {
    return value_changes.load(std::memory_order_relaxed);
}

void note_value_change() {
    value_changes.fetch_add(1, std::memory_order_relaxed);
}

PAttribute* PAttribute::copy_into(PObject* parent) const {
    // Taken before the copy exists, so copying an attribute into itself or into
    // one of its own variants cannot feed on its own output.
    const auto variants = attribute_map(false);
    PAttribute* copy = parent->add_attribute(name());
    copy->data_->value = data_->value;
    note_value_change();
    if (data_->link) {
        copy->set_link(data_->link->text);
    }
    for (const auto& entry : variants) {
        entry.second->copy_into(copy);
    }
    return copy;
}

std::string PAttribute::path() const {
    if (auto* attribute = dynamic_cast<const PAttribute*>(parent())) {
        return attribute->path() + "." + name();
    }
    if (auto* layer = dynamic_cast<const PLayer*>(parent())) {
        std::string layer_path = layer->path();
        return layer_path.empty() ? name() : layer_path + "/" + name();
    }
    return name();
}

const std::vector<PAttribute*>& PAttribute::dependents() const {
    compact_dependents(*data_);
    return data_->dependents;
}

std::size_t PAttribute::dependents_revision() const {
    return data_->dependents_revision;
}

Notifier& PAttribute::value_changed() {
    return data_->value_changed;
}

Notifier& PAttribute::link_changed() {
    return data_->link_changed;
}

}  // namespace Plexil
