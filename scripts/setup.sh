#!/usr/bin/env bash
# Installs every Debian package that the build, the tests, the benchmarks,
# the fuzzers and the checks of the installed files need, and only those that
# are missing. Safe to run every time. Packages named as arguments are
# installed too (scripts/package.sh adds the Debian packaging tools).
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libpng-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang
  desktop-file-utils appstream mandoc groff-base
  xvfb x11-utils x11-apps xdotool openbox netpbm
  "$@"
)

source "$(dirname "${BASH_SOURCE[0]}")/apt-install.sh"
install_missing "${packages[@]}"

# The fuzzers' runtime (libFuzzer and the sanitizers for clang) is packaged
# per clang version: take the one that matches the clang just installed.
clang_major=$(clang -dumpversion | cut -d. -f1)
install_missing "libclang-rt-${clang_major}-dev"
