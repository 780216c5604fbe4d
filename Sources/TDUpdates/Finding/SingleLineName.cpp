/*
 * Walks the name character by character, holds back each run of blanks as one pending space, and
 * stops once `limit` characters are written.
 */
#include "TDUpdates/Finding/SingleLineName.hpp"

#include "TDPlatform/CharacterProperties.hpp"
#include "TDPlatform/UnicodeText.hpp"

namespace td {

std::string singleLineName(std::string_view name, std::size_t limit) {
    std::string line;
    std::size_t count = 0;
    bool pendingSpace = false;
    for (const auto character : text::characters(name)) {
        if (text::isWhitespace(character) || text::isControlOrLineSeparator(character)) {
            // Blanks before the first written character are dropped, and those ending the name are
            // never written: "  a  b " becomes "a b".
            pendingSpace = !line.empty();
            continue;
        }
        if (pendingSpace) {
            if (count == limit) {
                break;
            }
            line.push_back(' ');
            ++count;
            pendingSpace = false;
        }
        if (count == limit) {
            break;
        }
        line.append(character);
        ++count;
    }
    return line;
}

} // namespace td
