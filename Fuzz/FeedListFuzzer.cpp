// The version list's reader on any text. Unless the document leaves a text to nlohmann-json, it
// must read exactly the texts that nlohmann-json reads, to the same values and integers; the list
// decoded from either (strict members, lenient team lists, installer hosts and applications
// catalog) must be the same list, or both must fail with a JSON error; and a list that decodes
// must come back unchanged from its own text.

#include "TDUpdates/VersionList/FeedDecoding.hpp"
#include "TDUpdates/VersionList/FeedEncoder.hpp"
#include "TDUpdates/VersionList/FeedJSON.hpp"
#include "TDUpdates/VersionList/JSONReading.hpp"
#include "TDUpdates/VersionList/ListDocument.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace {

template <class Decode>
std::optional<td::Feed> decoded(Decode decode) {
    try {
        return decode();
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const td::ListDocument document(text);
    if (document.status() == td::ListDocument::Status::beyondParser) {
        return 0; // read by nlohmann-json alone
    }
    const auto reference = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    const bool parsed = document.status() == td::ListDocument::Status::parsed;
    if (parsed == reference.is_discarded()) {
        std::abort();
    }
    if (parsed && (document.root().toNlohmann().dump() != reference.dump() ||
                   document.root().integer() != td::strictjson::NlohmannValue(reference).integer())) {
        std::abort();
    }
    if (!parsed) {
        return 0;
    }
    const auto fromDocument = decoded([&] { return td::FeedDecoding::feed(document.root()); });
    const auto fromReference = decoded([&] { return reference.get<td::Feed>(); });
    if (fromDocument != fromReference) {
        std::abort();
    }
    if (fromDocument) {
        const auto again = nlohmann::json::parse(td::FeedEncoder::encoded(nlohmann::json(*fromDocument)));
        if (again.get<td::Feed>() != *fromDocument) {
            std::abort();
        }
    }
    return 0;
}
