#!/usr/bin/env bash
# Sets up a fresh machine, builds Quiddex and starts it.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/install-deps.sh"
"$here/scripts/build.sh" "$here/build/release" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQDX_BUILD_TESTS=OFF
exec "$here/build/release/bin/quiddex" "$@"
