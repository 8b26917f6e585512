#!/usr/bin/env bash
# The scripts that start the built program (the README's start command, the benchmark) name it
# where the build puts it: a program moved to another folder of the source would leave them
# starting nothing. Arguments: the source folder, the build folder, the program's file.
set -euo pipefail
source_dir=$1
build_dir=$2
program=$3
expected=${program#"$build_dir"/}
status=0
check() {
    local script=$1 found=$2
    if [ "$found" != "$expected" ]; then
        echo "FAIL: $script starts '$found', the build puts the program at '$expected'"
        status=1
    fi
}
run_line=$(grep -E '^exec build/' "$source_dir/tools/run")
found=${run_line#exec build/}
check tools/run "${found%% *}"
measure_line=$(grep -E '^program="\$PWD/\$build/' "$source_dir/bench/measure")
found=${measure_line#program=\"\$PWD/\$build/}
check bench/measure "${found%\"}"
exit "$status"
