#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Quiddex needs.
# Safe to run again: packages already present are skipped.
set -euo pipefail

packages=(
  # build
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  # program and library
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libzip-dev libxml2-dev libxslt1-dev libsqlite3-dev
  libqpdf-dev libtag1-dev libgmime-3.0-dev libpff-dev libbfio-dev libssl-dev zlib1g-dev
  shared-mime-info xdg-user-dirs xdg-utils
  # the icon themes the result lists fall back on outside a desktop session
  adwaita-icon-theme hicolor-icon-theme
  # tools that judge our files in the tests
  libimage-exiftool-perl python3 python3-olefile python3-openpyxl python3-docx python3-mutagen
  sqlite3 xsltproc libxml2-utils qpdf coreutils unzip python3-lxml
  # pages are judged in a real browser driven by selenium
  chromium chromium-driver python3-selenium
  # readers of personal-folders files: two views of the files our generator writes
  pst-utils pff-tools
  # LibreOffice reads back what we write into office documents; pdftotext reads its PDF pages
  libreoffice-writer libreoffice-calc poppler-utils
  # a fixed-pitch face with the metrics of the print font
  fonts-liberation2
  # a locale with a decimal comma is compiled by the tests to prove numbers ignore the locale
  locales
  # fuzzing runtime of clang, and the formatter that keeps the layout of .clang-format
  clang libclang-rt-14-dev clang-format
  # the compiler cache a rebuild of the same sources reuses
  ccache
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
