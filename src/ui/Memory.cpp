// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Memory.h"

#include <QCoreApplication>
#include <QTimer>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace ui {

namespace {
// Long enough for the screen's first paint to have decoded and scaled its pictures.
constexpr int SettleMs = 1000;
bool pending = false;
} // namespace

void giveBackFreedMemorySoon() {
    if (pending || QCoreApplication::instance() == nullptr) {
        return;
    }
    pending = true;
    QTimer::singleShot(SettleMs, QCoreApplication::instance(), [] {
        pending = false;
#if defined(__GLIBC__)
        // glibc keeps freed blocks inside its heap for reuse; this returns the free pages.
        malloc_trim(0);
#endif
    });
}

} // namespace ui
