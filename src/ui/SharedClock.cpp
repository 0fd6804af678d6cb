// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/SharedClock.h"

#include <algorithm>
#include <numeric>

namespace ui {

SharedClock& SharedClock::instance() {
    static SharedClock* const shared = new SharedClock; // lives as long as the program
    return *shared;
}

SharedClock::SharedClock() {
    connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
}

void SharedClock::add(Client* client) {
    if (std::find(clients_.begin(), clients_.end(), client) == clients_.end()) {
        clients_.push_back(client);
    }
    retime();
}

void SharedClock::remove(Client* client) {
    clients_.erase(std::remove(clients_.begin(), clients_.end(), client), clients_.end());
    retime();
}

void SharedClock::retime() {
    int interval = 0;
    for (const Client* c : clients_) {
        interval = std::gcd(interval, c->tickInterval());
    }
    if (interval == 0) {
        timer_.stop();
        return;
    }
    interval = std::max(interval, 10);
    if (!timer_.isActive() || timer_.interval() != interval) {
        timer_.start(interval);
    }
}

void SharedClock::tick() {
    const int interval = timer_.interval();
    // A tick may add or remove clients: the ones due are those of the moment it came.
    const std::vector<Client*> due = clients_;
    for (Client* c : due) {
        if (std::find(clients_.begin(), clients_.end(), c) != clients_.end()) {
            c->clockTick(interval);
        }
    }
    retime();
}

} // namespace ui
