#!/usr/bin/env bash
# Times the generator: writes all of data/ a few times into a scratch folder
# and reports the slowest run, failing if it takes 10 seconds or more.
# Usage: tools/assetgen/measure.sh BUILD/assetgen [RUNS]
set -euo pipefail
assetgen="${1:?usage: measure.sh PATH/TO/assetgen [RUNS]}"
runs="${2:-5}"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
slowest=0
for ((i = 0; i < runs; i++)); do
    start=$(date +%s%N)
    "$assetgen" --out "$scratch/data"
    ms=$(( ($(date +%s%N) - start) / 1000000 ))
    (( ms > slowest )) && slowest=$ms
done
echo "assetgen --out: slowest of $runs runs ${slowest} ms ($(du -sk "$scratch/data" | cut -f1) KB written)"
(( slowest < 10000 ))
