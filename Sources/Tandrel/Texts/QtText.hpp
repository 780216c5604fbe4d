#pragma once
// Our texts (UTF-8) as Qt's strings, for the widgets that show them.

#include <QString>
#include <string>

namespace td {

inline QString qText(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace td
