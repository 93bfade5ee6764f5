#include "app/ordered_json_reader.hpp"

#include <unordered_map>
#include <utility>
#include <vector>

namespace Zintra {

namespace {

using Json = nlohmann::ordered_json;

// Builds the document from the parser's events. Each open object keeps an index
// from key to position, dropped when the object closes. A value's place stays
// valid while it is open: its container only grows after it has closed.
class OrderedBuilder {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    OrderedBuilder(Json& root, std::size_t max_depth) : root_(root), max_depth_(max_depth) {}

    bool null() { return put(nullptr); }
    bool boolean(bool value) { return put(value); }
    bool number_integer(number_integer_t value) { return put(value); }
    bool number_unsigned(number_unsigned_t value) { return put(value); }
    bool number_float(number_float_t value, const string_t&) { return put(value); }
    bool string(string_t& value) { return put(std::move(value)); }
    bool binary(binary_t& value) { return put(Json::binary(std::move(value))); }

    bool start_object(std::size_t) {
        if (open_.size() >= max_depth_) {
            return false;
        }
        Json* place = next_place();
        *place = Json::object();
        open_.push_back({place, {}, nullptr});
        return true;
    }
    bool key(string_t& key) {
        Open& object = open_.back();
        auto& members = object.value->get_ref<Json::object_t&>();
        auto [entry, added] = object.index.try_emplace(key, members.size());
        if (added) {
            // Straight onto the member list: the index has already told that the
            // key is new, which the map's own insertion would find out by search.
            members.Container::emplace_back(std::move(key), nullptr);
        }
        object.slot = &(members.begin() + static_cast<std::ptrdiff_t>(entry->second))->second;
        return true;
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t) {
        if (open_.size() >= max_depth_) {
            return false;
        }
        Json* place = next_place();
        *place = Json::array();
        open_.push_back({place, {}, nullptr});
        return true;
    }
    bool end_array() { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
        return false;
    }

private:
    struct Open {
        Json* value;
        std::unordered_map<std::string, std::size_t> index;
        Json* slot;  // where the value of the last key goes
    };

    Json* next_place() {
        if (open_.empty()) {
            return &root_;
        }
        Open& top = open_.back();
        if (top.value->is_array()) {
            top.value->push_back(nullptr);
            return &top.value->back();
        }
        return top.slot;
    }

    template <class Value>
    bool put(Value&& value) {
        *next_place() = Json(std::forward<Value>(value));
        return true;
    }

    bool close() {
        open_.pop_back();
        return true;
    }

    Json& root_;
    std::size_t max_depth_;
    std::vector<Open> open_;
};

}  // namespace

bool read_ordered_json(const std::string& text, Json& document, std::size_t max_depth) {
    document = Json();
    OrderedBuilder builder(document, max_depth);
    return Json::sax_parse(text, &builder);
}

}  // namespace Zintra
