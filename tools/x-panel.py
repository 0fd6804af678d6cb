#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# A desktop's pieces for tests under X (DISPLAY names the server).
#
#   tools/x-panel.py [HEIGHT]                    a panel: a dock window across the top of the
#       screen, HEIGHT pixels (default 32), painted pure magenta (a colour the game never
#       shows), that reserves its strip with _NET_WM_STRUT_PARTIAL as desktop panels do. Prints
#       "ready" once it is mapped, then stays until it is killed.
#   tools/x-panel.py --leave-full-screen WINDOW  asks the window manager to take WINDOW (an id)
#       out of full screen, as its own keys do (an EWMH _NET_WM_STATE message).
import sys

from Xlib import X, Xatom, Xutil, display
from Xlib.protocol import event


def panel(height):
    d = display.Display()
    screen = d.screen()
    width = screen.width_in_pixels
    colour = screen.default_colormap.alloc_color(0xFFFF, 0, 0xFFFF).pixel
    window = screen.root.create_window(0, 0, width, height, 0, screen.root_depth, X.InputOutput,
                                       X.CopyFromParent, background_pixel=colour,
                                       event_mask=X.StructureNotifyMask)
    atom = d.intern_atom
    window.set_wm_name("test panel")
    window.set_wm_class("panel", "TestPanel")
    # Its own place, as a panel asks: the window manager leaves it there.
    window.set_wm_normal_hints(flags=Xutil.USPosition | Xutil.PPosition | Xutil.PSize, x=0, y=0,
                               width=width, height=height)
    window.change_property(atom("_NET_WM_WINDOW_TYPE"), Xatom.ATOM, 32,
                           [atom("_NET_WM_WINDOW_TYPE_DOCK")])
    # left, right, top, bottom; then the start and end of each strip along its edge.
    window.change_property(atom("_NET_WM_STRUT"), Xatom.CARDINAL, 32, [0, 0, height, 0])
    window.change_property(atom("_NET_WM_STRUT_PARTIAL"), Xatom.CARDINAL, 32,
                           [0, 0, height, 0, 0, 0, 0, 0, 0, width - 1, 0, 0])
    window.map()
    d.flush()
    while True:
        if d.next_event().type == X.MapNotify:
            print("ready", flush=True)


def leave_full_screen(window_id):
    d = display.Display()
    window = d.create_resource_object("window", window_id)
    remove, source_is_pager = 0, 2
    message = event.ClientMessage(window=window, client_type=d.intern_atom("_NET_WM_STATE"),
                                  data=(32, [remove, d.intern_atom("_NET_WM_STATE_FULLSCREEN"), 0,
                                             source_is_pager, 0]))
    d.screen().root.send_event(message,
                               event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
    d.flush()


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "--leave-full-screen":
        leave_full_screen(int(sys.argv[2], 0))
    else:
        panel(int(sys.argv[1]) if len(sys.argv) > 1 else 32)
