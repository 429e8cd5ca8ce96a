#pragma once
// Reading packages that may be damaged without ending the run: while a read
// runs inside capture(), a failure the reader hands to the error trap is
// kept as text instead. Any other failure still reaches the trap that was
// installed before.
#include <optional>
#include <string>

#include "platform/error_trap.hpp"

namespace app::diagnostics {

class FailureCapture {
public:
    FailureCapture();
    ~FailureCapture();
    FailureCapture(const FailureCapture&) = delete;
    FailureCapture& operator=(const FailureCapture&) = delete;

    /// Runs read; returns the description of the failure it reported, or
    /// nothing when it ran through.
    template <class F>
    std::optional<std::string> capture(F&& read)
    {
        m_failure.reset();
        m_armed = true;
        try {
            read();
        } catch (...) {
            m_armed = false;
            throw;
        }
        m_armed = false;
        return std::move(m_failure);
    }

private:
    platform::TrapHandler m_previous;
    bool m_armed = false;
    std::optional<std::string> m_failure;
};

} // namespace app::diagnostics
