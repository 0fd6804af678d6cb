// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A guard for every test program: a modal box that opens while no test expects one is closed
// at once and fails the running test, instead of waiting in its exec() for a click that never
// comes until CTest's time-out.

namespace testing_support {

// While one lives, the running test expects message boxes and closes them itself. A BoxCloser
// holds one.
class ExpectBoxes {
  public:
    ExpectBoxes();
    ~ExpectBoxes();
    ExpectBoxes(const ExpectBoxes&) = delete;
    ExpectBoxes& operator=(const ExpectBoxes&) = delete;
};

bool boxesExpected();

// Starts the guard; called once the QApplication exists, before the tests run.
void installUnexpectedBoxGuard();

} // namespace testing_support
