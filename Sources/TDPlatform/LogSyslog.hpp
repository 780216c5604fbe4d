#pragma once
// A logger that writes to syslog, with the subsystem and category at the head of each line.

#include "TDPlatform/Log.hpp"

#include <string>

namespace td {

class SyslogLogger final : public Logger {
public:
    SyslogLogger(std::string subsystem, std::string category);
    void log(LogLevel level, std::string_view message) override;

private:
    std::string prefix_;
};

} // namespace td
