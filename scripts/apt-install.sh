# Sourced by the setup scripts: Debian packages installed only when missing,
# with the package lists updated at most once.

apt_sudo=""
if [ "$(id -u)" -ne 0 ]; then
  apt_sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
apt_updated=false

installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

# Installs every package named, if any is.
install_packages() {
  if [ $# -eq 0 ]; then
    return 0
  fi
  echo "setup: installing $*" >&2
  if ! $apt_updated; then
    $apt_sudo apt-get update -qq
    apt_updated=true
  fi
  $apt_sudo apt-get install -y -qq --no-install-recommends "$@" >/dev/null
}

# Installs those of the named packages that are missing.
install_missing() {
  local missing=() p
  for p in "$@"; do
    installed "$p" || missing+=("$p")
  done
  install_packages "${missing[@]}"
}
