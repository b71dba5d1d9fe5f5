// A fresh folder below the system's temporary folder for one test, removed
// with everything in it at the end; the current directory is put back too.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

// A path below the temporary folder for a test's own file or folder that no
// other test program running at the same time (a second checkout, a second
// build) uses: the name with a number drawn once per program
inline std::filesystem::path UniqueTempPath(const std::string& name) {
    static const std::string run = std::to_string(std::random_device()());
    return std::filesystem::path(::testing::TempDir()) / (name + "_" + run);
}

class TempFolder {
public:
    TempFolder() : previous(std::filesystem::current_path()) {
        std::random_device seed;
        for (int attempt = 0; attempt < 100; ++attempt) {
            path = std::filesystem::temp_directory_path() / ("qvx_test_" + std::to_string(seed()));
            if (std::filesystem::create_directory(path)) return;
        }
        ADD_FAILURE() << "no temporary folder";
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::current_path(previous, ignored);
        std::filesystem::remove_all(path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder's path with a trailing separator, as the program writes it.
    std::string Slash() const { return path.string() + static_cast<char>(std::filesystem::path::preferred_separator); }
    std::string File(const std::string& name) const { return (path / name).string(); }

    // Writes bytes exactly as given (no line-end conversion).
    void Write(const std::string& name, const std::string& bytes) const {
        std::filesystem::create_directories((path / name).parent_path());
        std::ofstream(path / name, std::ios::binary) << bytes;
    }
    std::string Read(const std::string& name) const { return ReadFile((path / name).string()); }
    bool Exists(const std::string& name) const { return std::filesystem::exists(path / name); }

    static std::string ReadFile(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::filesystem::path path;

private:
    std::filesystem::path previous;
};
