#!/usr/bin/env bash
# Draws the program's libraries and what each links, from CMake's own view of the targets, into
# docs/layers.dot and docs/layers.svg. Run it again when a library or a link changes.
# Needs graphviz (dot) besides what the build needs.
set -euo pipefail
cd "$(dirname "$0")/.."

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cat >"$out/CMakeGraphVizOptions.cmake" <<'OPTIONS'
set(GRAPHVIZ_GRAPH_NAME "kelvor-ledger")
set(GRAPHVIZ_EXTERNAL_LIBS FALSE)
set(GRAPHVIZ_GENERATE_PER_TARGET FALSE)
set(GRAPHVIZ_GENERATE_DEPENDERS FALSE)
set(GRAPHVIZ_IGNORE_TARGETS "^test_" "^kelvor_test_" "^kelvor_pch_" "bench" "^phone-page-shot$" "^hostile-driver$" "^screenshot-tour$" "^kelvor-ledger-manpage$" "^fuzz_" "_autogen" "_resources_" "^Qt6::")
OPTIONS
cmake -S . -B "$out/build" -DCMAKE_BUILD_TYPE=Release --graphviz="$out/graph.dot" >/dev/null
cp "$out/CMakeGraphVizOptions.cmake" "$out/build/" 2>/dev/null || true
(cd "$out/build" && cmake --graphviz="$out/graph.dot" . >/dev/null)
# Shorter labels: the layer, not the target name; and no legend.
sed -e '/subgraph clusterLegend/,/^}/d' -e 's/label = "kelvor_ui_\([a-z]*\)"/label = "ui\/\1"/' -e 's/label = "kelvor_\([a-z_]*\)"/label = "\1\/"/' \
    "$out/graph.dot" >"$out/labelled.dot"
# The layers stand on the ground: platform/ at the bottom, each library above what it links. The
# feature libraries share one row above store/, also service/, which builds on db/ alone.
features=$(awk -F'"' '/label = "(bill|report|service)\/"/ { printf "\"%s\"; ", $2 }' "$out/labelled.dot")
sed -e "\$i\\    { rank = same; $features}" "$out/labelled.dot" >docs/layers.dot
dot -Tsvg -Grankdir=TB docs/layers.dot -o docs/layers.svg
echo "docs/layers.dot and docs/layers.svg written"
