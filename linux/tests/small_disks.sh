#!/usr/bin/env bash
# Runs a command with two small file systems of its own, seen by it alone (a mount namespace): a
# full one and one only for reading, named in TAVIRNA_FULL_DISK and TAVIRNA_READ_ONLY_DISK.
#   small_disks.sh COMMAND [ARGUMENT...]
set -euo pipefail
if [[ ${1-} != --inside ]]; then
    # A user namespace lets anyone mount there; root can do without one where it may not be made.
    for namespace in "unshare --user --map-root-user --mount" "unshare --mount"; do
        if $namespace true 2>/dev/null; then
            exec $namespace bash "$0" --inside "$@"
        fi
    done
    echo "small_disks.sh: no mount namespace can be made here, as a user or as root" >&2
    exit 1
fi
shift
disks=$(mktemp -d)
trap 'umount "$disks/full" "$disks/read-only"; rm -rf "$disks"' EXIT
mkdir "$disks/full" "$disks/read-only"
mount -t tmpfs -o size=64k,mode=0777 tavirna-full "$disks/full"
mount -t tmpfs -o ro,size=64k,mode=0777 tavirna-read-only "$disks/read-only"
# Filled to its last block; writing fails at once, as on a disk full to the last byte.
if cat /dev/zero >"$disks/full/filled" 2>/dev/null; then
    echo "small_disks.sh: the full disk took more than it holds" >&2
    exit 1
fi
TAVIRNA_FULL_DISK=$disks/full TAVIRNA_READ_ONLY_DISK=$disks/read-only "$@"
