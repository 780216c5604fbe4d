#include "TDPlatform/PropertyList.hpp"

#include <cstdlib>
#include <limits>
#include <memory>
#include <plist/plist.h>

namespace td {
namespace {

struct PlistFree {
    void operator()(void* node) const noexcept { plist_free(static_cast<plist_t>(node)); }
};
using PlistHandle = std::unique_ptr<void, PlistFree>;

struct CharsFree {
    void operator()(char* chars) const noexcept { std::free(chars); }
};

std::optional<PlistValue> fromNode(plist_t node, int depth);

std::optional<PlistValue> arrayFromNode(plist_t node, int depth) {
    PlistArray array;
    const uint32_t count = plist_array_get_size(node);
    array.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        auto item = fromNode(plist_array_get_item(node, i), depth + 1);
        if (!item) {
            return std::nullopt;
        }
        array.push_back(std::move(*item));
    }
    return PlistValue(std::move(array));
}

std::optional<PlistValue> dictionaryFromNode(plist_t node, int depth) {
    PlistDictionary dictionary;
    dictionary.reserve(plist_dict_get_size(node));
    plist_dict_iter iterator = nullptr;
    plist_dict_new_iter(node, &iterator);
    const std::unique_ptr<void, decltype(&std::free)> iteratorOwner(iterator, &std::free);
    while (true) {
        char* key = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(node, iterator, &key, &value);
        const std::unique_ptr<char, CharsFree> keyOwner(key);
        if (value == nullptr) {
            break;
        }
        auto converted = fromNode(value, depth + 1);
        if (!converted) {
            return std::nullopt;
        }
        dictionary.emplace_back(key == nullptr ? std::string() : std::string(key), std::move(*converted));
    }
    return PlistValue(std::move(dictionary));
}

std::optional<PlistValue> fromNode(plist_t node, int depth) {
    if (node == nullptr || depth > propertyList::maximumDepth) {
        return std::nullopt;
    }
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t flag = 0;
        plist_get_bool_val(node, &flag);
        return PlistValue(flag != 0);
    }
    case PLIST_UINT:
    case PLIST_UID: {
        uint64_t number = 0;
        plist_get_uint_val(node, &number);
        return PlistValue(static_cast<std::int64_t>(number));
    }
    case PLIST_REAL: {
        double number = 0;
        plist_get_real_val(node, &number);
        return PlistValue(number);
    }
    case PLIST_STRING:
    case PLIST_KEY: {
        uint64_t length = 0;
        const char* chars = plist_get_string_ptr(node, &length);
        return PlistValue(chars == nullptr ? std::string() : std::string(chars, length));
    }
    case PLIST_DATA: {
        uint64_t length = 0;
        const char* bytes = plist_get_data_ptr(node, &length);
        return PlistValue(PlistData{bytes == nullptr ? std::string() : std::string(bytes, length)});
    }
    case PLIST_DATE: {
        int32_t seconds = 0;
        int32_t microseconds = 0;
        plist_get_date_val(node, &seconds, &microseconds);
        return PlistValue(PlistDate{seconds + microseconds / 1e6});
    }
    case PLIST_ARRAY:
        return arrayFromNode(node, depth);
    case PLIST_DICT:
        return dictionaryFromNode(node, depth);
    case PLIST_NONE:
        break;
    }
    return std::nullopt;
}

plist_t toNode(const PlistValue& value);

struct NodeMaker {
    plist_t operator()(const std::string& text) const { return plist_new_string(text.c_str()); }
    plist_t operator()(std::int64_t number) const { return plist_new_uint(static_cast<uint64_t>(number)); }
    plist_t operator()(double number) const { return plist_new_real(number); }
    plist_t operator()(bool flag) const { return plist_new_bool(flag ? 1 : 0); }
    plist_t operator()(const PlistData& data) const {
        return plist_new_data(data.bytes.data(), data.bytes.size());
    }
    plist_t operator()(const PlistDate& date) const {
        const auto seconds = static_cast<int32_t>(date.secondsSince2001);
        return plist_new_date(seconds, static_cast<int32_t>((date.secondsSince2001 - seconds) * 1e6));
    }
    plist_t operator()(const PlistArray& array) const {
        plist_t node = plist_new_array();
        for (const auto& item : array) {
            plist_array_append_item(node, toNode(item));
        }
        return node;
    }
    plist_t operator()(const PlistDictionary& dictionary) const {
        plist_t node = plist_new_dict();
        for (const auto& [key, item] : dictionary) {
            plist_dict_set_item(node, key.c_str(), toNode(item));
        }
        return node;
    }
};

plist_t toNode(const PlistValue& value) {
    return std::visit(NodeMaker{}, value.storage());
}

} // namespace

const PlistValue* PlistValue::find(std::string_view key) const noexcept {
    const auto* entries = dictionary();
    if (entries == nullptr) {
        return nullptr;
    }
    for (const auto& [entryKey, value] : *entries) {
        if (entryKey == key) {
            return &value;
        }
    }
    return nullptr;
}

namespace propertyList {

std::optional<PlistValue> parse(std::string_view bytes) {
    if (bytes.empty() || bytes.size() > std::numeric_limits<uint32_t>::max()) {
        return std::nullopt;
    }
    plist_t root = nullptr;
    plist_from_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), &root);
    const PlistHandle owner(root);
    return fromNode(root, 0);
}

std::string toXML(const PlistValue& value) {
    const PlistHandle node(toNode(value));
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(static_cast<plist_t>(node.get()), &xml, &length);
    const std::unique_ptr<char, CharsFree> owner(xml);
    return xml == nullptr ? std::string() : std::string(xml, length);
}

std::string toBinary(const PlistValue& value) {
    const PlistHandle node(toNode(value));
    char* binary = nullptr;
    uint32_t length = 0;
    plist_to_bin(static_cast<plist_t>(node.get()), &binary, &length);
    const std::unique_ptr<char, CharsFree> owner(binary);
    return binary == nullptr ? std::string() : std::string(binary, length);
}

} // namespace propertyList
} // namespace td
