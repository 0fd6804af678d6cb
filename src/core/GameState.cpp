#include "core/GameState.h"

namespace core {

BoardSize boardSize(int setSize) {
    switch (setSize) {
    case 2:
        return {14, 28};
    case 3:
        return {9, 27};
    case 4:
        return {7, 28};
    case 5:
        return {5, 25};
    case 6:
        return {4, 24};
    case 7:
        return {4, 28};
    default:
        return {};
    }
}

} // namespace core
