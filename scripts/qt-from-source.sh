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

# What every Qt built here is: qtbase's Core, Gui and Widgets, static, for size, and only what the
# game draws with. Each build's own flags come after these. The ON lines are what the game needs:
# had a feature below taken one of them with it, configuring fails instead of the game's build.
# Left out are the modules, widgets, dialogs, models and formats that the game never uses; with
# the build for size, that took 37 % off the Windows Qt's compile time (4619 s to 2912 s). The
# tool bar and the menu bar (and so the main window, which the tool bar needs) stay: Qt 6.4.2's
# widgets/compat/removed_api.cpp includes their headers whatever the features say.
QT_GAME_FLAGS=(
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=OFF
    -DQT_HOST_PATH=/usr
    "-DQT_HOST_PATH_CMAKE_DIR=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake"
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_BUILD_TESTS=OFF
    -DFEATURE_optimize_size=ON
    -DFEATURE_accessibility=ON
    -DFEATURE_inputdialog=ON
    -DFEATURE_messagebox=ON
    -DFEATURE_toolbar=ON
    -DFEATURE_menubar=ON
    -DFEATURE_jpeg=ON
    -DFEATURE_system_jpeg=OFF
    -DFEATURE_png=ON
    -DFEATURE_network=OFF
    -DFEATURE_sql=OFF
    -DFEATURE_xml=OFF
    -DFEATURE_dbus=OFF
    -DFEATURE_concurrent=OFF
    -DFEATURE_printsupport=OFF
    -DFEATURE_itemmodeltester=OFF
    -DFEATURE_gif=OFF
    -DFEATURE_movie=OFF
    -DFEATURE_pdf=OFF
    -DFEATURE_sessionmanager=OFF
    -DFEATURE_systemtrayicon=OFF
    -DFEATURE_cssparser=OFF
    -DFEATURE_textodfwriter=OFF
    -DFEATURE_textmarkdownreader=OFF
    -DFEATURE_textmarkdownwriter=OFF
    -DFEATURE_undocommand=OFF
    -DFEATURE_style_stylesheet=OFF
    -DFEATURE_graphicsview=OFF
    -DFEATURE_filedialog=OFF
    -DFEATURE_fscompleter=OFF
    -DFEATURE_colordialog=OFF
    -DFEATURE_fontdialog=OFF
    -DFEATURE_errormessage=OFF
    -DFEATURE_progressdialog=OFF
    -DFEATURE_wizard=OFF
    -DFEATURE_dockwidget=OFF
    -DFEATURE_statusbar=OFF
    -DFEATURE_mdiarea=OFF
    -DFEATURE_splashscreen=OFF
    -DFEATURE_calendarwidget=OFF
    -DFEATURE_datetimeedit=OFF
    -DFEATURE_fontcombobox=OFF
    -DFEATURE_textbrowser=OFF
    -DFEATURE_syntaxhighlighter=OFF
    -DFEATURE_keysequenceedit=OFF
    -DFEATURE_lcdnumber=OFF
    -DFEATURE_dial=OFF
    -DFEATURE_toolbox=OFF
    -DFEATURE_commandlinkbutton=OFF
    -DFEATURE_undoview=OFF
    -DFEATURE_treewidget=OFF
    -DFEATURE_tablewidget=OFF
    -DFEATURE_columnview=OFF
    -DFEATURE_datawidgetmapper=OFF
)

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

# A build folder keeps the paths of the Qt it was first configured with in its CMake cache; one
# made with another Qt (another version, other flags) is configured anew with this one.
qt_forget_other_qt() {
    local build=$1 prefix=$2
    if [[ -f $build/CMakeCache.txt ]] && ! grep -qx "Qt6_DIR:PATH=$prefix/lib/cmake/Qt6" "$build/CMakeCache.txt"; then
        echo "$build was configured with another Qt: configuring it anew"
        rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
    fi
}
