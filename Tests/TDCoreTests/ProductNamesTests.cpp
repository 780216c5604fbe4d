#include "TDCore/Catalog/ProductNamer.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace td {
namespace {

BundleRecord record(PluginFormat format, std::string stem, std::vector<std::string> auNames = {}) {
    BundleRecord out;
    out.url = FileURL("/Library/Audio/Plug-Ins/x/" + stem);
    out.format = format;
    out.fileStem = std::move(stem);
    out.auNames = std::move(auNames);
    return out;
}

TEST(ProductNamer, CleanNameRemovesStackedVariantAndBuildSuffixes) {
    const struct {
        const char* name;
        const char* clean;
    } cases[] = {
        {"Foo (Mono)", "Foo"},
        {"Foo(mono)", "Foo"},
        {"Foo   (SC Stereo)", "Foo"},
        {"Foo (MS)", "Foo"},
        {"Foo (sc mono)", "Foo"},
        {"Foo (M)", "Foo"},
        {"Foo (s)", "Foo"},
        {"Foo (Mono Stereo)", "Foo (Mono Stereo)"},
        {"Foo (sc  mono)", "Foo (sc  mono)"},
        {"Foo (Mono) Bar", "Foo (Mono) Bar"},
        {"Foo x64", "Foo"},
        {"Foo_x64", "Foo"},
        {"FooAU64", "Foo"},
        {"Foo X64", "Foo"},
        {"Foox64", "Foox64"},
        {"Foo (Mono) (Stereo)", "Foo"},
        {"FooAU64 (M)", "Foo"},
        {"Foo x64 (S)", "Foo"},
        {"Foo (Stereo) x64", "Foo"},
        {"  Foo  ", "Foo"},
        {"", ""},
        {"(Mono)", ""},
        {"Foo (Mono)\n", "Foo\n"},
        {"Foo x64\r\n", "Foo\r\n"},
        {"Foo (Stéréo)", "Foo (Stéréo)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProductNamer::cleanName(c.name), c.clean) << c.name;
    }
}

TEST(ProductNamer, NameKeyIgnoresCaseWhiteSpaceUnderscoresAndHyphens) {
    const struct {
        const char* name;
        const char* key;
    } cases[] = {
        {"Pro-Q 3", "proq3"},
        {"pro_q3", "proq3"},
        {"PROQ 3", "proq3"},
        {"Foo.Bar", "foo.bar"},
        {"Foo & Bar", "foo&bar"},
        {"Foo (Stereo)", "foo(stereo)"},
        {"Foo\tBar\nBaz\r\n", "foobarbaz"},
        {"Foo\xC2\xA0"
         "Bar",
         "foobar"},
        {"Café Noir", "cafénoir"},
        {"Cafe\xCC\x81 Noir", "cafénoir"},
        {"ÉCHO+", "écho+"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProductNamer::nameKey(c.name), c.key) << c.name;
    }
}

TEST(ProductNamer, ProductKeyJoinsFormatsAndVariants) {
    EXPECT_EQ(ProductNamer::productKey(record(PluginFormat::vst3, "Foo (Stereo)")), "foo");
    EXPECT_EQ(ProductNamer::productKey(record(PluginFormat::au, "Foo")), "foo");
    EXPECT_EQ(ProductNamer::productKey(record(PluginFormat::vst, "Pro-Q 3 x64")), "proq3");
}

TEST(ProductNamer, DisplayNameTakesOnlyTheFirstAudioUnitName) {
    const struct {
        BundleRecord record;
        const char* name;
    } cases[] = {
        {record(PluginFormat::au, "Acme Synth", {"Acme: Synth"}), "Synth"},
        {record(PluginFormat::au, "Acme Synth", {"Acme: Synth (Stereo)"}), "Synth (Stereo)"},
        {record(PluginFormat::au, "Synth (Mono)", {"Synth", "Acme: Synth"}), "Synth"},
        {record(PluginFormat::au, "Synth AU64", {"Acme:   "}), "Synth"},
        {record(PluginFormat::au, "Synth x64", {}), "Synth"},
        {record(PluginFormat::vst3, "Synth (M)", {"Acme: Other"}), "Synth"},
    };
    for (const auto& c : cases) {
        const std::string first = c.record.auNames.empty() ? "" : c.record.auNames.front();
        EXPECT_EQ(ProductNamer::displayName(c.record), c.name) << c.record.fileStem << " / " << first;
    }
}

} // namespace
} // namespace td
