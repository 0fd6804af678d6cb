# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that check screenshots with ImageMagick.
#
#   teskra_differing A B                the number of pixels in which two images of one size differ
#   teskra_count_pixels IMAGE... [OP...] the white pixels of the (black and white) result of
#                                       `convert IMAGE... OP...`
#   teskra_colours IMAGE [OP...]        the number of distinct colours of that result
#   teskra_menu_strip                   the menu's strip across the top of a 1024 x 768 screen at
#                                       scale 1 (a crop geometry): no animation in it
teskra_menu_strip=1024x40+0+95

teskra_differing() {
    compare -metric AE "$1" "$2" null: 2>&1 || true
}

teskra_count_pixels() {
    convert "$@" -format '%[fx:round(mean*w*h)]' info:
}

teskra_colours() {
    convert "$@" -format %k info:
}
