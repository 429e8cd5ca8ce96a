#pragma once
// The wait cursor shown while a window works.

namespace app::shell {

/// The hourglass pointer for as long as it lives.
class Hourglass {
public:
    Hourglass();
    ~Hourglass();
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;
};

} // namespace app::shell
