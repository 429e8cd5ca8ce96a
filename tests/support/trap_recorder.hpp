#pragma once
// Captures what reaches the error trap while it lives, instead of a dialog
// or an exit; restores a silent trap afterwards.
#include <cstdint>
#include <string>
#include <vector>

namespace test_support {

struct TrappedError {
    std::string module, procedure, description, data;
    std::int32_t number = 0;
    std::int32_t location = 0;
};

class TrapRecorder {
public:
    TrapRecorder();
    ~TrapRecorder();
    TrapRecorder(const TrapRecorder&) = delete;
    TrapRecorder& operator=(const TrapRecorder&) = delete;

    const std::vector<TrappedError>& errors() const { return m_errors; }
    bool empty() const { return m_errors.empty(); }

private:
    std::vector<TrappedError> m_errors;
};

} // namespace test_support
