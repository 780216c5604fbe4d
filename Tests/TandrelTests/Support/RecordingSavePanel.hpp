#pragma once
// A save panel for tests that shows nothing: it records each request and answers with a set
// outcome. With a folder set, "saving" writes the text there under the proposed name.

#include "Tandrel/Desktop/SavePanel.hpp"

#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace td::testing {

class RecordingSavePanel final : public SavePanel {
public:
    struct Request {
        std::string text;
        std::string name;
        SaveFileType type;
    };

    /// Every call of `save`, in order.
    std::vector<Request> requests;
    /// What `save` answers when no folder is set; cancelled by default.
    SaveOutcome outcome;
    /// When set, `save` writes the text to this folder under the proposed name and answers
    /// `saved` with that file (or `failed` when it cannot be written).
    std::optional<FileURL> folder;

    SaveOutcome save(const std::string& text, const std::string& name, const SaveFileType& type) override {
        requests.push_back({text, name, type});
        if (!folder) {
            return outcome;
        }
        const FileURL file = folder->appending(name);
        std::ofstream stream(file.path(), std::ios::binary | std::ios::trunc);
        stream << text;
        stream.close();
        if (!stream) {
            return {SaveOutcome::Kind::failed, std::nullopt, "cannot write " + file.path()};
        }
        return {SaveOutcome::Kind::saved, file, {}};
    }
};

} // namespace td::testing
