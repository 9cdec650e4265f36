# Sourced by the scripts that build or test: every build and test run uses all
# the machine's cores, unless the caller has set its own counts. The presets
# fix none.
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
export CTEST_PARALLEL_LEVEL="${CTEST_PARALLEL_LEVEL:-$(nproc)}"
