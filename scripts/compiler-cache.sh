#!/usr/bin/env bash
# Sourced by the build scripts: when ccache is installed, sets CACHE_ARGS to the CMake
# arguments that compile through it, so a second build of the same sources (another clone,
# the sanitizer trees after a change elsewhere) reuses the objects. Paths are hashed relative to
# the checkout, so clones in other folders share the cache.
CACHE_ARGS=()
if command -v ccache >/dev/null 2>&1; then
  CACHE_ARGS=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}" CCACHE_NOHASHDIR=1
  export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-8G}"
fi
