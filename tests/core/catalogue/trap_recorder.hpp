#pragma once
// Records calls of the error trap for the duration of one test.
#include <string>
#include <vector>

#include "platform/error_trap.hpp"

namespace test_support {

struct TrapRecorder {
    struct Call {
        std::string module;
        std::string procedure;
        int number;
    };
    std::vector<Call> calls;
    TrapRecorder()
    {
        platform::setErrorTrapHandler(
            [this] { calls.push_back({gstrErrModule, gstrErrProcedure, glngErrNumber}); });
    }
    ~TrapRecorder() { platform::setErrorTrapHandler({}); }
    TrapRecorder(const TrapRecorder&) = delete;
    TrapRecorder& operator=(const TrapRecorder&) = delete;
};

} // namespace test_support
