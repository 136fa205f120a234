#!/usr/bin/env bash
# Runs the zorvanectl examples of the README (its ```sh blocks under "## zorvanectl"), in order and
# exactly as written, from a fresh folder in which build/ is this build folder, with a runtime folder
# of their own. The first that fails fails the test.   readme_examples_test.sh README BUILD_FOLDER
set -euo pipefail
readme=$1 build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
ln -s "$build" "$work/build"

awk '/^## / { section = /^## zorvanectl/ }
     section && /^```sh$/ { block = 1; next }
     block && /^```$/ { block = 0; next }
     block' "$readme" >"$work/examples.sh"
if ! grep -q zorvanectl "$work/examples.sh"; then
  echo "no zorvanectl examples found in $readme"
  exit 1
fi
cd "$work"
XDG_RUNTIME_DIR="$work/runtime" bash -e -x examples.sh </dev/null
echo "every README example of zorvanectl ran"
