/*
 * Builds a sample plug-in tree on disk by running the tdsampletree program, then offers path
 * policies over it and a snapshot of its entries by inode. A rename within one file system keeps
 * the inode, so comparing two listings tells a moved item from a copied one. The constructor waits
 * for the program, so the tree is complete once the object exists.
 */
#include "SampleTreeSupport.hpp"

#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>

extern char** environ;

namespace td::testing {
namespace {

// Runs a program to its end with its standard output discarded, and throws unless it exits with 0.
// The arguments are taken by value because argv needs writable pointers into them.
void runProgram(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    for (auto& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    // posix_spawn returns the error number itself, and argv[0] must be a path, as PATH isn't
    // searched.
    const int started = ::posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    if (started != 0) {
        throw std::runtime_error("cannot start " + arguments[0] + " (build the tdsampletree target)");
    }
    int status = 0;
    // A child ended by a signal has no exit code and counts as failed too.
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error(arguments[0] + " failed");
    }
}

} // namespace

SampleTreeFolder::SampleTreeFolder(int bundles, int seed) {
    runProgram({TD_BINARY_DIR "/bin/tdsampletree", folder_.url().path(), "--bundles", std::to_string(bundles),
                "--seed", std::to_string(seed)});
    std::filesystem::create_directories(trash().path());
}

PathPolicy SampleTreeFolder::helperPolicy() const {
    std::vector<PluginRoot> systemRoots;
    for (const auto& root : roots()) {
        if (root.scope == RootScope::system) {
            systemRoots.push_back(root);
        }
    }
    return PathPolicy{systemRoots, trash(), true};
}

std::map<std::string, std::uint64_t> SampleTreeFolder::listing() const {
    std::map<std::string, std::uint64_t> out;
    for (const FileURL& top : {home(), system()}) {
        // The iterator lists a link to a folder but doesn't descend into it; the top folder itself
        // isn't listed.
        for (auto it = std::filesystem::recursive_directory_iterator(top.path());
             it != std::filesystem::recursive_directory_iterator(); ++it) {
            // An inode of 0 stands for an entry that was gone before it could be examined.
            out.emplace(it->path().string(), inodeAt(it->path().string()).value_or(0));
        }
    }
    return out;
}

std::optional<std::uint64_t> inodeAt(const std::string& path) {
    struct stat info {};
    // lstat looks at a link itself, so a dangling link still has an inode and counts as existing.
    if (::lstat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(info.st_ino);
}

bool itemExists(const FileURL& url) {
    return inodeAt(url.path()).has_value();
}

} // namespace td::testing
