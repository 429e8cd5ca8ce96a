#pragma once
// The local files dropped on a window, by the bytes of their names (a name
// that is no valid UTF-8 still opens), in the order they were dropped.
#include <string>
#include <vector>

class QMimeData;

namespace app::shell {

std::vector<std::string> droppedFiles(const QMimeData& data);

} // namespace app::shell
