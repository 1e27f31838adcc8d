#!/usr/bin/env bash
# Velorine's two commands:
#   ./velorine.sh        installs what is missing, builds a release build and starts Velorine
#   ./velorine.sh test   installs what is missing, builds the test build (sanitizers) and runs every test
#                        (further arguments go to ctest, e.g. -R Salon; VELORINE_JOBS limits parallel jobs)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
mode="${1:-run}"

# Debian 12 packages the build, the application and the tests need.
packages=(
  g++ cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-pdf-dev qt6-svg-dev qt6-image-formats-plugins libgl-dev
  libsqlite3-dev libzip-dev zlib1g-dev libpugixml-dev libqpdf-dev libicu-dev libsimdjson-dev libssl-dev
  libseccomp-dev libfontconfig-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libxcb1-dev libxcb-damage0-dev
  xvfb xauth qpdf poppler-utils sqlite3 unzip fonts-dejavu-core fonts-dejavu-extra
)
# Only the tests need these: they check the desktop entry with the desktop's own tools, read the
# written workbooks back through LibreOffice Calc, and
# draw documents in scripts the DejaVu fonts lack (CJK, Korean, Devanagari, Bengali, Tamil, Thai),
# with a colour emoji typeface, which a PDF cannot embed, and with an outline one, which it can;
# and again under the Noto families a Debian, Ubuntu or Fedora desktop comes with.
test_packages=(libreoffice-calc-nogui desktop-file-utils libglib2.0-bin
  fonts-droid-fallback fonts-lexi-gulim fonts-lohit-deva fonts-lohit-beng-bengali fonts-lohit-taml
  fonts-tlwg-loma-ttf fonts-noto-color-emoji fonts-symbola
  fonts-noto-core fonts-noto-cjk fonts-noto-extra fonts-hack fonts-ipafont-gothic)

install_missing_packages() {
  local missing=()
  local pkg status
  for pkg in "${packages[@]}"; do
    status="$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)"
    [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
  done
  [[ ${#missing[@]} -eq 0 ]] && return 0
  local sudo=()
  if [[ "$(id -u)" -ne 0 ]]; then
    if ! command -v sudo > /dev/null 2>&1; then
      # Without sudo only the system's administrator can install them.
      echo "Velorine needs these packages, which are not installed: ${missing[*]}" >&2
      echo "Ask the computer's administrator to install them, or install them as root with:" >&2
      echo "  apt-get install --no-install-recommends ${missing[*]}" >&2
      exit 1
    fi
    sudo=(sudo)
  fi
  echo "Velorine: installing missing packages: ${missing[*]}"
  "${sudo[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}

configure_ccache() {
  # A fresh clone in another folder reuses the objects compiled for this one.
  export CCACHE_BASEDIR="$root"
  export CCACHE_NOHASHDIR=1
  export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
  export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
}

build() {
  local dir="$1"; shift
  configure_ccache
  if [[ ! -f "$dir/build.ninja" ]]; then
    # Configuring says a lot; it is kept in a log and shown only when it fails.
    mkdir -p "$dir"
    if ! cmake -S "$root" -B "$dir" -G Ninja -Wno-dev "$@" > "$dir/configure.log" 2>&1; then
      cat "$dir/configure.log" >&2
      exit 1
    fi
  fi
  # CMake's moc step does not notice newly added headers on its own: when the list of source
  # files has changed since the last build, its stamps are dropped so that it scans them again.
  local sources
  sources="$(cd "$root" && find core ui tests bench tools -name '*.h' -o -name '*.cpp' | LC_ALL=C sort | cksum)"
  if [[ "$sources" != "$(cat "$dir/.velorine-sources" 2>/dev/null || true)" ]]; then
    find "$dir" -path '*_autogen/timestamp' -delete 2>/dev/null || true
    printf '%s\n' "$sources" > "$dir/.velorine-sources"
  fi
  cmake --build "$dir" --parallel "${VELORINE_JOBS:-$(nproc)}"
}

case "$mode" in
  run)
    # Said before anything is installed or built: without a display the window cannot be shown.
    if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
      echo "There is no display to show Velorine's window on."
      echo "Run ./velorine.sh from a desktop session, or set DISPLAY to an X server."
      exit 1
    fi
    install_missing_packages
    build "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DVELORINE_TESTS=OFF -DVELORINE_BENCHMARKS=OFF
    exec "$root/build/release/ui/velorine"
    ;;
  test)
    packages+=("${test_packages[@]}")
    install_missing_packages
    build "$root/build/test" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELORINE_SANITIZE=ON
    scratch="$(mktemp -d)"
    trap 'rm -rf "$scratch"' EXIT
    mkdir -p "$scratch/data" "$scratch/config" "$scratch/cache" "$scratch/runtime" "$scratch/tmp"
    chmod 700 "$scratch/runtime"
    # What the tests and the programs they start make in the temporary folder goes with the run,
    # even from a test that was killed or crashed.
    export TMPDIR="$scratch/tmp"
    export QT_QPA_PLATFORM=offscreen TZ=Europe/London LANG=C.UTF-8 LC_ALL=C.UTF-8
    export XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config"
    export XDG_CACHE_HOME="$scratch/cache" XDG_RUNTIME_DIR="$scratch/runtime"
    export ASAN_OPTIONS="detect_leaks=0:abort_on_error=0" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    ctest --test-dir "$root/build/test" --output-on-failure --parallel "${VELORINE_JOBS:-$(nproc)}" --timeout 600 "${@:2}"
    ;;
  *)
    echo "usage: ./velorine.sh [test]" >&2
    exit 2
    ;;
esac
