#!/usr/bin/env bash
# Regenerates every picture and sound under assets/ and the review sheet, then rebuilds.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
build/tools/asset_generator/make_assets --out assets --sheet docs/contact_sheet.png
cmake --build build
