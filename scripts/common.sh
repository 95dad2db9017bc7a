# Shared by the scripts: package installation, builds, the Wine prefix and the private network.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
JOBS=${JOBS:-$(nproc)}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEPREFIX=${WINEPREFIX:-$ROOT/build/wine}
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/zentrik-ccache}
# Paths relative to the checkout, so that several checkouts share one cache.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$ROOT}

as_root() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }

# apt-get update takes the lists' lock without waiting, whatever DPkg::Lock::Timeout says, so
# an update that another one holds off is tried again, for up to ten minutes; any other
# failure ends it at once.
apt_update_waiting() {
  local deadline=$((SECONDS + 600)) err
  while :; do
    if err=$(as_root env LC_ALL=C apt-get update -qq 2>&1 >/dev/null); then
      [ -z "$err" ] || echo "$err" >&2
      return 0
    fi
    if [[ $err == *"Could not get lock"* ]] && [ "$SECONDS" -lt "$deadline" ]; then
      sleep 2
      continue
    fi
    echo "$err" >&2
    return 1
  done
}

# Installs what is missing from one package list (scripts/packages.txt or the given file).
install_packages() {
  local list=${1:-$ROOT/scripts/packages.txt} missing=()
  while read -r pkg; do
    [ -z "$pkg" ] || [[ $pkg == \#* ]] && continue
    # A package removed without purging is still known to dpkg, with its settings only.
    [ "$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null)" = "install ok installed" ] || missing+=("$pkg")
  done <"$list"
  if [ ${#missing[@]} -gt 0 ]; then
    echo "installing: ${missing[*]}"
    # Another install may hold the package manager's lock: wait for it rather than fail.
    local lock_wait=(-o DPkg::Lock::Timeout=600)
    apt_update_waiting
    # No service may start on installation; a policy the machine had already stays.
    local own_policy=0
    if [ ! -e /usr/sbin/policy-rc.d ]; then
      printf '#!/bin/sh\nexit 101\n' | as_root tee /usr/sbin/policy-rc.d >/dev/null
      as_root chmod +x /usr/sbin/policy-rc.d
      own_policy=1
    fi
    DEBIAN_FRONTEND=noninteractive as_root apt-get "${lock_wait[@]}" install -y -qq \
      --no-install-recommends "${missing[@]}" >/dev/null
    if [ "$own_policy" = 1 ]; then as_root rm -f /usr/sbin/policy-rc.d; fi
  fi
}

# Some peers conflict as packages with others that are installed (one FTP or TFTP server at
# a time): the packages of this list are fetched and unpacked under build/peer-packages
# instead, and run from there. Fetching needs the network, so it happens before the namespace.
unpack_packages() {
  local list=$1 cache="$ROOT/build/peer-packages" pkg
  while read -r pkg; do
    [ -z "$pkg" ] || [[ $pkg == \#* ]] && continue
    [ -f "$cache/$pkg/.unpacked" ] && continue
    echo "unpacking: $pkg"
    mkdir -p "$cache" && rm -rf "${cache:?}/$pkg" "$cache/${pkg}"_*.deb
    (cd "$cache" && apt-get download -qq "$pkg") &&
      dpkg-deb -x "$cache/${pkg}"_*.deb "$cache/$pkg" && touch "$cache/$pkg/.unpacked" || return 1
  done <"$list"
}

build_preset() {
  local preset=$1
  cmake --preset "$preset" -S "$ROOT" >/dev/null
  cmake --build "$ROOT/build/$preset" -j "$JOBS"
}

# A Wine prefix of our own, without a display driver so hidden windows need no X server.
ensure_wine_prefix() {
  if [ ! -f "$WINEPREFIX/.zentrik-ready" ]; then
    mkdir -p "$WINEPREFIX"
    wineboot -i >/dev/null 2>&1 || true
    wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
    wineserver -w || true
    touch "$WINEPREFIX/.zentrik-ready"
  fi
}

# A Wine server of this namespace's own, with Wine's services already running. The services
# start with the first Wine program and keep its output open for as long as they run, so a
# test that started them would seem to run until the last test ended; started here, with no
# output, and kept by a persistent server, they hold nothing open. For in_private_net commands.
FRESH_WINE_SERVER='wineserver -k 2>/dev/null || true; wineserver -p; wine cmd /c exit </dev/null >/dev/null 2>&1 || true'

# Runs a command in a private network namespace with only loopback.
in_private_net() {
  local inner="ip link set lo up && $*"
  if [ "$(id -u)" = 0 ]; then
    unshare -n bash -c "$inner"
  else
    unshare -rn bash -c "$inner"
  fi
}

# The DLL imports system libraries only and exports the components' entry points only.
check_dll_interface() {
  local dll=$1 dump bad exports expected
  dump=$(x86_64-w64-mingw32-objdump -p "$dll")
  bad=$(grep 'DLL Name:' <<<"$dump" | awk '{print $3}' |
    grep -viE '^(kernel32|user32|ws2_32|advapi32|msvcrt)\.dll$' || true)
  if [ -n "$bad" ]; then echo "zentrik.dll imports non-system libraries: $bad" >&2; return 1; fi
  exports=$(awk '/\[Ordinal\/Name Pointer\] Table/{f=1; next} f && NF == 0 {exit} f {print $NF}' <<<"$dump" | sort)
  # The ten entry points of every component the public headers declare, and nothing else.
  expected=$(sed -n 's/^ZK_DECLARE_COMPONENT(\([A-Za-z0-9]*\)).*/\1/p' "$ROOT"/include/zentrik/*.h |
    while read -r c; do
      printf '%s\n' "${c}_"{Create,Destroy,Get,Set,Do,CheckIndex,GetLastError,GetLastErrorCode,StaticInit,StaticDestroy}
    done | sort)
  if [ "$(wc -l <<<"$expected")" -ne 440 ]; then
    echo "the headers declare $(($(wc -l <<<"$expected") / 10)) components, not 44" >&2
    return 1
  fi
  bad=$(comm -3 <(echo "$expected") <(echo "$exports") | sed 's/^\t/unexpected: /; s/^\([^u]\)/missing: \1/')
  if [ -n "$bad" ]; then echo "zentrik.dll does not export exactly the 440 entry points:" >&2; echo "$bad" >&2; return 1; fi
  echo "zentrik.dll: system imports only, exactly the 440 entry points of 44 components"
}
