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

# Debian's qt6-base source of the host Qt's version, unpacked into the cache once.
qt_fetch_source() {
    "$here/debian-source.sh" "$package" "$version"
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
    -DFEATURE_filedialog=ON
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
