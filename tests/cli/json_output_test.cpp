// JSON output is always valid UTF-8: valid text passes unchanged, any other
// byte is read as Windows-1252.
#include <gtest/gtest.h>

#include <sstream>

#include <nlohmann/json.hpp>

#include "cli/json_output.hpp"

namespace {

// Each row gives jsonText bytes and the exact bytes expected back; the overlong, surrogate,
// out-of-range and cut-short rows show that an invalid sequence is not dropped: each of its bytes
// is mapped on its own, so the output grows.
TEST(JsonText, ValidUtf8PassesAndOtherBytesAreReadAsWindows1252)
{
    const struct {
        const char* what;
        std::string in, out;
    } cases[] = {
        {"ASCII", "blue maid.package", "blue maid.package"},
        {"UTF-8", "caf\xC3\xA9 \xF0\x9F\x98\x80", "caf\xC3\xA9 \xF0\x9F\x98\x80"},
        {"Windows-1252 letter", "caf\xE9.package", "caf\xC3\xA9.package"},
        {"euro sign", "\x80", "\xE2\x82\xAC"},
        {"the code page's gaps keep their control points", "\x81\x8D", "\xC2\x81\xC2\x8D"},
        {"last of the high range", "\x9F", "\xC5\xB8"},
        {"overlong form", "\xC0\xAF", "\xC3\x80\xC2\xAF"},
        {"surrogate", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", "\xC3\xB4\xC2\x90\xE2\x82\xAC\xE2\x82\xAC"},
        {"sequence cut short at the end", "a\xE2\x82", "a\xC3\xA2\xE2\x80\x9A"},
        {"valid and invalid mixed", "\xC3\xA9\xE9", "\xC3\xA9\xC3\xA9"},
        {"empty", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cli::jsonText(c.in), c.out) << c.what;
}

// printJson must convert object keys as well as strings nested in arrays and objects, leave
// numbers as they are and end the output with a newline.
TEST(JsonText, EveryKeyAndStringOfADocumentIsMadeValid)
{
    const nlohmann::json value = {{"caf\xE9", {"a\xE9", 1, nlohmann::json{{"k", "\x80"}}}}, {"n", 2}};
    std::ostringstream out;
    cli::printJson(out, value);
    // nlohmann::json::parse rejects invalid UTF-8 in strings, so a successful parse shows the
    // whole output is valid JSON text.
    const auto parsed = nlohmann::json::parse(out.str());
    EXPECT_EQ(parsed["caf\xC3\xA9"][0], "a\xC3\xA9");
    EXPECT_EQ(parsed["caf\xC3\xA9"][1], 1);
    EXPECT_EQ(parsed["caf\xC3\xA9"][2]["k"], "\xE2\x82\xAC");
    EXPECT_EQ(parsed["n"], 2);
    EXPECT_EQ(out.str().back(), '\n');
}

} // namespace
