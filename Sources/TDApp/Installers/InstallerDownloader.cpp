/*
 * Downloads installers one at a time on a worker thread and publishes the whole state map after
 * each change. enqueue fills the queue and starts the worker when none runs; drain takes requests
 * off in order and hands each to process, which checks it, transfers it to a partial file, gives
 * it its final name, marks it and has it verified. The queue, the states and the current request
 * are shared under mutex_, which is released while process runs, so that cancel, states and
 * enqueue get through meanwhile. enqueueing_ is taken before mutex_ and keeps calls of enqueue
 * apart.
 */
#include "TDApp/Installers/InstallerDownloader.hpp"

#include "TDCore/Moving/UniqueName.hpp"
#include "TDPlatform/FileChanges.hpp"
#include "TDPlatform/Rename.hpp"
#include "TDUpdates/VersionList/ReleaseValidator.hpp"

#include <algorithm>
#include <cerrno>
#include <exception>
#include <limits>
#include <string_view>

namespace td {
namespace {

// More than one try, because a name found free can be taken before the rename reaches it.
constexpr int finalNameTries = 5;
constexpr std::string_view partialSuffix = ".part";
/// Bytes in one name on the file systems a downloads folder lies on.
constexpr std::size_t longestName = 255;

// The length limit counts the suffix: 250 bytes pass, as 250 + 5 is 255, and 251 do not. Refusing
// a leading dot also shuts out "." and "..".
bool isPlainFileName(const std::string& name) {
    // A NUL would end the name early at the system's calls, so it would name another file. The
    // partial file's name must fit too, or the whole transfer would be for nothing.
    return FileURL("/" + name).lastPathComponent() == name && !name.starts_with('.') &&
           name.find('\0') == std::string::npos && name.size() + partialSuffix.size() <= longestName;
}

// Asked three times for a request: for its own address, for the target of each redirect and for
// the address of the final response.
bool onVendorHosts(const URL& url, const DownloadRequest& request) {
    return ReleaseValidator::isInstallerHost(url, request.domains, request.installerDomains);
}

bool exists(const FileURL& url) {
    return fileSystem::entryExists(url.path());
}

} // namespace

// Starts no thread; the first enqueue that queues something does. freeSpace and trash may be empty
// functions, but the three shared pointers are used without a test and must not be null.
InstallerDownloader::InstallerDownloader(FileURL folder, std::shared_ptr<const FileDownloading> downloader,
                                         std::shared_ptr<const InstallerVerifying> verifier,
                                         FreeSpace freeSpace, Trash trash,
                                         std::shared_ptr<const QuarantineMarking> quarantine)
    : folder_(std::move(folder)), downloader_(std::move(downloader)), verifier_(std::move(verifier)),
      freeSpace_(std::move(freeSpace)), trash_(std::move(trash)), quarantine_(std::move(quarantine)),
      updates_(std::make_unique<LatestValueStream<DownloadStates>>()) {}

// Emptying the queue makes drain end after the request in hand. The join must come without mutex_,
// which the worker needs to finish. The stop request reaches only a transfer; a verification under
// way is waited for.
InstallerDownloader::~InstallerDownloader() {
    std::optional<std::stop_source> transfer;
    {
        const std::lock_guard lock(mutex_);
        closing_ = true;
        queue_.clear();
        if (current_) {
            // The copy shares its stop state with current_, so it still works if the worker resets
            // current_ once the lock is released.
            transfer = current_->stop;
        }
    }
    if (transfer) {
        transfer->request_stop();
    }
    if (worker_.joinable()) {
        worker_.join();
    }
}

// The size plus a tenth rounded up, as room to spare: 100 needs 110, and 101 needs 101 + 10 + 1 =
// 112.
std::int64_t InstallerDownloader::needed(std::int64_t bytes) noexcept {
    // n + (n + 9) / 10, with n + 9 kept from overflowing for large sizes and the sum saturated.
    const std::int64_t tenth = bytes >= 0 ? bytes / 10 + (bytes % 10 + 9) / 10 : (bytes + 9) / 10;
    std::int64_t sum = 0;
    if (__builtin_add_overflow(bytes, tenth, &sum)) {
        // A wrapped sum would be negative and pass the free-space test in process.
        return bytes > 0 ? std::numeric_limits<std::int64_t>::max()
                         : std::numeric_limits<std::int64_t>::min();
    }
    return sum;
}

DownloadStates InstallerDownloader::states() const {
    const std::lock_guard lock(mutex_);
    return states_;
}

// The caller holds mutex_, so the maps are published in the order of the changes.
void InstallerDownloader::publishLocked() {
    updates_->publish(states_);
}

// Ids that are busy, or that stand earlier in the same list, are skipped; a ready or failed id
// starts anew. Nothing is queued until all teams are known, so a teamIDs that throws leaves queue
// and states as they were.
void InstallerDownloader::enqueue(const std::vector<DownloadRequest>& requests, const TeamIDs& teamIDs) {
    const std::lock_guard enqueueing(enqueueing_);
    std::vector<const DownloadRequest*> fresh;
    {
        const std::lock_guard lock(mutex_);
        for (const auto& request : requests) {
            const auto state = states_.find(request.id);
            const bool busy = state != states_.end() && state->second.isBusy();
            const bool listedBefore =
                std::any_of(fresh.begin(), fresh.end(),
                            [&](const DownloadRequest* other) { return other->id == request.id; });
            if (!busy && !listedBefore) {
                fresh.push_back(&request);
            }
        }
    }
    // Asked without the lock; only another enqueue could make these ids busy, and it waits.
    std::vector<std::vector<std::string>> teams;
    teams.reserve(fresh.size());
    for (const auto* request : fresh) {
        teams.push_back(teamIDs(request->vendorKey));
    }
    const std::lock_guard lock(mutex_);
    // Tested only now, since the lock was released while the teams were asked for.
    if (closing_) {
        return;
    }
    for (std::size_t i = 0; i < fresh.size(); ++i) {
        queue_.push_back(Queued{*fresh[i], std::move(teams[i])});
        states_.insert_or_assign(fresh[i]->id, DownloadState::queued());
        publishLocked();
    }
    // A running worker needs no wake-up: it tests the queue and clears workerRunning_ under one
    // hold of mutex_, so it cannot miss what was just added.
    if (!workerRunning_ && !queue_.empty()) {
        // An ended thread stays joinable until joined, and assigning over a joinable std::thread
        // terminates the program.
        if (worker_.joinable()) {
            worker_.join(); // the last worker has let go of the lock for good
        }
        // Set here and not in the thread, so that idle waits even if the thread has yet to begin.
        workerRunning_ = true;
        worker_ = std::thread([this] { drain(); });
    }
}

// A queued request disappears at once. A downloading one is only asked to stop, and the worker
// removes its state later, in transfer. An id being verified, finished or unknown is left alone.
void InstallerDownloader::cancel(const std::string& id) {
    std::optional<std::stop_source> transfer;
    {
        const std::lock_guard lock(mutex_);
        const auto queued = std::find_if(queue_.begin(), queue_.end(),
                                         [&](const Queued& item) { return item.request.id == id; });
        if (queued != queue_.end()) {
            queue_.erase(queued);
            states_.erase(id);
            publishLocked();
            return;
        }
        const auto state = states_.find(id);
        if (current_ && current_->id == id && state != states_.end() && state->second.downloading()) {
            transfer = current_->stop;
        }
    }
    if (transfer) {
        transfer->request_stop(); // outside the lock: the transfer's own stop callbacks run here
    }
}

void InstallerDownloader::idle() const {
    std::unique_lock lock(mutex_);
    workerEnded_.wait(lock, [this] { return !workerRunning_; });
}

void InstallerDownloader::drain() {
    std::unique_lock lock(mutex_);
    while (!queue_.empty()) {
        auto next = std::move(queue_.front());
        queue_.pop_front();
        // Each request gets its own stop source, so that stopping one does not stop the next.
        current_.emplace(Current{next.request.id, std::stop_source()});
        const auto stop = current_->stop.get_token();
        lock.unlock();
        try {
            // Called without the lock, because setState, removeState and progress each take mutex_
            // themselves.
            process(next.request, next.teamIDs, stop);
        } catch (...) {
            // Running out of memory, or a free-space function that threw: the request ends as
            // failed and the queue goes on.
            lock.lock();
            states_.insert_or_assign(next.request.id, DownloadState::failed(DownloadFailure::network()));
            publishLocked();
            lock.unlock();
        }
        lock.lock();
        current_.reset();
    }
    workerRunning_ = false;
    workerEnded_.notify_all();
}

// insert_or_assign and not operator[], because DownloadState has no default constructor.
void InstallerDownloader::setState(const std::string& id, DownloadState state) {
    const std::lock_guard lock(mutex_);
    states_.insert_or_assign(id, std::move(state));
    publishLocked();
}

void InstallerDownloader::removeState(const std::string& id) {
    const std::lock_guard lock(mutex_);
    states_.erase(id);
    publishLocked();
}

void InstallerDownloader::progress(const std::string& id, std::int64_t received,
                                   std::optional<std::int64_t> total) {
    const std::lock_guard lock(mutex_);
    const auto state = states_.find(id);
    if (state == states_.end() || !state->second.downloading() || !current_ || current_->id != id) {
        return; // the request has moved on; a late report changes nothing
    }
    state->second = DownloadState::downloading(received, total);
    publishLocked();
}

void InstallerDownloader::process(const DownloadRequest& request, const std::vector<std::string>& teamIDs,
                                  std::stop_token stop) {
    const auto& installer = request.installer;
    const auto fail = [&](DownloadFailure failure) {
        setState(request.id, DownloadState::failed(std::move(failure)));
    };

    if (!isPlainFileName(installer.fileName) || !onVendorHosts(installer.url, request) ||
        fileSystem::createFolders(folder_.path())) {
        return fail(DownloadFailure::network());
    }
    // Skipped when the list gives no size; an unknown free space does not stop the request either.
    // With a size of 1000, 1099 free bytes fail and 1100 go on.
    if (installer.size) {
        const auto free = freeSpace_ ? freeSpace_(folder_) : std::nullopt;
        const auto need = needed(*installer.size);
        if (free && *free < need) {
            return fail(DownloadFailure::notEnoughSpace(need, *free));
        }
    }
    // Must precede the transfer: progress and cancel act only on a request whose state is
    // downloading.
    setState(request.id, DownloadState::downloading(0, installer.size));

    const auto partial =
        UniqueName::available(folder_.appending(installer.fileName + std::string(partialSuffix)), exists);
    const auto downloaded = transfer(request, partial, stop);
    if (!downloaded) {
        return; // the state is set already
    }
    const auto final = giveFinalName(partial, installer.fileName);
    if (!final) {
        fileSystem::removeFile(partial.path());
        return fail(DownloadFailure::network());
    }
    // Marked before the verifier runs, so the file is never reported as ready without this step.
    quarantine_->markDownloaded(*final, installer.url.text());

    setState(request.id, DownloadState::verifying());
    if (auto failure = verifier_->verify(*final, teamIDs)) {
        // discard runs first, and the failure carries the fate that it returns.
        return fail(DownloadFailure::verification(std::move(*failure), discard(*final)));
    }
    setState(request.id, DownloadState::ready(*final));
}

// Steps from the transfer to a partial file of the right size; none when the request ended there.
std::optional<FileURL> InstallerDownloader::transfer(const DownloadRequest& request, const FileURL& partial,
                                                     std::stop_token stop) {
    const auto& installer = request.installer;
    const auto removePartial = [&] { fileSystem::removeFile(partial.path()); };
    std::optional<HTTPResponse> response;
    try {
        // The call blocks until the transfer ends, so the redirect test may hold the request by
        // reference.
        response = downloader_->download(
            installer.url, partial, [&request](const URL& next) { return onVendorHosts(next, request); },
            [this, id = request.id](std::int64_t received, std::optional<std::int64_t> total) {
                progress(id, received, total);
            },
            stop);
    } catch (...) {
        // Nothing of the download's is left at the partial name; whatever stands there now is
        // another's.
        if (stop.stop_requested()) {
            // A cancelled request leaves the map altogether instead of showing as failed.
            removeState(request.id);
        } else {
            setState(request.id, DownloadState::failed(DownloadFailure::network()));
        }
        return std::nullopt;
    }
    // The stop may come too late to interrupt the download; the complete file is then deleted
    // here.
    if (stop.stop_requested()) {
        removePartial();
        removeState(request.id);
        return std::nullopt;
    }
    // A refused redirect comes back as the redirect response itself, so its status, 302 for
    // instance, ends the request here.
    if (response->status != 200 || !onVendorHosts(response->url, request)) {
        removePartial();
        setState(request.id, DownloadState::failed(DownloadFailure::network()));
        return std::nullopt;
    }
    // An unreadable size becomes -1, which differs from any real size given by the list or the
    // server.
    const auto size = fileSystem::fileSize(partial.path()).value_or(-1);
    // Each known size must match by itself: with 1000 listed and 990 both announced and received,
    // the file is rejected. An announced length of 0 or less is not compared.
    const bool wrongSize = (installer.size && *installer.size != size) ||
                           (response->expectedContentLength > 0 && response->expectedContentLength != size);
    if (wrongSize) {
        setState(request.id, DownloadState::failed(DownloadFailure::sizeMismatch(discard(partial))));
        return std::nullopt;
    }
    return partial;
}

std::optional<FileURL> InstallerDownloader::giveFinalName(const FileURL& partial,
                                                          const std::string& fileName) const {
    for (int attempt = 0; attempt < finalNameTries; ++attempt) {
        const auto candidate = UniqueName::available(folder_.appending(fileName), exists);
        // The exclusive rename fails with EEXIST when another file took the name after the
        // look-up; the next round then looks for a new one. Other errors end the tries at once.
        const auto error = renameExclusive(partial.path(), candidate.path());
        if (!error) {
            return candidate;
        }
        if (error.value() != EEXIST) {
            break;
        }
    }
    return std::nullopt;
}

// The fate is read from what is on the disk afterwards. A trash_ that is empty, throws or leaves
// the file in place leads to deletion.
RejectedFileFate InstallerDownloader::discard(const FileURL& file) const {
    bool trashed = false;
    try {
        if (trash_) {
            trash_(file);
            trashed = true;
        }
    } catch (...) {
        // the file is removed instead, below
    }
    if (!exists(file)) {
        return trashed ? RejectedFileFate::movedToTrash : RejectedFileFate::removed;
    }
    // removeFile yields an error when it fails, so a true value means that the file is still
    // there.
    return fileSystem::removeFile(file.path()) ? RejectedFileFate::leftInFolder : RejectedFileFate::removed;
}

} // namespace td
