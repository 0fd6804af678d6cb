// SPDX-License-Identifier: GPL-3.0-or-later
// A preloaded library for the tests that check the order of a save's file calls: it passes
// fsync, rename, renameat, renameat2 and linkat on to the C library and appends one line per
// call to the file named by TESKRA_CALL_LOG, for example
//   fsync /tmp/x/teskra.$$$
//   renameat teskra.$$$ teskra.qwe
// Paths of descriptors are what /proc/self/fd shows. With TESKRA_FAIL_LINKAT set, linkat fails
// with EPERM, as on a file system without second names for a file.
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>

namespace {

void logLine(const std::string& line) {
    const char* file = getenv("TESKRA_CALL_LOG");
    if (file == nullptr) {
        return;
    }
    const int fd = open(file, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        return;
    }
    const std::string text = line + "\n";
    (void)!write(fd, text.data(), text.size());
    close(fd);
}

std::string pathOf(int fd) {
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[4096];
    const ssize_t n = readlink(link, target, sizeof target - 1);
    return n > 0 ? std::string(target, static_cast<std::size_t>(n)) : "?";
}

template <typename F> F next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

int fsync(int fd) {
    static const auto real = next<int (*)(int)>("fsync");
    logLine("fsync " + pathOf(fd));
    return real(fd);
}

int rename(const char* from, const char* to) {
    static const auto real = next<int (*)(const char*, const char*)>("rename");
    logLine(std::string("rename ") + from + " " + to);
    return real(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
    static const auto real = next<int (*)(int, const char*, int, const char*)>("renameat");
    logLine(std::string("renameat ") + from + " " + to);
    return real(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
    static const auto real = next<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
    logLine(std::string("renameat2 ") + from + " " + to);
    return real(fromDir, from, toDir, to, flags);
}

int linkat(int fromDir, const char* from, int toDir, const char* to, int flags) {
    static const auto real = next<int (*)(int, const char*, int, const char*, int)>("linkat");
    logLine(std::string("linkat ") + from + " " + to);
    if (getenv("TESKRA_FAIL_LINKAT") != nullptr) {
        errno = EPERM;
        return -1;
    }
    return real(fromDir, from, toDir, to, flags);
}
}
