/*
 * Turns untrusted member names into a form for messages or a checked relative path. printableName
 * keeps valid UTF-8 and escapes every other byte. checkedMemberPath first refuses the whole name
 * for bad text, a leading separator or a drive letter. It then splits the name on either slash,
 * drops empty and "." parts, refuses "..", and passes each part through safeName.
 */
#include "member_names.hpp"

#include <cstdio>

#include "downloads_placement.hpp"

namespace app::intake {
namespace {

// DEL and the C0 range only; bytes above 0x7F are left to the UTF-8 check.
bool isControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

} // namespace

std::string printableName(std::string_view name)
{
    std::string out;
    for (std::size_t i = 0; i < name.size();) {
        const std::size_t length = utf8SequenceLength(name, i);
        // Each offending byte is escaped on its own, so a stray 0xFF becomes \xFF and the scan
        // resumes at the next byte.
        if (length == 0 || isControl(static_cast<unsigned char>(name[i]))) {
            // Four characters plus the terminating NUL.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(name[i]));
            out += escaped;
            ++i;
        } else {
            out.append(name.substr(i, length));
            i += length;
        }
    }
    return out;
}

MemberPath checkedMemberPath(std::string_view name)
{
    for (std::size_t i = 0; i < name.size();) {
        const std::size_t length = utf8SequenceLength(name, i);
        if (length == 0)
            return {{}, "its name is not valid text (UTF-8)"};
        if (isControl(static_cast<unsigned char>(name[i])))
            return {{}, "its name holds control characters"};
        i += length;
    }
    if (!name.empty() && (name.front() == '/' || name.front() == '\\'))
        return {{}, "its name is an absolute path"};
    if (name.size() >= 2 && name[1] == ':' &&
        ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')))
        return {{}, "its name begins with a drive letter"};

    MemberPath path;
    std::size_t start = 0;
    // Running up to size() inclusive reads the last part after the final separator; "a\b/" gives
    // parts "a", "b" and an empty one, so "a/b".
    while (start <= name.size()) {
        std::size_t end = name.find_first_of("/\\", start);
        if (end == std::string_view::npos)
            end = name.size();
        const std::string_view part = name.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".")
            continue;
        if (part == "..")
            return {{}, "its name leads out of its folder (\"..\")"};
        const auto safe = safeName(part);
        if (!safe)
            return {{}, "its name cannot be used for a file"};
        path.relative += (path.relative.empty() ? "" : "/") + *safe;
    }
    if (path.relative.empty())
        return {{}, "it has no name"};
    return path;
}

} // namespace app::intake
