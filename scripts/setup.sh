#!/bin/sh
# Installs every Debian package the project needs. Quick when all is there.
set -eu

PACKAGES="
g++
cmake
ninja-build
pkg-config
libgtest-dev
libgmock-dev
libbenchmark-dev
libsqlite3-dev
sqlite3
unixodbc
unixodbc-dev
libsqliteodbc
libcurl4-openssl-dev
qt6-base-dev
libgl-dev
fonts-dejavu-core
fonts-wine
qt6-translations-l10n
file
dpkg-dev
acl
passwd
"

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

[ -z "$missing" ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing:$missing"
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing
