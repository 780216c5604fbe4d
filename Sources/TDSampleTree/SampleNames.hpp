#pragma once
// Invented but realistic-looking names for the sample plug-in tree: vendors with their
// reverse-DNS identifiers and Audio Unit manufacturer codes, and products. Every product's name
// key is unique in one tree, so no two sample products are taken for one.

#include "TDSampleTree/SampleRandom.hpp"

#include <string>
#include <unordered_set>

namespace td {

struct SampleVendor {
    /// The name shown to people ("Korvane Audio").
    std::string name;
    /// The maker segment of its bundle identifiers ("korvaneaudio").
    std::string slug;
    /// Its four-character Audio Unit manufacturer code ("Korv").
    std::string manufacturerCode;
};

/// What kind of plug-in a product is; decides its Audio Unit type and VST3 categories.
enum class SampleKind { effect, instrument, musicEffect };

struct SampleProductName {
    std::string name;
    SampleKind kind = SampleKind::effect;
};

class SampleNames {
public:
    explicit SampleNames(SampleRandom& random) : random_(random) {}

    SampleVendor vendor();
    SampleProductName product();
    /// A product name of its own that no product will ever carry (for orphan data).
    std::string retiredName() { return product().name; }
    /// Four letters and digits, unique among the codes given so far (Audio Unit subtypes).
    std::string code(std::string_view from);

private:
    std::string vendorWord();

    SampleRandom& random_;
    std::unordered_set<std::string> vendorSlugs_;
    std::unordered_set<std::string> productKeys_;
    std::unordered_set<std::string> codes_;
};

} // namespace td
