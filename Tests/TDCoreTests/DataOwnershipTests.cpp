/*
 * Checks which plug-in files own a data file or folder lying next to them. Both sides are reduced
 * to a key made from the name, and a plug-in owns the data when the folders are the same and one
 * key begins with the other. Tests ask either a prepared index or the static function, which takes
 * the records directly.
 */
#include "Support/RecordFixtures.hpp"
#include "TDCore/Catalog/DataOwnership.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace td {
namespace {

using testing::Bundle;
using testing::dataItem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::pathsOf;

// "Serum Presets" begins with the key of Serum but not with that of Serum FX, so it has one owner.
// A data folder named just "Serum" is the beginning of both keys and has two. Bass has none,
// because its plug-ins lie in a subfolder and in the unused folder, not beside the data.
TEST(DataOwnership, OwnersShareTheFolderAndOneKeyBeginsWithTheOther) {
    const std::vector<BundleRecord> records{
        Bundle("/L/VST3/Serum.vst3"),
        Bundle("/L/VST3/Serum FX.vst3"),
        Bundle("/L/VST3/EQ.vst3"),
        Bundle("/L/VST3/Pro Q 3.vst3"),
        Bundle("/L/VST3/Foo (Stereo).vst3"),
        Bundle("/L/VST3/FabFilter Pro-Q 3.vst3"),
        Bundle("/L/VST3/Sub/Bass.vst3"),
        Bundle("/L/VST3 (Unused)/Bass.vst3").state(BundleState::unused),
        Bundle("/L/VST3 (Unused)/Lead.vst3").state(BundleState::unused),
    };
    const DataOwnership::Index index(records);
    const struct {
        DataItem item;
        // In path order, not input order: "Serum FX.vst3" comes before "Serum.vst3" because a
        // space sorts before a dot.
        std::vector<std::string> owners;
    } cases[] = {
        {dataItem("/L/VST3/Serum Presets", true), {"/L/VST3/Serum.vst3"}},
        {dataItem("/L/VST3/Serum", true), {"/L/VST3/Serum FX.vst3", "/L/VST3/Serum.vst3"}},
        {dataItem("/L/VST3/EQ.xml", false), {}},
        {dataItem("/L/VST3/EQ Presets", true), {}},
        {dataItem("/L/VST3/Pro-Q_3 Presets", true), {"/L/VST3/Pro Q 3.vst3"}},
        {dataItem("/L/VST3/Foo Presets", true), {"/L/VST3/Foo (Stereo).vst3"}},
        {dataItem("/L/VST3/Foo (Stereo)", true), {"/L/VST3/Foo (Stereo).vst3"}},
        {dataItem("/L/VST3/FabFilter", true), {"/L/VST3/FabFilter Pro-Q 3.vst3"}},
        {dataItem("/L/VST3/Bass Presets", true), {}},
        {dataItem("/L/VST3 (Unused)/Lead.xml", false, PluginFormat::vst3, BundleState::unused),
         {"/L/VST3 (Unused)/Lead.vst3"}},
        {dataItem("/L/VST3/Serum.data.xml", false), {"/L/VST3/Serum.vst3"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pathsOf(index.owners(c.item)), c.owners) << c.item.url.path();
    }
    // The static function must give the same answer as the index.
    EXPECT_THAT(pathsOf(DataOwnership::owners(dataItem("/L/VST3/Serum Presets", true), records)),
                ElementsAre("/L/VST3/Serum.vst3"));
}

TEST(DataOwnership, FoldersAndPathsAreComparedAsText) {
    // The folder spelled decomposed and precomposed is one folder; records whose paths are the
    // same text stay in input order.
    const std::vector<BundleRecord> records{
        Bundle("/L/Cafe\u0301/Serum.vst3"),    Bundle("/L/Caf\u00e9/Lead.vst3"),
        Bundle("/L/Caf\u00e9/Serum FX.vst3"),  Bundle("/L/Cafe\u0301/Lead.vst3"),
        Bundle("/L/Caf\u00e9/Serum Pro.vst3"), Bundle("/L/Cafe/Serum.vst3"),
    };
    const DataOwnership::Index index(records);
    const struct {
        DataItem item;
        // In the first case the decomposed path comes last; sorted by bytes it would be first, as
        // a plain e precedes the bytes of é. "Cafe" without an accent is a different folder, and
        // "Caf" shows that a folder must match in full, not just at its beginning.
        std::vector<std::string> owners;
    } cases[] = {
        {dataItem("/L/Caf\u00e9/Serum", true),
         {"/L/Caf\u00e9/Serum FX.vst3", "/L/Caf\u00e9/Serum Pro.vst3", "/L/Cafe\u0301/Serum.vst3"}},
        {dataItem("/L/Cafe\u0301/Lead Presets", true), {"/L/Caf\u00e9/Lead.vst3", "/L/Cafe\u0301/Lead.vst3"}},
        {dataItem("/L/Cafe/Serum Presets", true), {"/L/Cafe/Serum.vst3"}},
        {dataItem("/L/Caf/Serum Presets", true), {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pathsOf(index.owners(c.item)), c.owners) << c.item.url.path();
    }
}

// Two characters are too few, while Foo in the first test owns its data with three. ÉQ takes three
// bytes in UTF-8, so it would pass if the length were counted in bytes.
TEST(DataOwnership, AShortKeyOwnsNothing) {
    const std::vector<BundleRecord> records{Bundle("/L/VST3/EQ.vst3"), Bundle("/L/VST3/É Q.vst3")};
    EXPECT_THAT(DataOwnership::owners(dataItem("/L/VST3/EQ Collection", true), records), IsEmpty());
    EXPECT_THAT(DataOwnership::owners(dataItem("/L/VST3/ÉQ Collection", true), records), IsEmpty());
}

// The extension is compared without regard to case. A folder never qualifies, even when named
// Preset.xml, and a file called just "xml" has no extension.
TEST(DataOwnership, AcusticaDataIsAFileWithOneOfTheirExtensions) {
    const struct {
        DataItem item;
        bool acustica;
    } cases[] = {
        {dataItem("/L/VST3/Preset.XML", false), true},  {dataItem("/L/VST3/a.eng", false), true},
        {dataItem("/L/VST3/a.n2s", false), true},       {dataItem("/L/VST3/a.Aut", false), true},
        {dataItem("/L/VST3/a.aqu", false), true},       {dataItem("/L/VST3/Preset.xml", true), false},
        {dataItem("/L/VST3/Readme.txt", false), false}, {dataItem("/L/VST3/xml", false), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.item.isAcusticaData(), c.acustica)
            << c.item.url.path() << (c.item.isDirectory ? " folder" : "");
    }
}

} // namespace
} // namespace td
