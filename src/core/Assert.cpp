// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace core {

void assertionFailed(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: impossible state: %s\n", file, line, condition);
    // abort() need not flush open streams, so the message is pushed out before the process ends.
    std::fflush(stderr);
    std::abort();
}

} // namespace core
