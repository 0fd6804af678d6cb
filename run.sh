#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the game and starts it in its working directory run/.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/scripts/setup.sh"
teskra_install_packages
teskra_build
run_dir="$(teskra_prepare_run_dir)"
cd "$run_dir"
exec "$TESKRA_BUILD/TeskraEarth"
