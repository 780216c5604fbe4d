#pragma once
// The system log as the code sees it: one logger per subsystem and category. The real one
// writes to syslog; tests inject a logger that records the lines.

#include <string_view>

namespace td {

enum class LogLevel { notice, error };

class Logger {
public:
    virtual ~Logger() = default;
    virtual void log(LogLevel level, std::string_view message) = 0;
};

} // namespace td
