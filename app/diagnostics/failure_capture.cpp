#include "app/diagnostics/failure_capture.hpp"

namespace app::diagnostics {

FailureCapture::FailureCapture() : m_previous(platform::errorTrapHandler())
{
    platform::setErrorTrapHandler([this] {
        if (!m_armed) {
            if (m_previous)
                m_previous();
            return;
        }
        // The first failure of a read names it; the reader's file name goes
        // with the failure, not into a later report.
        if (!m_failure)
            m_failure = gstrErrDescription;
        gstrErrData.clear();
    });
}

FailureCapture::~FailureCapture() { platform::setErrorTrapHandler(std::move(m_previous)); }

} // namespace app::diagnostics
