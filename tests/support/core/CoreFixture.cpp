// SPDX-License-Identifier: GPL-3.0-or-later
#include "CoreFixture.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace testing_support {

namespace {
// The working directory the program started in, taken before any temporary folder.
const std::filesystem::path& startDirectory() {
    static const std::filesystem::path start = std::filesystem::current_path();
    return start;
}
} // namespace

TempWorkingDir::TempWorkingDir() {
    startDirectory(); // taken now, while it is still the current one
    previous_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "teskra-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    dir_ = pattern;
    std::filesystem::current_path(dir_);
}

TempWorkingDir::~TempWorkingDir() {
    std::error_code error;
    // When a newer folder has taken over (a fixture's folder replaced by a fresh one), the
    // working directory is that one's and stays. Otherwise go back; if the folder before was
    // a temporary one that is gone by now, back to where the program started.
    if (std::filesystem::equivalent(std::filesystem::current_path(error), dir_, error)) {
        std::filesystem::current_path(previous_, error);
        if (error) {
            std::filesystem::current_path(startDirectory(), error);
        }
    }
    std::filesystem::remove_all(dir_, error);
}

std::string readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

int filesIn(const std::filesystem::path& folder, const std::string& prefix) {
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        n += entry.path().filename().string().starts_with(prefix) ? 1 : 0;
    }
    return n;
}

} // namespace testing_support
