#include "TDPlatform/PropertyList.hpp"

#include <algorithm>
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

/// Nesting of arrays and dictionaries in XML text, found by their tags alone (comments and
/// character data skipped); false when it passes `maximumDepth`.
bool xmlWithinDepth(std::string_view text) {
    const auto isTagEnd = [](char c) {
        return c == '>' || c == '/' || c == ' ' || c == '\t' || c == '\n' || c == '\r';
    };
    const auto opens = [&](std::size_t at, std::string_view name) {
        return text.compare(at + 1, name.size(), name) == 0 && at + 1 + name.size() < text.size() &&
               isTagEnd(text[at + 1 + name.size()]);
    };
    int depth = 0;
    std::size_t at = text.find('<');
    while (at != std::string_view::npos) {
        std::size_t next = at + 1;
        if (text.compare(at, 4, "<!--") == 0) {
            next = text.find("-->", at + 4);
        } else if (text.compare(at, 9, "<![CDATA[") == 0) {
            next = text.find("]]>", at + 9);
        } else if (opens(at, "/array") || opens(at, "/dict")) {
            depth = std::max(0, depth - 1);
        } else if (opens(at, "array") || opens(at, "dict")) {
            next = text.find('>', at);
            if (next != std::string_view::npos && text[next - 1] != '/' &&
                ++depth > propertyList::maximumDepth) {
                return false;
            }
        }
        if (next == std::string_view::npos) {
            break;
        }
        at = text.find('<', next);
    }
    return true;
}

/// The object graph of a binary property list, read without building it.
class BinaryPlistShape {
public:
    explicit BinaryPlistShape(std::string_view bytes) : bytes_(bytes) {}

    /// Whether the list is well formed as far as its references go, has no cycle, nests no deeper
    /// than `maximumDepth` and expands to at most `maximumNodes` nodes when shared objects are copied.
    bool withinLimits() {
        if (!readTrailer()) {
            return false;
        }
        height_.assign(objectCount_, 0);
        nodes_.assign(objectCount_, 0);
        state_.assign(objectCount_, State::unvisited);
        return visit(topObject_) && height_[topObject_] <= propertyList::maximumDepth + 1;
    }

private:
    enum class State : std::uint8_t { unvisited, open, done };
    struct Frame {
        std::uint64_t object;
        std::vector<std::uint64_t> children;
        std::size_t next = 0;
    };

    static constexpr std::size_t trailerSize = 32;
    static constexpr std::uint64_t maximumNodes = 1U << 18U;

    std::optional<std::uint64_t> word(std::size_t offset, std::size_t size) const {
        if (size == 0 || size > 8 || offset > bytes_.size() || bytes_.size() - offset < size) {
            return std::nullopt;
        }
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < size; ++i) {
            value = (value << 8U) | static_cast<unsigned char>(bytes_[offset + i]);
        }
        return value;
    }

    bool readTrailer() {
        if (bytes_.size() < 8 + trailerSize) {
            return false;
        }
        const std::size_t trailer = bytes_.size() - trailerSize;
        offsetSize_ = static_cast<unsigned char>(bytes_[trailer + 6]);
        referenceSize_ = static_cast<unsigned char>(bytes_[trailer + 7]);
        const auto count = word(trailer + 8, 8);
        const auto top = word(trailer + 16, 8);
        const auto table = word(trailer + 24, 8);
        if (offsetSize_ < 1 || offsetSize_ > 8 || referenceSize_ < 1 || referenceSize_ > 8 || !count ||
            !top || !table || *count == 0 || *top >= *count || *table > trailer ||
            *count > (trailer - *table) / offsetSize_) {
            return false;
        }
        objectCount_ = static_cast<std::size_t>(*count);
        topObject_ = static_cast<std::size_t>(*top);
        offsetTable_ = static_cast<std::size_t>(*table);
        return true;
    }

    /// The objects an array, set or dictionary refers to; empty for scalars; none when malformed.
    std::optional<std::vector<std::uint64_t>> children(std::uint64_t object) const {
        const auto offset = word(offsetTable_ + static_cast<std::size_t>(object) * offsetSize_, offsetSize_);
        if (!offset || *offset >= offsetTable_) {
            return std::nullopt;
        }
        auto at = static_cast<std::size_t>(*offset);
        const auto marker = static_cast<unsigned char>(bytes_[at++]);
        const unsigned kind = marker >> 4U;
        if (kind != 0xA && kind != 0xC && kind != 0xD) {
            return std::vector<std::uint64_t>{};
        }
        std::uint64_t count = marker & 0x0FU;
        if (count == 0x0F) {
            const auto sizeMarker = word(at, 1);
            if (!sizeMarker || (*sizeMarker >> 4U) != 0x1) {
                return std::nullopt;
            }
            const std::size_t countSize = std::size_t{1} << (*sizeMarker & 0x0FU);
            const auto longCount = word(at + 1, countSize);
            if (!longCount) {
                return std::nullopt;
            }
            count = *longCount;
            at += 1 + countSize;
        }
        const std::uint64_t references = kind == 0xD ? count * 2 : count;
        if (count > offsetTable_ ||
            references > (offsetTable_ - std::min(at, offsetTable_)) / referenceSize_) {
            return std::nullopt;
        }
        std::vector<std::uint64_t> out;
        out.reserve(static_cast<std::size_t>(references));
        for (std::uint64_t i = 0; i < references; ++i) {
            const auto reference = word(at + static_cast<std::size_t>(i) * referenceSize_, referenceSize_);
            if (!reference || *reference >= objectCount_) {
                return std::nullopt;
            }
            out.push_back(*reference);
        }
        return out;
    }

    /// Depth-first walk with an explicit stack, so that no input can exhaust the thread's stack.
    bool visit(std::uint64_t top) {
        std::vector<Frame> stack;
        const auto open = [&](std::uint64_t object) {
            auto list = children(object);
            if (!list || stack.size() > static_cast<std::size_t>(propertyList::maximumDepth)) {
                return false;
            }
            state_[object] = State::open;
            stack.push_back(Frame{object, std::move(*list)});
            return true;
        };
        if (!open(top)) {
            return false;
        }
        while (!stack.empty()) {
            Frame& frame = stack.back();
            if (frame.next < frame.children.size()) {
                const std::uint64_t child = frame.children[frame.next++];
                if (state_[child] == State::open) {
                    return false;
                }
                if (state_[child] == State::unvisited && !open(child)) {
                    return false;
                }
                continue;
            }
            std::uint64_t nodes = 1;
            int height = 0;
            for (const std::uint64_t child : frame.children) {
                nodes = std::min(maximumNodes + 1, nodes + nodes_[child]);
                height = std::max(height, height_[child]);
            }
            if (nodes > maximumNodes) {
                return false;
            }
            nodes_[frame.object] = nodes;
            height_[frame.object] = height + 1;
            state_[frame.object] = State::done;
            stack.pop_back();
        }
        return true;
    }

    std::string_view bytes_;
    std::size_t offsetSize_ = 0;
    std::size_t referenceSize_ = 0;
    std::size_t objectCount_ = 0;
    std::size_t topObject_ = 0;
    std::size_t offsetTable_ = 0;
    std::vector<int> height_;
    std::vector<std::uint64_t> nodes_;
    std::vector<State> state_;
};

/// libplist recurses without a limit and copies shared objects of binary lists: deep or
/// self-multiplying input would exhaust the stack or the memory, so it is refused beforehand.
bool safeToParse(std::string_view bytes) {
    if (bytes.starts_with("bplist00")) {
        return BinaryPlistShape(bytes).withinLimits();
    }
    return xmlWithinDepth(bytes);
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
    if (bytes.empty() || bytes.size() > std::numeric_limits<uint32_t>::max() || !safeToParse(bytes)) {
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
