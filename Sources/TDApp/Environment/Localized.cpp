/*
 * Looks texts up in Qt's translation tables under one shared context. Values are inserted only
 * after translation, so a translated text may place its placeholders in another order than the
 * key.
 */
#include "TDApp/Environment/Localized.hpp"

#include <QCoreApplication>
#include <QString>
#include <vector>

namespace td::localized {
namespace {

constexpr const char* context = "Tandrel";

} // namespace

std::string text(const char* key) {
    return QCoreApplication::translate(context, key).toStdString();
}

std::string text(const char* key, std::initializer_list<std::string_view> values) {
    return substituted(text(key), values);
}

std::string count(const char* key, int n) {
    return QCoreApplication::translate(context, key, nullptr, n).toStdString();
}

std::string substituted(std::string_view pattern, std::initializer_list<std::string_view> values) {
    const std::vector<std::string_view> inserted(values);
    std::string out;
    out.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // The null character stands in past the end, so a trailing "%" is copied as it is.
        const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        if (pattern[i] == '%' && next >= '1' && next <= '9') {
            const auto index = static_cast<std::size_t>(next - '1');
            // With one value, "%2" has index 1 and stays in the text; "%12" is read as "%1"
            // followed by "2".
            if (index < inserted.size()) {
                out += inserted[index];
                ++i;
                continue;
            }
        }
        out += pattern[i];
    }
    return out;
}

} // namespace td::localized
