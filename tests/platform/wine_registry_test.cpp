/*
 * Checks the registry text reader and the Wine prefix path mapper against sample text and a fake
 * home folder built by wine_fixture. RegistryFile::parse turns text into a RegistryFile that is
 * then asked for keys and string values. gfstrGetRegistryValue reads through whichever WinePrefix
 * was last given to platform::setActivePrefix, so that test sets the prefix first and clears it
 * last. WinePrefix::nativePath is tested on a prefix whose folders the test writes itself.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/error_trap.hpp"
#include "platform/wine_prefix.hpp"
#include "platform/wine_registry.hpp"
#include "tests/platform/wine_fixture.hpp"

namespace {

using platform::RegistryFile;

// One key holds escaped quotes and backslashes, \x and octal escapes, non-string types and a hex
// list continued onto a second line by a trailing backslash. A second key has lines ending in
// \r\n, so every reader rule meets the same file.
const std::string kSample = wine_fixture::registry(
    "[Software\\\\EA GAMES\\\\The Sims 2] 1733000000\n"
    "#time=1db4e3c0e1d2c00\n"
    "\"Install Dir\"=\"C:\\\\Program Files\\\\EA GAMES\\\\The Sims 2\\\\\"\n"
    "\"Quoted\"=\"say \\\"hi\\\"\"\n"
    "\"DisplayName\"=\"The Sims\\x2122 2\"\n"
    "\"Cafe\"=\"Caf\\x00e9a\\te\"\n"
    "\"Octal\"=\"a\\101\"\n"
    "\"Language\"=dword:00000409\n"
    "\"Expand\"=str(2):\"%USERPROFILE%\"\n"
    "\"Binary\"=hex:01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,\\\n"
    "  16,17,18\n"
    "\"After\"=\"still read\"\n"
    "\"Hex String\"=hex(1):41,00,42,00,00,00\n"
    "\"Endless\"=hex(1):41,00,42,00\n"
    "@=\"default\"\n"
    "\r\n"
    "[Software\\\\Wow6432Node\\\\EA GAMES\\\\The Sims 2 University] 1733000000\r\n"
    "\"Install Dir\"=\"D:\\\\Uni\"\r\n");

TEST(WineRegistry, ReadsWhatWineWrites)
{
    const RegistryFile reg = RegistryFile::parse(kSample);
    const auto text = [&](const char* key, const char* name) {
        const auto value = reg.stringValue(key, name);
        return value ? value->text : std::string("<none>");
    };
    // This is spelled in a different case from the key in kSample, so every lookup also proves
    // that key names compare ignoring case. "install dir" does the same for value names, and ""
    // picks the @ default value.
    const char* sims = "SOFTWARE\\ea games\\THE SIMS 2";
    struct Case {
        const char* name;
        std::string expected;
    };
    // A \x escape of four hex digits is expected as the UTF-8 bytes shown. hex(1) data reads as
    // text, while dword, str(2) and plain hex values give nothing.
    const Case cases[] = {
        {"install dir", "C:\\Program Files\\EA GAMES\\The Sims 2\\"},
        {"Quoted", "say \"hi\""},
        {"DisplayName", "The Sims\xE2\x84\xA2 2"},
        {"Cafe", "Caf\xC3\xA9" "a\te"},
        {"Octal", "aA"},
        {"After", "still read"},
        {"Hex String", "AB"},
        {"", "default"},
        {"Language", "<none>"},
        {"Expand", "<none>"},
        {"Binary", "<none>"},
        {"Missing", "<none>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text(sims, c.name), c.expected) << c.name;
    // This key's lines end in \r\n, yet the value comes back with no trailing \r.
    EXPECT_EQ(text("Software\\Wow6432Node\\EA GAMES\\The Sims 2 University", "Install Dir"), "D:\\Uni");
    // The parent of the Sims key has no values of its own, and a child key's values are not found
    // through it.
    EXPECT_EQ(text("Software\\EA GAMES", "Install Dir"), "<none>");
    EXPECT_TRUE(reg.hasKey("software\\ea games\\the sims 2\\"));
    // String data without its end is the text it holds.
    EXPECT_EQ(text(sims, "Endless"), "AB");
}

TEST(WineRegistry, DamagedOrForeignTextGivesNothing)
{
    // The inputs are empty text, text under a REGEDIT4 header, a key line without its closing
    // bracket, a value before any key, and a string cut off at the end of the text. None of them
    // may yield the values asked for below.
    const std::string broken[] = {
        "",
        "REGEDIT4\n[Software\\\\EA GAMES\\\\The Sims 2]\n\"Install Dir\"=\"C:\\\\x\"\n",
        wine_fixture::registry("[Software\\\\unterminated\n\"A\"=\"b\"\n\"A\n=\"\\\n[x]\n\"B\"=\"\\x"),
        wine_fixture::registry("\"Orphan\"=\"no key yet\"\n[K]\n\"V\"=\"open"),
    };
    for (const auto& text : broken) {
        const RegistryFile reg = RegistryFile::parse(text);
        EXPECT_FALSE(reg.stringValue("Software\\EA GAMES\\The Sims 2", "Install Dir"));
        EXPECT_FALSE(reg.stringValue("K", "V"));
        EXPECT_FALSE(reg.stringValue("x", "B"));
    }
}

TEST(WineRegistry, ValueReaderKeepsTheBufferLimit)
{
    wine_fixture::FakeHome home;
    const std::string longest(254, 'a');
    wine_fixture::makePrefix(home / "p",
                             "[Software\\\\Test] 1\n\"Fits\"=\"" + longest + "\"\n\"Too long\"=\"" + longest + "b\"\n",
                             "[Software\\\\Test] 1\n\"User\"=\"hkcu\"\n");
    platform::setActivePrefix(std::make_shared<platform::WinePrefix>(home / "p"));
    struct Case {
        std::int32_t root;
        const char* name;
        std::string expected;
        // lengthAfter is what gfstrGetRegistryValue leaves in its length argument: text length
        // plus one. So 254 characters give 255, and 255 give 256 even though the value is refused;
        // "hkcu" gives 5. A 0 means the length is not checked.
        std::int32_t lengthAfter;
    };
    // Current-user values come from the second text given to makePrefix, so "Fits" is absent
    // there. The last root is neither named constant and is refused.
    const Case cases[] = {
        {platform::kHkeyLocalMachine, "Fits", longest, 255},
        {platform::kHkeyLocalMachine, "Too long", "ERROR", 256},
        {platform::kHkeyCurrentUser, "User", "hkcu", 5},
        {platform::kHkeyCurrentUser, "Fits", "ERROR", 0},
        {static_cast<std::int32_t>(0x80000000u), "Fits", "ERROR", 255},
    };
    for (const auto& c : cases) {
        std::int32_t length = 0;
        EXPECT_EQ(gfstrGetRegistryValue(c.root, "SOFTWARE\\test", c.name, length), c.expected) << c.name;
        if (c.lengthAfter) {
            EXPECT_EQ(length, c.lengthAfter) << c.name;
        }
    }
    // This clears the process-wide prefix so that later tests do not read through this fake home.
    platform::setActivePrefix(nullptr);
}

TEST(WinePrefixPaths, WindowsPathsBecomeNativeWithoutRegardToCase)
{
    wine_fixture::FakeHome home;
    const std::string prefix = home / "p";
    wine_fixture::makePrefix(prefix, "", "");
    wine_fixture::writeText(prefix + "/drive_c/Program Files/EA GAMES/The Sims 2/x", "");
    wine_fixture::writeText(prefix + "/drive_c/Program Files (x86)/y", "");
    wine_fixture::writeText(home / "outside/Game/z", "");
    const platform::WinePrefix wine(prefix);
    struct Case {
        std::string windows;
        std::string native;
    };
    // Each component is matched ignoring case, and the on-disk spelling comes back. The ~1 and ~2
    // short names resolve to the folders shown, and Z: followed by a host path maps to that path.
    // A missing folder, another drive letter, a UNC share, a relative path or empty text each give
    // "".
    const Case cases[] = {
        {"C:\\program files\\ea games\\THE SIMS 2\\", prefix + "/drive_c/Program Files/EA GAMES/The Sims 2"},
        {"c:/Program Files (x86)", prefix + "/drive_c/Program Files (x86)"},
        {"C:\\PROGRA~1\\EAGAME~1\\THESIM~1", prefix + "/drive_c/Program Files/EA GAMES/The Sims 2"},
        {"C:\\PROGRA~2", prefix + "/drive_c/Program Files (x86)"},
        {"Z:" + home.path() + "/OUTSIDE/game", home / "outside/Game"},
        {"C:\\Program Files\\Missing", ""},
        {"D:\\Games", ""},
        {"\\\\server\\share", ""},
        {"Program Files", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wine.nativePath(c.windows), c.native) << c.windows;

    // Without dosdevices, C: is still drive_c.
    std::filesystem::remove_all(prefix + "/dosdevices");
    EXPECT_EQ(platform::WinePrefix(prefix).nativePath("C:\\program files (X86)"),
              prefix + "/drive_c/Program Files (x86)");
}

} // namespace
