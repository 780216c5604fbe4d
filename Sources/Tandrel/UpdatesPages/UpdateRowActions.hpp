#pragma once
// What the updates page's rows and groups can ask for: each call becomes one model call, one
// desktop call or a change of the page's view state. The page implements it; the row widgets know
// nothing of the models.

#include "TDApp/Installers/DownloadRequest.hpp"
#include "TDApp/Updates/UpdateRows.hpp"
#include "TDPlatform/FileURL.hpp"
#include "TDUpdates/HTTP/URL.hpp"
#include "Tandrel/UpdatesPages/UpdateRowParts.hpp"

#include <string>
#include <vector>

namespace td {

class UpdateRowActions {
public:
    virtual ~UpdateRowActions() = default;

    virtual void toggleSelection(const std::string& id) = 0;
    virtual void askToDownload(const DownloadRequest& request) = 0;
    virtual void cancelDownload(const std::string& id) = 0;
    virtual void retryDownload(const std::string& id) = 0;
    virtual void reveal(const FileURL& file) = 0;

    virtual void skip(const ProductUpdate& update) = 0;
    virtual void skip(const AppUpdate& app) = 0;
    virtual void stopSkipping(const ProductUpdate& update) = 0;
    virtual void stopSkipping(const AppUpdate& app) = 0;
    virtual void showNotes(const NotesLink& link) = 0;
    virtual void openWebsite(const URL& url) = 0;
    virtual void open(const OpenButton& button) = 0;

    virtual void editVersion(const ProductUpdate& update) = 0;
    virtual void useFoundVersion(const ProductUpdate& update) = 0;
    virtual void showBrand(const std::string& vendor) = 0;
    virtual void trashProduct(const std::string& productID) = 0;
    virtual void trashBrand(const std::string& vendor) = 0;
    virtual void toggleBrand(const std::string& vendor, const std::vector<std::string>& rows) = 0;
    /// Opens the application sub-list of `key`.
    virtual void expand(const std::string& key) = 0;
};

} // namespace td
