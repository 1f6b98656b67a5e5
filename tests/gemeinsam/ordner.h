#pragma once

// A folder for one test's files: empty at the start, gone at the end, named after the test.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace spieltafel::test {

class Ordner {
public:
    Ordner()
        : pfad(std::filesystem::path(testing::TempDir()) /
               (std::string(testing::UnitTest::GetInstance()->current_test_info()->test_suite_name()) + "_" +
                testing::UnitTest::GetInstance()->current_test_info()->name())) {
        std::filesystem::remove_all(pfad);
        std::filesystem::create_directories(pfad);
    }
    ~Ordner() {
        std::error_code fehler;
        std::filesystem::remove_all(pfad, fehler);
    }
    Ordner(const Ordner&) = delete;
    Ordner& operator=(const Ordner&) = delete;

    /// The names in the folder, sorted.
    [[nodiscard]] std::vector<std::string> namen() const {
        std::vector<std::string> alle;
        for (const auto& eintrag : std::filesystem::directory_iterator(pfad)) {
            alle.push_back(eintrag.path().filename().string());
        }
        std::sort(alle.begin(), alle.end());
        return alle;
    }

    std::filesystem::path pfad;
};

/// A file's whole content.
inline std::string inhalt(const std::filesystem::path& pfad) {
    std::ifstream datei(pfad, std::ios::binary);
    return {std::istreambuf_iterator<char>(datei), std::istreambuf_iterator<char>()};
}

}  // namespace spieltafel::test
