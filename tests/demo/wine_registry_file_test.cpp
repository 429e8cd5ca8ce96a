/*
 * Checks the demo writer of Wine-style registry text in two steps: string escaping case by case,
 * then a whole file built from two keys. The escaping cases cover backslashes, quotes, control
 * characters, non-ASCII code points written as four-digit \x escapes, characters outside the BMP
 * written as surrogate pairs, and bytes that are not valid UTF-8. The file case fixes the
 * timestamp so that each section line and #time line comes out the same on every run.
 */
#include "demo/wine_registry_file.hpp"

#include <gtest/gtest.h>

namespace {

TEST(WineRegistryFile, EscapesStringsAsWineDoes)
{
    // Each case pairs raw input with the exact escaped text, and each is checked on its own.
    const struct {
        std::string in, out;
    } cases[] = {
        {"C:\\Program Files\\EA GAMES\\", "C:\\\\Program Files\\\\EA GAMES\\\\"},
        {"say \"hi\"", "say \\\"hi\\\""},
        {"line\nbreak\ttab", "line\\nbreak\\ttab"},
        {"The Sims\u2122 2", "The Sims\\x2122 2"},   // a hex digit may follow: always four digits
        {"caf\u00e9", "caf\\x00e9"},
        {"\U0001F600", "\\xd83d\\xde00"},            // outside the BMP: a surrogate pair
        {std::string("a\xff" "b"), "a\\x00ffb"},      // a stray byte stands for itself
    };
    // Streaming c.in names the failing input when a case does not match.
    for (const auto& c : cases)
        EXPECT_EQ(demo::escapeRegistryString(c.in), c.out) << c.in;
}

TEST(WineRegistryFile, WritesHeaderSectionsAndValueKinds)
{
    using Kind = demo::RegistryValue::Kind;
    // Both value names of the second key exercise special forms: an expandable string, written as
    // str(2), and the name "@", written without quotes as the key's default value.
    const std::vector<demo::RegistryKey> keys = {
        {"Software\\EA GAMES\\The Sims 2",
         {{Kind::String, "Install Dir", "C:\\Games\\", 0}, {Kind::Dword, "Language", "", 0x409}}},
        {"Software\\Explorer", {{Kind::ExpandString, "Personal", "%USERPROFILE%\\Documents", 0},
                                {Kind::String, "@", "default", 0}}},
    };
    // The #time line is the same moment as a Windows FILETIME, counted in 100 ns ticks since 1601:
    // (1733000000 + 11644473600) * 10^7 = 133774736000000000 = 0x1db4369e333a000. The root and the
    // key paths are escaped like any other string, so each backslash is doubled.
    EXPECT_EQ(demo::wineRegistryText(demo::kUserRoot, false, keys, 1733000000),
              "WINE REGISTRY Version 2\n"
              ";; All keys relative to \\\\User\\\\S-1-5-21-0-0-0-1000\n"
              "\n"
              "#arch=win32\n"
              "\n"
              "[Software\\\\EA GAMES\\\\The Sims 2] 1733000000\n"
              "#time=1db4369e333a000\n"
              "\"Install Dir\"=\"C:\\\\Games\\\\\"\n"
              "\"Language\"=dword:00000409\n"
              "\n"
              "[Software\\\\Explorer] 1733000000\n"
              "#time=1db4369e333a000\n"
              "\"Personal\"=str(2):\"%USERPROFILE%\\\\Documents\"\n"
              "@=\"default\"\n");
}

} // namespace
