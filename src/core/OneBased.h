// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A fixed array indexed from 1, like the spots (1..28), faces (1..14), turn positions (1..7),
// ranks (1..9), photographs (1..50) and numbered components it holds. Every index is checked:
// an index outside 1..N is an impossible state (TESKRA_ASSERT).

#include "core/Assert.h"

#include <array>
#include <cstddef>

namespace core {

template <class T, int N> class OneBased {
    static_assert(N > 0);

  public:
    using value_type = T;
    using iterator = typename std::array<T, N>::iterator;
    using const_iterator = typename std::array<T, N>::const_iterator;

    constexpr OneBased() = default;
    // The entries for 1..N in order.
    constexpr explicit OneBased(const std::array<T, N>& items) : items_(items) {}

    constexpr T& operator[](int index) {
        TESKRA_ASSERT(index >= 1 && index <= N);
        return items_[static_cast<std::size_t>(index - 1)];
    }
    constexpr const T& operator[](int index) const {
        TESKRA_ASSERT(index >= 1 && index <= N);
        return items_[static_cast<std::size_t>(index - 1)];
    }

    static constexpr int first() { return 1; }
    static constexpr int last() { return N; }
    static constexpr int size() { return N; }

    constexpr void fill(const T& value) { items_.fill(value); }

    // The entries 1..N in order.
    constexpr iterator begin() { return items_.begin(); }
    constexpr iterator end() { return items_.end(); }
    constexpr const_iterator begin() const { return items_.begin(); }
    constexpr const_iterator end() const { return items_.end(); }

    bool operator==(const OneBased&) const = default;

  private:
    std::array<T, N> items_{};
};

} // namespace core
