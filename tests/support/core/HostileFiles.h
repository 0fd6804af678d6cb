// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Surroundings that make file operations fail for real, also for root (who ignores
// permissions): a file-size limit on this process, a small tmpfs, a read-only bind mount.

#include <csignal>
#include <cstdio>
#include <string>

#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

namespace testing_support {

// Writes beyond `bytes` fail with EFBIG ("File too large") while the object lives.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN); // report the error instead of dying
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit previous_{};
    void (*previousHandler_)(int) = SIG_DFL;
};

// A mount over an existing folder, undone when the object goes. `mounted()` is false where
// this process may not mount (no privilege, a container without it): callers skip then.
// A process inside the folder stays under the mount until it enters the folder again, which
// the factories do.
class Mount {
  public:
    // A tmpfs of `kib` KiB.
    static Mount tmpfs(const std::string& folder, int kib) {
        Mount m;
        const std::string options = "size=" + std::to_string(kib) + "k";
        if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0) {
            m.folder_ = folder;
            m.enter();
        }
        return m;
    }
    // The folder made read-only in place (a read-only bind mount of itself).
    static Mount readOnly(const std::string& folder) {
        Mount m;
        if (::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0) {
            return m;
        }
        m.folder_ = folder;
        if (::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
            m.unmount();
        }
        m.enter();
        return m;
    }
    Mount(Mount&& other) noexcept : folder_(std::move(other.folder_)) { other.folder_.clear(); }
    Mount& operator=(Mount&&) = delete;
    Mount(const Mount&) = delete;
    ~Mount() { unmount(); }
    bool mounted() const { return !folder_.empty(); }
    void unmount() {
        if (!folder_.empty()) {
            ::umount2(folder_.c_str(), MNT_DETACH);
            folder_.clear();
        }
    }

  private:
    Mount() = default;
    void enter() const {
        if (!folder_.empty() && ::chdir(folder_.c_str()) != 0) {
            std::perror(folder_.c_str());
        }
    }
    std::string folder_;
};

} // namespace testing_support
