#pragma once
// What finding a scan's issues reads of its plug-ins, gathered one record at a time by whatever
// walks them first (the inventory, while it names each bundle), so that the finder itself reads
// no record again except where two keys meet. Only hashes and small numbers are kept.

#include "TDCore/Records/BundleRecord.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace td::IssueFinder {

class PluginKeys {
public:
    /// A plug-in whose name key counts for being installed twice, by its position among the
    /// plug-ins and a hash of its format and name key.
    struct NamedFile {
        std::uint32_t record;
        std::uint32_t hash;

        /// A hash of the file's format and name key and of the vendor whose hash is given.
        std::uint32_t hashWith(std::size_t vendorHash) const noexcept;
    };

    /// One plug-in ID of a plug-in: its Audio Unit component IDs (Audio Unit bundles only), then
    /// its VST3 class IDs, numbered from 0.
    struct ID {
        std::uint32_t record;
        std::uint32_t part;
    };

    /// The plug-ins must outlive the keys and be given to `add` in their order, each once.
    explicit PluginKeys(const std::vector<BundleRecord>& plugins);
    /// The keys of all of `plugins`, read in one walk.
    static PluginKeys of(const std::vector<BundleRecord>& plugins);

    void add(const BundleRecord& record);

    const std::vector<BundleRecord>& records() const noexcept { return records_; }
    const std::vector<NamedFile>& namedFiles() const noexcept { return namedFiles_; }
    /// The IDs with a hash of each (`idHashes()[i]` is the hash of `ids()[i]`).
    const std::vector<ID>& ids() const noexcept { return ids_; }
    const std::vector<std::uint32_t>& idHashes() const noexcept { return idHashes_; }
    /// Whether the IDs `a` and `b` of `ids()` are one plug-in ID.
    bool sameID(std::size_t a, std::size_t b) const;
    /// The positions of the Intel-only plug-ins and of the records that are no plug-ins.
    const std::vector<std::uint32_t>& intelOnly() const noexcept { return intelOnly_; }
    const std::vector<std::uint32_t>& notPlugins() const noexcept { return notPlugins_; }

private:
    const std::vector<BundleRecord>& records_;
    std::vector<NamedFile> namedFiles_;
    std::vector<ID> ids_;
    std::vector<std::uint32_t> idHashes_;
    std::vector<std::uint32_t> intelOnly_;
    std::vector<std::uint32_t> notPlugins_;
    /// The name key of the record at hand; its storage serves record after record.
    std::string name_;
};

} // namespace td::IssueFinder
