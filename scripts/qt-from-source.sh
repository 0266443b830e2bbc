# Sourced, not run: building a Qt of the host's version from Debian's own source package, for a
# platform that Debian ships no Qt for, and keeping it in a cache outside the tree. Two steps:
#   qt_fetch_source            unpacks Debian's qt6-base source of the host Qt's version, once, and
#                              sets QT_SOURCE_DIR and QT_VERSION;
#   qt_build_cached NAME FLAGS configures, builds and installs qtbase with those CMake flags into
#                              a folder named by NAME, the version and a hash of the flags, unless
#                              one is there already, and sets QT_PREFIX.
# cmake_build_cached does the same for any CMake project (GoogleTest, for one).
# Build output goes to a log in the cache; a failure prints its end.

TAVIRNA_CACHE=${XDG_CACHE_HOME:-$HOME/.cache}/tavirna-melskost

# The host's Qt, which a cross-built Qt needs for its tools (moc, rcc, uic): its Debian source
# package and version.
qt_host_version() {
    dpkg-query -W -f='${source:Package} ${source:Version}' qt6-base-dev
}

# Runs apt-get with source lists of its own, the deb-src twins of the machine's deb lines, and with
# lists and caches in our cache folder: the machine's apt setup and state stay as they are.
qt_private_apt() {
    local apt=$TAVIRNA_CACHE/apt
    mkdir -p "$apt/parts" "$apt/lists/partial" "$apt/cache/archives/partial"
    rm -f "$apt/parts/"*
    if [[ -f /etc/apt/sources.list ]]; then
        sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list >"$apt/sources.list"
    else
        : >"$apt/sources.list"
    fi
    local f
    for f in /etc/apt/sources.list.d/*.list; do
        [[ -e $f ]] || continue
        sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >"$apt/parts/$(basename "$f")"
    done
    for f in /etc/apt/sources.list.d/*.sources; do
        [[ -e $f ]] || continue
        sed 's/^Types:.*/Types: deb-src/' "$f" >"$apt/parts/$(basename "$f")"
    done
    # Under root apt downloads as _apt, who cannot enter a home folder; these files are ours.
    apt-get -q \
        -o Dir::Etc::SourceList="$apt/sources.list" \
        -o Dir::Etc::SourceParts="$apt/parts" \
        -o Dir::State::Lists="$apt/lists" \
        -o Dir::Cache="$apt/cache" \
        -o APT::Sandbox::User="$(id -un)" \
        "$@"
}

qt_fetch_source() {
    local package version
    read -r package version <<<"$(qt_host_version)"
    [[ $package == qt6-base ]] || { echo "qt6-base-dev comes from $package, not qt6-base" >&2; return 1; }
    QT_VERSION=${version%%[+~-]*}
    QT_SOURCE_DIR=$TAVIRNA_CACHE/source/$package-$version
    [[ -f $QT_SOURCE_DIR/.unpacked ]] && return 0

    echo "Fetching Debian's source of $package $version"
    local download=$TAVIRNA_CACHE/source/download
    rm -rf "$download" "$QT_SOURCE_DIR"
    mkdir -p "$download"
    qt_private_apt update >"$download/update.log" 2>&1 || { tail -20 "$download/update.log" >&2; return 1; }
    (cd "$download" && qt_private_apt source --download-only "$package=$version") >"$download/source.log" 2>&1 \
        || { tail -20 "$download/source.log" >&2; return 1; }
    # Unpacked with Debian's patches applied: the very source of the host's Qt.
    dpkg-source -x "$download/${package}_${version#*:}.dsc" "$QT_SOURCE_DIR.partial" >"$download/unpack.log" 2>&1 \
        || { tail -20 "$download/unpack.log" >&2; return 1; }
    mv "$QT_SOURCE_DIR.partial" "$QT_SOURCE_DIR"
    touch "$QT_SOURCE_DIR/.unpacked"
    rm -rf "$download"
}

# The hash covers the flags; a toolchain file counts by its text, not by its path, so that every
# clone of the tree shares one Qt and a change of compiler settings builds anew.
qt_flags_hash() {
    local flag
    for flag in "$@"; do
        if [[ $flag == -DCMAKE_TOOLCHAIN_FILE=* ]]; then
            cat "${flag#*=}"
        else
            printf '%s\n' "$flag"
        fi
    done | sha256sum | cut -c1-16
}

# Configures, builds and installs the CMake project in SOURCE with FLAGS into
# $TAVIRNA_CACHE/NAME-VERSION-HASH, unless a complete one is there; sets CACHED_PREFIX.
cmake_build_cached() {
    local name=$1 version=$2 source=$3
    shift 3
    local key
    key=$name-$version-$(qt_flags_hash "$@")
    CACHED_PREFIX=$TAVIRNA_CACHE/$key
    if [[ -f $CACHED_PREFIX/.complete ]]; then
        echo "Using the cached $name $version in $CACHED_PREFIX"
        return 0
    fi

    local build=$TAVIRNA_CACHE/build/$key
    local log=$TAVIRNA_CACHE/build/$key.log
    echo "Building $name $version into $CACHED_PREFIX (log: $log)"
    rm -rf "$build" "$CACHED_PREFIX"
    mkdir -p "$build"
    local start=$SECONDS
    # Only the flags count: the caller's CFLAGS, CXXFLAGS and LDFLAGS (CI's -Werror) do not reach it.
    {
        env -u CFLAGS -u CXXFLAGS -u CPPFLAGS -u LDFLAGS \
            cmake -S "$source" -B "$build" -G Ninja -DCMAKE_INSTALL_PREFIX="$CACHED_PREFIX" "$@" &&
            cmake --build "$build" --parallel "${TAVIRNA_BUILD_JOBS:-$(nproc)}" &&
            cmake --install "$build"
    } >"$log" 2>&1 || { tail -40 "$log" >&2; return 1; }
    printf '%s\n' "$@" >"$CACHED_PREFIX/configure-flags.txt"
    touch "$CACHED_PREFIX/.complete"
    # A build tree is many times the size of what it installs, and nothing needs it again.
    rm -rf "$build"
    echo "Built $name $version in $((SECONDS - start)) s"
}

# qtbase from the source that qt_fetch_source unpacked, into $TAVIRNA_CACHE/qt-NAME-...
qt_build_cached() {
    local name=$1
    shift
    cmake_build_cached "qt-$name" "$QT_VERSION" "$QT_SOURCE_DIR" "$@"
    QT_PREFIX=$CACHED_PREFIX
    # Qt's licence texts, which a package of a statically linked program ships.
    if [[ ! -d $QT_PREFIX/licenses ]]; then
        cp -r "$QT_SOURCE_DIR/LICENSES" "$QT_PREFIX/licenses.partial"
        mv "$QT_PREFIX/licenses.partial" "$QT_PREFIX/licenses"
    fi
}
