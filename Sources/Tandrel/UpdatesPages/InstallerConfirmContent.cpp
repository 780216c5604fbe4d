/*
 * Turns an installer confirmation into the texts the sheet shows. The space check comes last and
 * alone decides whether downloading is enabled.
 */
#include "Tandrel/UpdatesPages/InstallerConfirmContent.hpp"

#include "TDApp/Updates/UpdateText.hpp"
#include "Tandrel/Texts/Texts.hpp"

namespace td {

InstallerConfirmContent describeInstallerConfirm(const InstallerConfirmation& confirmation) {
    InstallerConfirmContent content;
    content.title = texts::text("Download ^[%lld installer](inflect: true)?", {confirmation.files.size()});
    for (const auto& file : confirmation.files) {
        content.rows.push_back(
            {file.name, file.fileName, file.size ? UpdateText::size(*file.size) : "\u2014"});
    }
    content.total =
        texts::text("Total: %@ · Saved to Downloads › %@",
                    {UpdateText::size(confirmation.totalSize()), confirmation.folder.lastPathComponent()});
    content.note = texts::text("Installers aren’t opened automatically. Each one is checked for the vendor’s "
                               "signature after it downloads.");
    // This branch relies on hasEnoughSpace being true while the free space is unknown, since
    // freeSpace is dereferenced here without a test of its own.
    if (!confirmation.hasEnoughSpace()) {
        content.spaceLine = UpdateText::downloadFailure(
            DownloadFailure::notEnoughSpace(confirmation.neededSpace(), *confirmation.freeSpace), "");
        content.downloadEnabled = false;
    }
    return content;
}

} // namespace td
