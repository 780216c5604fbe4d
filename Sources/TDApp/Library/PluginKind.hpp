#pragma once
// What a product is for, told by the component types of its Audio Unit bundles: an instrument,
// an effect, a MIDI processor, or not known (a product without Audio Unit bundles).

#include "TDCore/Catalog/Product.hpp"
#include "TDCore/Records/RawValue.hpp"

namespace td {

enum class PluginKind { instrument, effect, midi, notKnown };

template <>
struct RawValues<PluginKind> {
    static constexpr RawValueTable<PluginKind, 4> cases{{{PluginKind::instrument, "instrument"},
                                                         {PluginKind::effect, "effect"},
                                                         {PluginKind::midi, "midi"},
                                                         {PluginKind::notKnown, "notKnown"}}};
};

/// The kind of `product`: "aumu" makes an instrument, else "aufx" or "aumf" an effect, else
/// "aumi" a MIDI processor.
PluginKind pluginKindOf(const Product& product);

} // namespace td
