#pragma once
// A command runner that answers from a script instead of running tools. Commands are written as
// "tool arguments..." with the verified file's path shown as P and the mount folder as M; an
// unscripted command answers like a tool that is not installed. A successful attach lays out
// the image's items in the mount folder and the detach takes them away again.

#include "TDApp/Installers/CommandRunning.hpp"

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace td::testing {

struct ImageItem {
    enum class Kind { file, folder, link };
    std::string name;
    Kind kind = Kind::folder;
};

class ScriptedRunner final : public CommandRunning {
public:
    ScriptedRunner(std::map<std::string, CommandResult> script, std::string filePath,
                   std::vector<ImageItem> imageItems = {})
        : script_(std::move(script)), filePath_(std::move(filePath)), imageItems_(std::move(imageItems)) {}

    CommandResult run(const std::string& tool, const std::vector<std::string>& arguments) const override {
        const std::lock_guard lock(mutex_);
        if (tool == "/usr/bin/hdiutil" && arguments.size() == 7 && arguments[0] == "attach") {
            mountFolder_ = arguments[5];
        }
        std::string command = tool;
        for (const auto& argument : arguments) {
            command += ' ';
            command += placeholders(argument);
        }
        calls_.push_back(command);
        const auto answer = script_.find(command);
        const auto result = answer != script_.end() ? answer->second
                                                    : CommandResult{-1, tool + ": No such file or directory"};
        if (result.status == 0 && arguments.size() == 7 && arguments[0] == "attach") {
            layOut();
        } else if (arguments.size() == 3 && arguments[0] == "detach") {
            std::error_code error;
            for (const auto& item : imageItems_) {
                std::filesystem::remove_all(mountFolder_ + "/" + item.name, error);
            }
        }
        return result;
    }

    std::vector<std::string> calls() const {
        const std::lock_guard lock(mutex_);
        return calls_;
    }
    /// The mount folder that the attach was given; empty when no attach ran.
    std::string mountFolder() const {
        const std::lock_guard lock(mutex_);
        return mountFolder_;
    }

private:
    std::string placeholders(const std::string& argument) const {
        if (argument == filePath_) {
            return "P";
        }
        if (!mountFolder_.empty() && argument.starts_with(mountFolder_)) {
            return std::string(1, 'M').append(argument, mountFolder_.size());
        }
        return argument;
    }

    void layOut() const {
        for (const auto& item : imageItems_) {
            const auto path = mountFolder_ + "/" + item.name;
            switch (item.kind) {
            case ImageItem::Kind::file:
                std::filesystem::create_directories(std::filesystem::path(path).parent_path());
                std::ofstream(path) << "x";
                break;
            case ImageItem::Kind::folder:
                std::filesystem::create_directories(path);
                break;
            case ImageItem::Kind::link:
                std::filesystem::create_symlink("/nonexistent/Target.app", path);
                break;
            }
        }
    }

    std::map<std::string, CommandResult> script_;
    std::string filePath_;
    std::vector<ImageItem> imageItems_;
    mutable std::mutex mutex_;
    mutable std::vector<std::string> calls_;
    mutable std::string mountFolder_;
};

} // namespace td::testing
