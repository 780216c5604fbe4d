/*
 * Builds the line prefix once, then sends each message to syslog as LOG_ERR for errors and
 * LOG_NOTICE otherwise.
 */
#include "TDPlatform/LogSyslog.hpp"

#include <syslog.h>

namespace td {

SyslogLogger::SyslogLogger(std::string subsystem, std::string category)
    : prefix_("[" + subsystem + ":" + category + "] ") {}

void SyslogLogger::log(LogLevel level, std::string_view message) {
    // The copy ends in the null byte that "%s" needs, which a string_view need not have.
    const std::string line = prefix_ + std::string(message);
    ::syslog(level == LogLevel::error ? LOG_ERR : LOG_NOTICE, "%s", line.c_str());
}

} // namespace td
