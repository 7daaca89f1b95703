#!/usr/bin/env bash
# Installs every Debian package the build, the program and the tests need.
# Idempotent: does nothing when all are present.
set -euo pipefail

PACKAGES=(
  build-essential clang cmake ninja-build ccache mold pkg-config git
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-psql
  libqt6printsupport6 libqt6test6 libgl-dev
  qtkeychain-qt6-dev libpq-dev qt6-translations-l10n
  libsodium-dev libxlsxwriter-dev libfreexl-dev zlib1g-dev libcurl4-openssl-dev libsqlite3-dev
  postgresql postgresql-contrib
  fonts-liberation2
  python3 python3-openpyxl python3-xlwt poppler-utils
  xvfb xauth openbox x11-utils
  # Programs the tests call: openssl (the SMTP test server's certificate), nm and
  # c++filt (the name checks), runuser (the PostgreSQL fixture as root).
  openssl binutils util-linux
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg -s "$p" >/dev/null 2>&1 || ! dpkg -s "$p" 2>/dev/null | grep -q '^Status: install ok installed'; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# Another apt or dpkg run (an unattended upgrade) holds its lock: waited for, 10 minutes at most.
LOCK_WAIT=(-o DPkg::Lock::Timeout=600)
$SUDO apt-get "${LOCK_WAIT[@]}" update -q
$SUDO apt-get "${LOCK_WAIT[@]}" install -y -q --no-install-recommends "${missing[@]}"
