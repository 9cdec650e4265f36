#!/usr/bin/env bash
# Installs the XML libraries the benchmark compares against. expat and libxml2
# development packages are expected to be present already; they are listed too
# so that a fresh machine gets everything in one go.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/tools/need-packages.sh" --no-install-recommends \
    libpugixml-dev libtinyxml2-dev libexpat1-dev libxml2-dev libbenchmark-dev
