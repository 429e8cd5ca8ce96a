#pragma once
// Shared by the shell's window tests: records how the program would end
// instead of ending it.
#include <vector>

#include "app/shell/program_end.hpp"

namespace tests {

class EndRecorder {
public:
    EndRecorder() { app::shell::setProgramEnd([this](int code) { m_codes.push_back(code); }); }
    ~EndRecorder() { app::shell::setProgramEnd({}); }
    EndRecorder(const EndRecorder&) = delete;
    EndRecorder& operator=(const EndRecorder&) = delete;
    const std::vector<int>& codes() const { return m_codes; }

private:
    std::vector<int> m_codes;
};

} // namespace tests
