/*
 * Gives a test its own directory, plus helpers that write and read whole files as raw bytes. The
 * directory lives exactly as long as the TestDir, so declare it before anything that uses files
 * inside it.
 */
#pragma once
// A fresh directory for one test under the system temp dir, named after the test so a
// leftover is easy to trace, and removed when the test ends.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fo::testing {

class TestDir {
public:
    TestDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info ? std::string(info->test_suite_name()) + "." + info->name()
                                : std::string("outside-test");
        // Typed suites have a slash in their name: "StoreContractTest/0" becomes
        // "StoreContractTest_0", keeping the name a single path component.
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.') {
                c = '_';
            }
        }
        std::string pattern =
            (std::filesystem::temp_directory_path() / ("fieldops-" + name + "-XXXXXX")).string();
        // mkdtemp replaces the six X's in place, so path_ is taken from pattern only afterwards.
        if (mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "mkdtemp failed for " << pattern;
        }
        path_ = pattern;
    }
    ~TestDir() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TestDir(const TestDir&) = delete;
    TestDir& operator=(const TestDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& child) const { return path_ / child; }

private:
    std::filesystem::path path_;
};

// A failed assertion returns from this helper only; the calling test carries on.
inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << "cannot write " << path;
}

// A file that cannot be opened reads as an empty string.
inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace fo::testing
