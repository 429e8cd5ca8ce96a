#pragma once
// A fresh temporary folder for one test, removed with everything in it when
// the test ends; plus whole-file helpers.
#include <string>

namespace test_support {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    /// The folder, without a trailing "/".
    const std::string& path() const { return m_path; }
    /// path() + "/" + name.
    std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

/// Writes bytes to path, replacing the file; throws when it cannot.
void writeFile(const std::string& path, const std::string& bytes);
/// The whole file; empty when it cannot be read.
std::string readFile(const std::string& path);
/// The names in a folder, hidden ones too, sorted, each ended by "\n".
std::string entryNames(const std::string& folder);

} // namespace test_support
