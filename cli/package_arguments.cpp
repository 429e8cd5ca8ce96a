/*
 * Checks and converts command-line values for the package commands. Wrong values become a
 * UsageError; for a path that is no package, the refusal is printed instead.
 */
#include "package_arguments.hpp"

#include <cctype>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "command_registry.hpp"
#include "core/package/decompress_file.hpp"
#include "core/package/identifiers.hpp"
#include "core/package/package_file_check.hpp"
#include "platform/pending_file.hpp"

namespace cli {
std::string parseIdentifier(const std::string& text)
{
    // The length is checked first and then every character must be a hex digit. Example:
    // "0x1234AB" has eight characters but fails on 'x'.
    bool valid = text.size() == 8;
    for (char c : text)
        valid = valid && std::isxdigit(static_cast<unsigned char>(c));
    if (!valid)
        throw UsageError{"not an identifier of 8 hexadecimal digits: " + text};
    return gfstr4HexToSimsID(text);
}

std::uint32_t declaredSize(const std::string& data)
{
    auto at = [&data](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(data[i])); };
    // Example: bytes 6 to 8 of 01 02 03 give 0x010203, which is 66051. The size test guarantees
    // those three indexes exist.
    return core::package::isCompressedResource(data) && data.size() >= 9 ? at(6) << 16 | at(7) << 8 | at(8) : 0;
}

bool refuseNonPackage(const std::string& path)
{
    const auto refusal = core::package::checkPackageFile(path);
    if (refusal)
        std::cerr << refusal->title << ": " << refusal->text << '\n';
    return refusal.has_value();
}

bool isPlainFile(const std::string& path)
{
    std::error_code ec;
    // The error_code overload returns false, instead of throwing, for a path that cannot be
    // examined.
    return std::filesystem::is_regular_file(path, ec);
}

const std::string& outputPath(const std::string& path)
{
    if (!platform::usableOutputPath(path))
        throw UsageError{"cannot write a file at " + path};
    return path;
}
} // namespace cli
