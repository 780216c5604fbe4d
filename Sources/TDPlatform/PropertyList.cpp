/*
 * Reads property lists into `PlistValue` trees and writes such trees as XML or binary, with
 * libplist doing most of the format work. The leading bytes choose the path: a binary list has its
 * object graph checked on the raw bytes before libplist may build it, while text is first brought
 * to UTF-8, then tried as XML and finally as the old text form. What libplist builds is copied
 * node by node into the program's own values; writing runs the same mapping backwards. Every
 * libplist tree is owned through its root by a handle, so early returns release it as well.
 */
#include "TDPlatform/PropertyList.hpp"

#include "TDPlatform/OpenStepPropertyList.hpp"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>
#include <plist/plist.h>
#include <unicode/ustring.h>

namespace td {
namespace {

// Frees a whole tree from its root. Nodes taken out of a tree belong to it and must not get a
// handle of their own.
struct PlistFree {
    void operator()(void* node) const noexcept { plist_free(static_cast<plist_t>(node)); }
};
using PlistHandle = std::unique_ptr<void, PlistFree>;

struct CharsFree {
    void operator()(char* chars) const noexcept { std::free(chars); }
};

std::optional<PlistValue> fromNode(plist_t node, int depth);

// One item that cannot be converted fails the whole array; no shortened array is returned.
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
    // The iterator and each key are allocated for the caller and need freeing on every way out,
    // including the early return below. The values still belong to the dictionary node.
    const std::unique_ptr<void, decltype(&std::free)> iteratorOwner(iterator, &std::free);
    while (true) {
        char* key = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(node, iterator, &key, &value);
        const std::unique_ptr<char, CharsFree> keyOwner(key);
        // The end of the dictionary shows as a null value, not as a result code.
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

// Copies a node and everything below it. The root has depth 0, so `maximumDepth` + 1 levels are
// accepted, the same bound `BinaryPlistShape` applies to heights. A null node, which is also what
// a failed libplist read leaves, gives none.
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
        // The 64 bits are taken over as signed, so a number with its top bit set comes out
        // negative. A UID becomes a plain integer here and is no longer told apart from one.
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
        // The pointer leads into the node, so the text is copied before the tree is freed; using
        // the length keeps zero bytes inside it.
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
        // Joins the two parts into fractional seconds: 10 and 500000 become 10.5.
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
    // Expects `at` to be the index of a "<". The byte after the name must end it, so "<array>" and
    // "<array/>" match "array" but "<arrays>" does not.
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
            // Stopping at 0 keeps stray closing tags from building up a negative depth that would
            // hide real nesting after them.
            depth = std::max(0, depth - 1);
        } else if (opens(at, "array") || opens(at, "dict")) {
            next = text.find('>', at);
            // A tag ending in "/>" opens and closes at once, so it adds no level.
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
    // Keeps only a view: the bytes must outlive this object.
    explicit BinaryPlistShape(std::string_view bytes) : bytes_(bytes) {}

    /// Whether the list is well formed as far as its references go, has no cycle, nests no deeper
    /// than `maximumDepth`, expands to at most `maximumNodes` nodes when shared objects are copied
    /// and has only keys that libplist can hand out.
    bool withinLimits() {
        if (!readTrailer()) {
            return false;
        }
        // The trailer must be read first: it bounds the object count by the length of the input,
        // so these tables cannot be made huge by a small file with a false count.
        height_.assign(objectCount_, 0);
        nodes_.assign(objectCount_, 0);
        state_.assign(objectCount_, State::unvisited);
        keyState_.assign(objectCount_, KeyState::unchecked);
        // The height is tested besides the walk's own stack limit, because a shared object is
        // walked only once, perhaps near the top, and may also hang much deeper. A scalar has
        // height 1, so [[5]] has height 3 while its number lies at depth 2; that explains the + 1.
        return visit(topObject_) && height_[topObject_] <= propertyList::maximumDepth + 1;
    }

private:
    // An `open` object is on the walk's stack, so meeting it again means a cycle. For a `done`
    // object the height and node count are final and get reused.
    enum class State : std::uint8_t { unvisited, open, done };
    enum class KeyState : std::uint8_t { unchecked, safe, unsafe };
    struct Frame {
        std::uint64_t object;
        std::vector<std::uint64_t> children;
        std::size_t next = 0;
    };

    static constexpr std::size_t trailerSize = 32;
    static constexpr std::uint64_t maximumNodes = propertyList::maximumValues;

    // Reads a big-endian number of 1 to 8 bytes: 01 2C gives 300. The offset is compared with the
    // length before the subtraction, which would otherwise wrap around.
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
        // The 8-byte header and the trailer must both fit, so anything under 40 bytes is refused.
        if (bytes_.size() < 8 + trailerSize) {
            return false;
        }
        const std::size_t trailer = bytes_.size() - trailerSize;
        offsetSize_ = static_cast<unsigned char>(bytes_[trailer + 6]);
        referenceSize_ = static_cast<unsigned char>(bytes_[trailer + 7]);
        const auto count = word(trailer + 8, 8);
        const auto top = word(trailer + 16, 8);
        const auto table = word(trailer + 24, 8);
        // The order of the tests matters: sizes are known to be non-zero before the division, and
        // the table to start no later than the trailer before the subtraction. Dividing avoids an
        // overflow that count times size could have. With the trailer at 100, the table at 90 and
        // 2-byte offsets, at most 5 objects fit.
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
    std::optional<std::vector<std::uint64_t>> children(std::uint64_t object) {
        const auto offset = objectOffset(object);
        if (!offset) {
            return std::nullopt;
        }
        std::size_t at = *offset;
        const auto marker = static_cast<unsigned char>(bytes_[at++]);
        // The high four bits of a marker give the kind and the low four a count: 0xA3 is an array
        // of 3 items, 0xD2 a dictionary of 2 entries and therefore 4 references.
        const unsigned kind = marker >> 4U;
        if (kind != 0xA && kind != 0xC && kind != 0xD) {
            return std::vector<std::uint64_t>{};
        }
        std::uint64_t count = marker & 0x0FU;
        // A count of 15 means that the real one follows as an integer object. AF 10 14 is an array
        // of 20: 0x10 announces 1 byte (2 to the power 0), 0x14 is the count, and `at` moves on by
        // 2.
        if (count == 0x0F) {
            const auto sizeMarker = word(at, 1);
            if (!sizeMarker || (*sizeMarker >> 4U) != 0x1) {
                return std::nullopt;
            }
            const std::size_t countSize = std::size_t{1} << (*sizeMarker & 0x0FU);
            // The shift can yield sizes up to 32768; `word` refuses those above 8.
            const auto longCount = word(at + 1, countSize);
            if (!longCount) {
                return std::nullopt;
            }
            count = *longCount;
            at += 1 + countSize;
        }
        const std::uint64_t references = kind == 0xD ? count * 2 : count;
        // `count` is tested by itself first because doubling a huge one may wrap to a small
        // number. The division then makes sure the references end before the offset table, and
        // that bounds the reservation below.
        if (count > offsetTable_ ||
            references > (offsetTable_ - std::min(at, offsetTable_)) / referenceSize_) {
            return std::nullopt;
        }
        std::vector<std::uint64_t> out;
        out.reserve(static_cast<std::size_t>(references));
        for (std::uint64_t i = 0; i < references; ++i) {
            const auto reference = word(at + static_cast<std::size_t>(i) * referenceSize_, referenceSize_);
            // A dictionary's first `count` references are its keys.
            if (!reference || *reference >= objectCount_ ||
                (kind == 0xD && i < count && !safeKey(*reference))) {
                return std::nullopt;
            }
            out.push_back(*reference);
        }
        return out;
    }

    /// The offset of an object's marker; none when the offset table does not hold it well.
    std::optional<std::size_t> objectOffset(std::uint64_t object) const {
        const auto offset = word(offsetTable_ + static_cast<std::size_t>(object) * offsetSize_, offsetSize_);
        if (!offset || *offset >= offsetTable_) {
            return std::nullopt;
        }
        return static_cast<std::size_t>(*offset);
    }

    /// Whether a key object is one that libplist can hand out as a key: a UTF-16 text holding
    /// U+0000 turns into a C string shorter than its length, on which libplist aborts.
    bool safeKey(std::uint64_t object) {
        if (keyState_[object] != KeyState::unchecked) {
            return keyState_[object] == KeyState::safe;
        }
        const bool safe = !utf16TextHoldsZero(object);
        keyState_[object] = safe ? KeyState::safe : KeyState::unsafe;
        return safe;
    }

    // False means only that no zero was found, not that the object is well formed; other kinds of
    // object and unreadable counts give false too.
    bool utf16TextHoldsZero(std::uint64_t object) const {
        const auto offset = objectOffset(object);
        if (!offset) {
            return false;
        }
        std::size_t at = *offset;
        const auto marker = static_cast<unsigned char>(bytes_[at++]);
        if ((marker >> 4U) != 0x6) {
            return false;
        }
        // Counts 16-bit units, not bytes, which is why the available space is halved further down.
        std::uint64_t units = marker & 0x0FU;
        if (units == 0x0F) {
            const auto sizeMarker = word(at, 1);
            if (!sizeMarker || (*sizeMarker >> 4U) != 0x1) {
                return false;
            }
            const std::size_t countSize = std::size_t{1} << (*sizeMarker & 0x0FU);
            const auto longCount = word(at + 1, countSize);
            if (!longCount) {
                return false;
            }
            units = *longCount;
            at += 1 + countSize;
        }
        // A text running past the objects is malformed, and libplist refuses it by itself.
        const std::size_t available = (offsetTable_ - std::min(at, offsetTable_)) / 2;
        for (std::uint64_t i = 0; i < std::min<std::uint64_t>(units, available); ++i) {
            // Both bytes of a unit must be zero: 00 41 is the letter A and passes, 00 00 is
            // U+0000.
            if (bytes_[at + 2 * i] == '\0' && bytes_[at + 2 * i + 1] == '\0') {
                return true;
            }
        }
        return false;
    }

    /// Depth-first walk with an explicit stack, so that no input can exhaust the thread's stack.
    bool visit(std::uint64_t top) {
        std::vector<Frame> stack;
        const auto open = [&](std::uint64_t object) {
            auto list = children(object);
            // The test comes before the push, so the stack holds at most `maximumDepth` + 1
            // frames.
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
                // `next` is advanced before `open` is called, since pushing a frame may move the
                // stack's storage and leave `frame` dangling. For the same reason the loop starts
                // over and fetches the top frame again.
                const std::uint64_t child = frame.children[frame.next++];
                if (state_[child] == State::open) {
                    return false;
                }
                if (state_[child] == State::unvisited && !open(child)) {
                    return false;
                }
                continue;
            }
            // Reached once all children are done, so their figures are final. A shared child
            // counts once per reference: an array naming the same 10-node object twice has 1 + 10
            // + 10 = 21 nodes.
            std::uint64_t nodes = 1;
            int height = 0;
            for (const std::uint64_t child : frame.children) {
                // Capping the sum just above the limit keeps it from overflowing while still
                // showing that the limit was passed.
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
    // Filled in by `readTrailer`; the other methods rely on it having succeeded.
    std::size_t offsetSize_ = 0;
    std::size_t referenceSize_ = 0;
    std::size_t objectCount_ = 0;
    std::size_t topObject_ = 0;
    std::size_t offsetTable_ = 0;
    // This table and the three after it are indexed by object number.
    std::vector<int> height_;
    std::vector<std::uint64_t> nodes_;
    std::vector<State> state_;
    std::vector<KeyState> keyState_;
};

/// libplist recurses without a limit and copies shared objects of binary lists: deep or
/// self-multiplying input would exhaust the stack or the memory, so it is refused beforehand.
std::optional<PlistValue> parseWithLibplist(std::string_view bytes) {
    plist_t root = nullptr;
    // The length is narrowed to 32 bits, which relies on the size limit that `parse` applies
    // first. Input that libplist cannot read leaves `root` null, and so the result is none.
    plist_from_memory(bytes.data(), static_cast<uint32_t>(bytes.size()), &root);
    const PlistHandle owner(root);
    return fromNode(root, 0);
}

/// UTF-16 text (without its byte-order mark) as UTF-8; none when it is not well formed.
std::optional<std::string> utf8FromUTF16(std::string_view bytes, bool bigEndian) {
    if (bytes.size() % 2 != 0 ||
        bytes.size() / 2 > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) {
        return std::nullopt;
    }
    std::u16string units(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i) {
        const auto first = static_cast<unsigned char>(bytes[2 * i]);
        const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
        // The bytes 00 41 in big-endian order and 41 00 in little-endian order both give 0x0041.
        units[i] = static_cast<char16_t>(bigEndian ? (first << 8U) | second : (second << 8U) | first);
    }
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    // This first call only measures. With no room for output ICU reports a buffer overflow along
    // with the needed length, so that status is expected; others, such as the one for an unpaired
    // surrogate, are failures.
    u_strToUTF8(nullptr, 0, &length, units.data(), static_cast<int32_t>(units.size()), &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) {
        return std::nullopt;
    }
    std::string out(static_cast<std::size_t>(length), '\0');
    // ICU functions do nothing when handed a failed status, so the overflow from measuring must be
    // cleared before the real conversion.
    status = U_ZERO_ERROR;
    u_strToUTF8(out.data(), length, nullptr, units.data(), static_cast<int32_t>(units.size()), &status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    return out;
}

/// A list in text form: XML when it starts with "<" (after white space) and libplist reads it,
/// otherwise the old text form.
std::optional<PlistValue> parseText(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    // A leading "<" does not prove XML: the old form writes data as in <0fbd77>. Text that
    // libplist rejects, or that nests too deeply for it, therefore goes on to the other parser.
    if (first != std::string_view::npos && text[first] == '<' && xmlWithinDepth(text)) {
        if (auto value = parseWithLibplist(text)) {
            return value;
        }
    }
    return openStepPropertyList::parse(text);
}

plist_t toNode(const PlistValue& value);

// The counterpart of `fromNode`: one overload per kind of value, with containers calling back into
// `toNode` for their items.
struct NodeMaker {
    plist_t operator()(const std::string& text) const { return plist_new_string(text.c_str()); }
    plist_t operator()(std::int64_t number) const { return plist_new_uint(static_cast<uint64_t>(number)); }
    plist_t operator()(double number) const { return plist_new_real(number); }
    plist_t operator()(bool flag) const { return plist_new_bool(flag ? 1 : 0); }
    plist_t operator()(const PlistData& data) const {
        return plist_new_data(data.bytes.data(), data.bytes.size());
    }
    plist_t operator()(const PlistDate& date) const {
        // The cast cuts toward zero and the rest keeps its sign: 1.25 becomes 1 and 250000, and
        // -1.5 becomes -1 and -500000, which add up to the same time when read back.
        const auto seconds = static_cast<int32_t>(date.secondsSince2001);
        return plist_new_date(seconds, static_cast<int32_t>((date.secondsSince2001 - seconds) * 1e6));
    }
    plist_t operator()(const PlistArray& array) const {
        plist_t node = plist_new_array();
        for (const auto& item : array) {
            // The container takes over the new node, so freeing the root later releases it and it
            // needs no handle.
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
    // A linear search in stored order: the first of several equal keys wins. The result points
    // into this value and lasts only as long as its dictionary stays unchanged.
    for (const auto& [entryKey, value] : *entries) {
        if (entryKey == key) {
            return &value;
        }
    }
    return nullptr;
}

namespace propertyList {

std::optional<PlistValue> parse(std::string_view bytes) {
    // libplist takes the length as 32 bits; UTF-16 text grows by half at most as UTF-8.
    if (bytes.empty() || bytes.size() > std::numeric_limits<uint32_t>::max() / 2) {
        return std::nullopt;
    }
    if (bytes.starts_with("bplist00")) {
        // The check has to come before libplist sees the bytes, because the damage would be done
        // while it builds the tree.
        if (!BinaryPlistShape(bytes).withinLimits()) {
            return std::nullopt;
        }
        return parseWithLibplist(bytes);
    }
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        // The UTF-8 mark is 3 bytes long and is cut off so that the text starts with its first
        // real character.
        return parseText(bytes.substr(3));
    }
    if (bytes.starts_with("\xFE\xFF") || bytes.starts_with("\xFF\xFE")) {
        // The mark gives the byte order, FE FF being big-endian; without its 2 bytes the rest is
        // converted to UTF-8 and handled like other text.
        const auto text = utf8FromUTF16(bytes.substr(2), bytes[0] == '\xFE');
        return text ? parseText(*text) : std::nullopt;
    }
    return parseText(bytes);
}

// libplist allocates the text and leaves it to the caller to free. When it produces none, the
// result is an empty string, so callers can tell failure by that.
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
    // The length is needed here because binary output contains zero bytes, at which a plain C
    // string would end.
    return binary == nullptr ? std::string() : std::string(binary, length);
}

} // namespace propertyList
} // namespace td
