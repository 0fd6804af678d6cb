#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# CI stage: the README's commands and the Debian package on a bare Debian 12 root.
set -euo pipefail
exec bash "$(dirname "${BASH_SOURCE[0]}")/../fresh-machine-check.sh"
