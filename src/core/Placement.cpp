// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Placement.h"

namespace core {

namespace {
// Works out the panel corners from the window size by integer arithmetic, with halves rounded down
// for odd sizes.
constexpr int NewPanelWidth = 1000, NewPanelHeight = 553;
constexpr int HighPanelWidth = 532, HighPanelHeight = 285;
constexpr int SpelPanelWidth = 1000;
constexpr int BannerWidth = 400;
} // namespace

Placement placeFor(int width, int height) {
    Placement p;
    const int halfW = width / 2;
    const int halfH = height / 2;
    // This corner comes first because most of the others are offsets from it: for 1024 x 768 it is
    // (12, 128), which puts PanelStrack at (21, 165) and imageanim at (312, 3).
    p.NewPanel = {halfW - NewPanelWidth / 2, halfH - NewPanelHeight / 2 + 20};
    p.HighPanel = {halfW - HighPanelWidth / 2, halfH - HighPanelHeight / 2 + 5};
    p.SpelPanel = {halfW - SpelPanelWidth / 2, p.NewPanel.y};
    p.PanelError = {p.NewPanel.x + 1, p.NewPanel.y + 1};
    p.PanelPlayer = {p.NewPanel.x + 1, p.NewPanel.y + 1};
    p.PanelStrack = {p.PanelPlayer.x + 8, p.PanelPlayer.y + 36};
    p.PanelVal = {p.NewPanel.x, p.NewPanel.y - 43};
    p.Paneltext = {p.NewPanel.x + 100, p.NewPanel.y - 30};
    p.imageanim = {halfW - BannerWidth / 2, p.NewPanel.y - 125};
    return p;
}

} // namespace core
