#include "TDHelperKit/HelperConstants.hpp"

#include "TDHelperKit/SigningRequirement.hpp"

namespace td::HelperConstants {
namespace {

// The maker's developer team identifier, the organisational unit of its signing certificate.
#ifdef TD_HELPER_TEAM_ID
constexpr std::string_view teamID = TD_HELPER_TEAM_ID;
#else
constexpr std::string_view teamID = "K7Q2M9X4RT";
#endif

} // namespace

const std::string& appRequirement() {
    static const std::string requirement =
        SigningRequirement::make("studio.corvane.tandrel", std::string(teamID));
    return requirement;
}

const std::string& helperRequirement() {
    static const std::string requirement =
        SigningRequirement::make("studio.corvane.tandrel.helper", std::string(teamID));
    return requirement;
}

} // namespace td::HelperConstants
