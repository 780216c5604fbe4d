/*
 * Pins down the exact CSV, plain text and XML that InventoryExport writes, mostly by comparing
 * whole documents. One catalog built from four bundle records serves most tests, while file sizes
 * come in through a separate table keyed by path, so filled and empty size fields both occur. The
 * last test needs no catalog: it feeds the same strings to the escaping of a CSV field and of an
 * XML attribute value. Because the expectations are literal, any change to column order, line ends
 * or indentation shows up here.
 */
#include "Support/RecordFixtures.hpp"
#include "TDCore/Reports/InventoryExport.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace td {
namespace {

using testing::Bundle;

// The locale is named explicitly because the expected documents depend on the order of brands and
// products.
const text::LocalizedStandardOrder order("en_US");

Catalog catalogOf(std::vector<BundleRecord> records) {
    return Catalog::build(std::move(records), order);
}

/// One brand "Acme" with the product "Synth, \"Pro\"" in three files and "Delay" without a version.
Catalog acmeCatalog() {
    // The records stand in another order than the exported rows: Delay comes last here and first
    // in the output, and VST3 1.2.0 stands before 1.1. Only the component carries a display name,
    // yet both VST3 files must appear under the same product. An explicit empty set of
    // architectures differs from leaving them out, which the exports show as arm64.
    return catalogOf({
        Bundle("/Library/Audio/Plug-Ins/Components/Synth.component")
            .id("com.acme.synth.au")
            .names({"Acme: Synth, \"Pro\""})
            .version("1.2")
            .archs({Arch::x86_64, Arch::arm64}),
        Bundle("/Library/Audio/Plug-Ins/VST3/Synth.vst3").id("com.acme.synth").version("1.2.0").archs({}),
        Bundle("/Library/Audio/Plug-Ins/VST3 (Unused)/Synth.vst3")
            .id("com.acme.synth")
            .version("1.1")
            .state(BundleState::unused),
        Bundle("/Library/Audio/Plug-Ins/VST/Delay.vst.disabled").id("com.acme.delay"),
    });
}

// Two of the four files have no entry, so their size must stay blank rather than become 0. The
// second number is above 4294967295, so a size cut to 32 bits would fail the comparison.
const SizeTable sizes{{"/Library/Audio/Plug-Ins/Components/Synth.component", 4096},
                      {"/Library/Audio/Plug-Ins/VST3/Synth.vst3", 123456789012}};

TEST(InventoryExport, EmptyInventory) {
    const Catalog empty;
    // The header does not depend on there being rows, and the Path column leaves it when the last
    // argument is false.
    EXPECT_EQ(InventoryExport::csv(empty, {}, true),
              "Brand,Product,Format,Version,Path,Architectures,Size,State\r\n");
    EXPECT_EQ(InventoryExport::csv(empty, {}, false),
              "Brand,Product,Format,Version,Architectures,Size,State\r\n");
    EXPECT_EQ(InventoryExport::plainText(empty), "\n");
    EXPECT_EQ(InventoryExport::xml(empty, {}, true),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plugins>\n</plugins>\n");
}

TEST(InventoryExport, CSVWithAndWithoutPaths) {
    const Catalog catalog = acmeCatalog();
    // A field with a comma or quote is wrapped in quotes and its inner quotes are doubled, so
    // Synth, "Pro" becomes "Synth, ""Pro""". The architectures were given as x86_64, arm64 and
    // come out sorted in one field, parted by a space.
    EXPECT_EQ(InventoryExport::csv(catalog, sizes, true),
              "Brand,Product,Format,Version,Path,Architectures,Size,State\r\n"
              "Acme,Delay,VST,,/Library/Audio/Plug-Ins/VST/Delay.vst.disabled,arm64,,legacyDisabled\r\n"
              "Acme,\"Synth, \"\"Pro\"\"\",AU,1.2,/Library/Audio/Plug-Ins/Components/Synth.component,arm64 "
              "x86_64,4096,"
              "active\r\n"
              "Acme,\"Synth, \"\"Pro\"\"\",VST3,1.1,/Library/Audio/Plug-Ins/VST3 "
              "(Unused)/Synth.vst3,arm64,,unused\r\n"
              "Acme,\"Synth, "
              "\"\"Pro\"\"\",VST3,1.2.0,/Library/Audio/Plug-Ins/VST3/Synth.vst3,,123456789012,active\r\n");
    // An empty size table blanks the Size field but keeps its column, whereas leaving out paths
    // removes the column from the header and from each row.
    EXPECT_EQ(InventoryExport::csv(catalog, {}, false),
              "Brand,Product,Format,Version,Architectures,Size,State\r\n"
              "Acme,Delay,VST,,arm64,,legacyDisabled\r\n"
              "Acme,\"Synth, \"\"Pro\"\"\",AU,1.2,arm64 x86_64,,active\r\n"
              "Acme,\"Synth, \"\"Pro\"\"\",VST3,1.1,arm64,,unused\r\n"
              "Acme,\"Synth, \"\"Pro\"\"\",VST3,1.2.0,,,active\r\n");
}

TEST(InventoryExport, PlainText) {
    // Files of one product share a line. A missing version leaves just the format, and both
    // legacyDisabled and unused read as (off).
    EXPECT_EQ(InventoryExport::plainText(acmeCatalog()),
              "Acme\n"
              "  Delay \u2014 VST (off)\n"
              "  Synth, \"Pro\" \u2014 AU 1.2, VST3 1.1 (off), VST3 1.2.0\n");
}

TEST(InventoryExport, XML) {
    // An unknown version or size leaves its attribute out altogether, while an empty set of
    // architectures is still written as an empty attribute.
    EXPECT_EQ(
        InventoryExport::xml(acmeCatalog(), sizes, true),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<plugins>\n"
        "  <brand name=\"Acme\">\n"
        "    <product name=\"Delay\">\n"
        "      <file format=\"VST\" path=\"/Library/Audio/Plug-Ins/VST/Delay.vst.disabled\" "
        "architectures=\"arm64\" state=\"legacyDisabled\"/>\n"
        "    </product>\n"
        "    <product name=\"Synth, &quot;Pro&quot;\">\n"
        "      <file format=\"AU\" version=\"1.2\" "
        "path=\"/Library/Audio/Plug-Ins/Components/Synth.component\" "
        "architectures=\"arm64 x86_64\" size=\"4096\" state=\"active\"/>\n"
        "      <file format=\"VST3\" version=\"1.1\" path=\"/Library/Audio/Plug-Ins/VST3 "
        "(Unused)/Synth.vst3\" "
        "architectures=\"arm64\" state=\"unused\"/>\n"
        "      <file format=\"VST3\" version=\"1.2.0\" path=\"/Library/Audio/Plug-Ins/VST3/Synth.vst3\" "
        "architectures=\"\" size=\"123456789012\" state=\"active\"/>\n"
        "    </product>\n"
        "  </brand>\n"
        "</plugins>\n");
    EXPECT_EQ(InventoryExport::xml(acmeCatalog(), {}, false).find("path="), std::string::npos);
}

TEST(InventoryExport, FieldsAndAttributesEscapeEverythingSpecial) {
    // CSV quotes a field only for a comma, a quote or a line break, so the tab passes unchanged.
    // XML turns tabs and line breaks into character references, since a parser would otherwise
    // read them as spaces in an attribute. It drops characters that XML 1.0 cannot hold and puts
    // U+FFFD for a malformed byte. Some literals are split because a hex escape takes in all hex
    // digits after it: without the split, the c of char would join \x01.
    const struct {
        std::string input;
        std::string csv;
        std::string xml;
    } cases[] = {
        {"plain", "plain", "plain"},
        {"a,b", "\"a,b\"", "a,b"},
        {"say \"hi\"", "\"say \"\"hi\"\"\"", "say &quot;hi&quot;"},
        {"line\nfeed", "\"line\nfeed\"", "line&#10;feed"},
        {"carriage\rreturn", "\"carriage\rreturn\"", "carriage&#13;return"},
        {"both\r\nends", "\"both\r\nends\"", "both&#13;&#10;ends"},
        {"tab\there", "tab\there", "tab&#9;here"},
        {"<a & 'b'>", "<a & 'b'>", "&lt;a &amp; &apos;b&apos;&gt;"},
        {"ctl\x01"
         "char",
         "ctl\x01"
         "char",
         "ctlchar"},
        {"non\xEF\xBF\xBE"
         "char\xEF\xBF\xBF",
         "non\xEF\xBF\xBE"
         "char\xEF\xBF\xBF",
         "nonchar"},
        {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
        {"bad\xFF"
         "byte",
         "bad\xFF"
         "byte",
         "bad\xEF\xBF\xBD"
         "byte"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(InventoryExport::field(c.input), c.csv) << c.input;
        EXPECT_EQ(InventoryExport::attribute(c.input), c.xml) << c.input;
    }
}

} // namespace
} // namespace td
