/*
 * Routes the error trap into a list for the recorder's lifetime, copying the trap's global fields
 * on each call.
 */
#include "trap_recorder.hpp"

#include "platform/error_trap.hpp"

namespace test_support {

TrapRecorder::TrapRecorder()
{
    gstrErrData.clear();
    platform::setErrorTrapHandler([this] {
        m_errors.push_back({gstrErrModule, gstrErrProcedure, gstrErrDescription, gstrErrData, glngErrNumber,
                            glngErrLocation});
    });
}

TrapRecorder::~TrapRecorder()
{
    // An empty handler replaces the lambda, which captures this.
    platform::setErrorTrapHandler({});
    gstrErrData.clear();
}

} // namespace test_support
