// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's one clock for frequent, coarse ticks: every running animation steps on it, and
// a timer that asks for it (ui::Timer::shareWakeUps) ticks on it too, so that work due at the
// same moment is done in one wake-up of the program instead of one each. It ticks at the
// greatest common divisor of what its clients ask for, and stops while none runs.

#include <QObject>
#include <QTimer>

#include <vector>

namespace ui {

class SharedClock : public QObject {
  public:
    class Client {
      public:
        // How often the client wants a tick, in milliseconds (0: not now).
        virtual int tickInterval() const = 0;
        // A tick: this many milliseconds of the clock have passed since the last one.
        virtual void clockTick(int milliseconds) = 0;

      protected:
        ~Client() = default;
    };

    static SharedClock& instance();

    void add(Client* client);
    void remove(Client* client);
    // A client's interval changed.
    void retime();

  private:
    SharedClock();
    void tick();

    QTimer timer_;
    std::vector<Client*> clients_;
};

} // namespace ui
