#!/usr/bin/env bash
# Builds qtbase of the host Qt's version from Debian's own source package, for a platform that
# Debian ships no Qt for, and keeps it in the cache outside the tree (scripts/cmake-cached.sh);
# prints the folder it is installed in on standard output, and what it does on standard error.
#   scripts/qt-from-source.sh NAME [--edit SCRIPT]... [CMAKE FLAGS...]
# NAME names the build in the cache (mingw-w64-x86_64, wasm-emscripten); its flags come after the
# game's own, QT_GAME_FLAGS below. With --edit, the build is of a copy of the source that each
# SCRIPT has edited first, in turn (run in the copy's root), and the scripts' texts are part of
# the build's name.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/tavirna-melskost
name=$1
shift
edits=()
while [[ ${1-} == --edit ]]; do
    edits+=("$(realpath "$2")")
    shift 2
done

# The host's Qt, which a cross-built Qt needs for its tools (moc, rcc, uic): its Debian source
# package and version, which the Qt built here is of.
read -r package version <<<"$(dpkg-query -W -f='${source:Package} ${source:Version}' qt6-base-dev)"
[[ $package == qt6-base ]] || { echo "qt6-base-dev comes from $package, not qt6-base" >&2; exit 1; }

# Runs apt-get with source lists of its own, the deb-src twins of the machine's deb lines, and with
# lists and caches in our cache folder: the machine's apt setup and state stay as they are.
qt_private_apt() {
    local apt=$cache/apt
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

# Unpacks Debian's qt6-base source of the host Qt's version into the cache, once, and prints
# where it is.
qt_fetch_source() {
    local source=$cache/source/$package-$version
    if [[ ! -f $source/.unpacked ]]; then
        qt_unpack_source "$package" "$version" "$source" >&2
    fi
    echo "$source"
}

qt_unpack_source() {
    local package=$1 version=$2 source=$3
    echo "Fetching Debian's source of $package $version"
    local download=$cache/source/download
    rm -rf "$download" "$source"
    mkdir -p "$download"
    qt_private_apt update >"$download/update.log" 2>&1 || { tail -20 "$download/update.log" >&2; return 1; }
    (cd "$download" && qt_private_apt source --download-only "$package=$version") >"$download/source.log" 2>&1 \
        || { tail -20 "$download/source.log" >&2; return 1; }
    # Unpacked with Debian's patches applied: the very source of the host's Qt.
    dpkg-source -x "$download/${package}_${version#*:}.dsc" "$source.partial" >"$download/unpack.log" 2>&1 \
        || { tail -20 "$download/unpack.log" >&2; return 1; }
    mv "$source.partial" "$source"
    touch "$source/.unpacked"
    rm -rf "$download"
}

# Makes a copy of the unpacked source that the scripts EDITS have edited, once for each text of
# the scripts, and prints where it is. The copy's files are hard links to the unpacked source's, so
# a script must replace a file (write a new one and move it over), never write into one.
qt_edited_source() {
    local source=$1 edit edited
    shift
    edited=$source-edit-$(cat "$@" | sha256sum | cut -c1-16)
    if [[ ! -f $edited/.edited ]]; then
        rm -rf "$edited.partial"
        cp -al "$source" "$edited.partial"
        for edit in "$@"; do
            echo "Editing a copy of Qt's source with $edit" >&2
            (cd "$edited.partial" && "$edit") >&2
        done
        mv "$edited.partial" "$edited"
        touch "$edited/.edited"
    fi
    echo "$edited"
}

# What every Qt built here is: qtbase's Core, Gui and Widgets, static, for size, and only what the
# game draws with. Each build's own flags come after these. The ON lines are what the game needs:
# had a feature below taken one of them with it, configuring fails instead of the game's build.
# Left out are the modules, widgets, dialogs, models and formats that the game never uses, which
# makes Qt smaller and quicker to build. The tool bar and the menu bar (and so the main window, which the tool bar needs) stay: Qt 6.4.2's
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

source=$(qt_fetch_source)
if ((${#edits[@]})); then
    source=$(qt_edited_source "$source" "${edits[@]}")
    # The edit names the build: Qt's CMake never reads this, and says so in the build's log.
    QT_GAME_FLAGS+=("-DTAVIRNA_QT_SOURCE_EDIT=${source##*-edit-}")
fi
prefix=$("$here/cmake-cached.sh" "qt-$name" "${version%%[+~-]*}" "$source" "${QT_GAME_FLAGS[@]}" "$@")
# Qt's licence texts, which a package of a statically linked program ships, and the source
# package that it was built from, which the package names.
if [[ ! -d $prefix/licenses ]]; then
    cp -r "$source/LICENSES" "$prefix/licenses.partial"
    mv "$prefix/licenses.partial" "$prefix/licenses"
fi
# The notices of the third-party code inside Qt, which a static build links into the program.
if [[ ! -d $prefix/licenses/3rdparty ]]; then
    rm -rf "$prefix/licenses/3rdparty.partial"
    python3 "$here/qt-notices.py" "$source" "$prefix/licenses/3rdparty.partial"
    mv "$prefix/licenses/3rdparty.partial" "$prefix/licenses/3rdparty"
fi
echo "$package $version" >"$prefix/source-package.txt"
echo "$prefix"
