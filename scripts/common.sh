# Shared steps of scripts/run and scripts/test: install what is missing, configure, build.
ZENTILE_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# zentile_install_packages [LIST...]: installs what the package lists in scripts/ name
# (packages.txt when none is named) and this machine lacks. A line is a package, or a
# package and a command ("npm npm"): then a machine where that command already runs (npm
# bundled with another build of Node.js, say) does not need the package.
zentile_install_packages() {
    local missing=() pkg cmd line list
    for list in "${@:-packages.txt}"; do
        while read -r line; do
            line="${line%%#*}"
            read -r pkg cmd _ <<< "$line" || true
            [ -n "$pkg" ] || continue
            if [ -n "$cmd" ] && command -v "$cmd" > /dev/null; then
                continue
            fi
            if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
                missing+=("$pkg")
            fi
        done < "$ZENTILE_ROOT/scripts/$list"
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# zentile_build PRESET [CMAKE-ARG...]: configure and build one preset; the
# arguments (such as -DZK_WERROR=ON) go to the configure step.
zentile_build() {
    local preset="$1"
    shift
    cmake --preset "$preset" -S "$ZENTILE_ROOT" "$@" >/dev/null
    cmake --build --preset "$preset"
}

# zentile_build_game: configures build/ without the tests and benchmarks when it is new, and
# builds only the game and its data/ (what a player needs; the test tools need not be there).
zentile_build_game() {
    if [ ! -f "$ZENTILE_ROOT/build/CMakeCache.txt" ]; then
        cmake --preset play -S "$ZENTILE_ROOT" >/dev/null
    fi
    cmake --build "$ZENTILE_ROOT/build" --target zentile assets
}
