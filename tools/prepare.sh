# Shared by run.sh, test.sh and .ci/run: install the missing Debian packages, then configure and build a preset.

# Installs every package of packages.txt that dpkg does not know as installed; updates the lists only then.
install_missing_packages() {
    local missing=()
    local package
    while read -r package; do
        [[ -z "$package" || "$package" == \#* ]] && continue
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$package")
        fi
    done < packages.txt
    ((${#missing[@]} == 0)) && return 0
    echo "Installing: ${missing[*]}" >&2
    local sudo=()
    ((EUID == 0)) || sudo=(sudo)
    "${sudo[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# Configures (once) and builds everything of a preset.
build_preset() {
    local preset="$1"
    if [[ ! -f "build/$preset/build.ninja" ]]; then
        cmake --preset "$preset"
    fi
    cmake --build --preset "$preset" -j "${TEMBRIL_JOBS:-$(nproc)}"
}

prepare_release() {
    install_missing_packages
    build_preset release
}
