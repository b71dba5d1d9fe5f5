#!/bin/sh
# Compiler launcher of the test programs: "$@" is the compile (with the
# compiler cache in front where there is one). A precompiled header's
# compile includes the header it precompiles, and the compiler takes the
# header's earlier .gch for it where one lies beside it: the cache then
# counts that earlier file into the compile, so that a build tree that has
# compiled before never finds what a fresh clone compiled, nor a clone
# what such a tree compiled (and every test file depends on that .gch).
# Without its earlier copy it is compiled from the header alone.
previous=
for argument in "$@"; do
    if [ "$previous" = "-o" ]; then
        case "$argument" in *.gch) rm -f "$argument" ;; esac
    fi
    previous="$argument"
done
exec "$@"
