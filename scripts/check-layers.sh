#!/usr/bin/env bash
# Fails when a file of src/core includes a header of a layer above its own (the order is in
# cmake/KorvaneLayers.cmake), or a header of the windows, the shell or the tools.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -DSOURCE_DIR="$PWD" -P cmake/CheckLayers.cmake
echo "Layers: every include of src/core follows the layer order."
