# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the install tests: a checker that reports every failed expectation and a fresh
# install of the build into a temporary prefix.
set -uo pipefail

failures=0
check() {
    local what="$1"
    shift
    if "$@"; then
        echo "ok: $what"
    else
        echo "FAILED: $what" >&2
        failures=$((failures + 1))
    fi
}
finish() {
    if [ "$failures" -gt 0 ]; then
        echo "$failures expectation(s) failed" >&2
        exit 1
    fi
}

# install_into BUILD PREFIX
install_into() {
    cmake --install "$1" --prefix "$2" >/dev/null || { echo "cmake --install failed" >&2; exit 1; }
}

tmp="$(mktemp -d)"
trap 'chmod -R u+w "$tmp"; rm -rf "$tmp"' EXIT
