#!/usr/bin/env bash
# Configures, builds and installs a CMake project into a folder of the cache outside the tree,
# named by NAME, VERSION and a hash of the flags, unless a complete one is there; prints that
# folder on standard output, and what it does on standard error. Build output goes to a log in the
# cache; a failure prints its end.
#   scripts/cmake-cached.sh NAME VERSION SOURCE [CMAKE FLAGS...]
set -euo pipefail
cache=${XDG_CACHE_HOME:-$HOME/.cache}/tavirna-melskost
name=$1 version=$2 source=$3
shift 3

# The hash covers the flags; a toolchain file counts by its text, not by its path, so that every
# clone of the tree shares one build and a change of compiler settings builds anew.
hash=$(for flag in "$@"; do
    if [[ $flag == -DCMAKE_TOOLCHAIN_FILE=* ]]; then
        cat "${flag#*=}"
    else
        printf '%s\n' "$flag"
    fi
done | sha256sum | cut -c1-16)
key=$name-$version-$hash
prefix=$cache/$key
# Prints the entry and ends, where it is complete.
use_complete() {
    if [[ -f $prefix/.complete ]]; then
        echo "Using the cached $name $version in $prefix" >&2
        echo "$prefix"
        exit 0
    fi
}
# A complete entry (.complete is its last file) is never taken apart again, so using one needs
# no lock.
use_complete

# Two clones (or a clone and CI) building one entry at once would delete each other's build: the
# lock beside the entry makes the second wait, and then use what the first completed. It is held
# by this script and everything the build starts, and ends with the last of them, even on a
# failure; the file itself stays, since deleting it would let a third caller lock another file.
# The holder writes who it is into it, for the message of one who waits.
mkdir -p "$cache"
lock=$cache/$key.lock
exec {lock_fd}>>"$lock"
if ! flock --nonblock "$lock_fd"; then
    holder=$(cat "$lock")
    echo "Waiting for the build of $name $version${holder:+ by $holder} to end (lock: $lock)" >&2
    flock "$lock_fd"
fi
echo "process $$ of $(cd "$(dirname "$0")/.." && pwd)" >"$lock"
use_complete

build=$cache/build/$key
log=$cache/build/$key.log
echo "Building $name $version into $prefix (log: $log)" >&2
rm -rf "$build" "$prefix"
mkdir -p "$build"
start=$SECONDS
# Only the flags count: the caller's CFLAGS, CXXFLAGS and LDFLAGS (CI's -Werror) do not reach it.
{
    env -u CFLAGS -u CXXFLAGS -u CPPFLAGS -u LDFLAGS \
        cmake -S "$source" -B "$build" -G Ninja -DCMAKE_INSTALL_PREFIX="$prefix" "$@" &&
        cmake --build "$build" --parallel "${TAVIRNA_BUILD_JOBS:-$(nproc)}" &&
        cmake --install "$build"
} >"$log" 2>&1 || { tail -40 "$log" >&2; exit 1; }
printf '%s\n' "$@" >"$prefix/configure-flags.txt"
touch "$prefix/.complete"
# A build tree is many times the size of what it installs, and nothing needs it again.
rm -rf "$build"
echo "Built $name $version in $((SECONDS - start)) s" >&2
echo "$prefix"
