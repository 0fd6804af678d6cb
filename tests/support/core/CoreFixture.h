// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Test helpers that need nothing but the core library: a temporary working directory and
// whole-file reads and writes. The window's fixtures (FormFixture.h) build on these.

#include <filesystem>
#include <string>

namespace testing_support {

// Changes the working directory to a fresh temporary folder for the life of the object, then
// changes back and removes the folder with everything in it. Replacing one by a new one
// (`workDir = std::make_unique<TempWorkingDir>()`) leaves the new folder the working directory.
class TempWorkingDir {
  public:
    TempWorkingDir();
    ~TempWorkingDir();
    TempWorkingDir(const TempWorkingDir&) = delete;
    TempWorkingDir& operator=(const TempWorkingDir&) = delete;

    const std::filesystem::path& path() const { return dir_; }
    std::filesystem::path file(const std::string& name) const { return dir_ / name; }

  private:
    std::filesystem::path dir_;
    std::filesystem::path previous_;
};

// The whole content of a file (empty when it cannot be read).
std::string readBytes(const std::filesystem::path& file);
// Replaces a file's content.
void writeBytes(const std::filesystem::path& file, const std::string& bytes);
// How many entries of a folder have names that start with `prefix` (all of them by default).
int filesIn(const std::filesystem::path& folder, const std::string& prefix = {});

} // namespace testing_support
