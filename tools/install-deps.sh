#!/usr/bin/env bash
# Installs the Debian packages and npm modules the build and the tests need, skipping what is
# already there. Uses sudo for apt-get when not running as root.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake ninja-build pkg-config git ca-certificates curl
  nlohmann-json3-dev libcurl4-openssl-dev libarchive-dev libzstd-dev libbrotli-dev libsodium-dev
  libgtest-dev libgmock-dev
  libgtk-3-dev libwebkit2gtk-4.1-dev
  webkit2gtk-driver xvfb xauth xdotool x11-apps dbus-x11 at-spi2-core
  minisign xclip
  nodejs npm
)

missing=()
for p in "${packages[@]}"; do
  # nodejs/npm may come from elsewhere (nvm, a tarball); a working command is enough.
  if [[ $p == nodejs ]] && command -v node >/dev/null; then continue; fi
  if [[ $p == npm ]] && command -v npm >/dev/null; then continue; fi
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "Installing Debian packages: ${missing[*]}"
  sudo_cmd=()
  if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The bundler needs Node.js 20.19 or newer; Debian 12's own nodejs is 18. Say so here rather than
# let the web UI build fail later with a bundler error.
if ! node -e '
  const [major, minor] = process.versions.node.split(".").map(Number);
  process.exit(major > 20 || (major === 20 && minor >= 19) ? 0 : 1);
'; then
  echo "Node.js $(node --version) is too old: the web UI build needs Node.js 20.19 or newer." >&2
  exit 1
fi

# npm ci only when the lock file changed since the last install.
stamp=frontend/node_modules/.installed-lock
if [[ ! -f $stamp ]] || ! cmp -s frontend/package-lock.json "$stamp"; then
  (cd frontend && npm ci --no-audit --no-fund)
  cp frontend/package-lock.json "$stamp"
fi
