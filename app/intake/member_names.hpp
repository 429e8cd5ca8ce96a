#pragma once
// Names of files inside downloads are untrusted: they may try to climb out
// of the folder they are unpacked into, hide control characters, or not be
// text at all.
#include <string>
#include <string_view>

namespace app::intake {

struct MemberPath {
    /// "/"-separated, each part safe for a Windows file name; empty when refused.
    std::string relative;
    /// Why the name is refused; empty when it is not.
    std::string refusal;
};

/// A member's name as a path below its target folder. Backslashes count as
/// folder separators, as they would for the game. Refused: absolute paths,
/// drive letters, "..", control characters, invalid UTF-8, no name left.
/// Characters a Windows file name cannot hold become "_".
MemberPath checkedMemberPath(std::string_view name);

/// The name for messages: control characters and bytes that are not UTF-8
/// shown as \xNN.
std::string printableName(std::string_view name);

} // namespace app::intake
