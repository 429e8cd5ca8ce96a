#include "member_names.hpp"

#include <cstdio>

#include "downloads_placement.hpp"

namespace app::intake {
namespace {

/// The length of the UTF-8 sequence at i, 0 when it is not one (overlong
/// forms, surrogates and values past U+10FFFF included).
std::size_t sequenceLength(std::string_view text, std::size_t i)
{
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80)
        return 1;
    std::size_t length = 0;
    std::uint32_t value = 0;
    if ((c & 0xE0) == 0xC0) {
        length = 2;
        value = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        length = 3;
        value = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        length = 4;
        value = c & 0x07;
    } else {
        return 0;
    }
    if (i + length > text.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned char next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80)
            return 0;
        value = value << 6 | (next & 0x3F);
    }
    static constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    return length;
}

bool isControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

} // namespace

std::string printableName(std::string_view name)
{
    std::string out;
    for (std::size_t i = 0; i < name.size();) {
        const std::size_t length = sequenceLength(name, i);
        if (length == 0 || isControl(static_cast<unsigned char>(name[i]))) {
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
        const std::size_t length = sequenceLength(name, i);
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
