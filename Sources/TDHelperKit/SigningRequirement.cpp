/*
 * Builds the text by plain concatenation, so both values must already be fit to stand between
 * double quotes. Without a team the identifier is the only condition.
 */
#include "TDHelperKit/SigningRequirement.hpp"

namespace td::SigningRequirement {

std::string make(std::string_view identifier, const std::optional<std::string>& teamID) {
    std::string text = "identifier \"";
    text += identifier;
    text += '"';
    if (teamID) {
        text += " and anchor apple generic and certificate leaf[subject.OU] = \"";
        text += *teamID;
        text += '"';
    }
    return text;
}

} // namespace td::SigningRequirement
