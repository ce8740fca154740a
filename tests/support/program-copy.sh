# Sourced by scripts that run the program from a copy of its folder, so that
# what a run writes (configuration, profiles, macros) never reaches the build
# tree and every run starts from the shipped data.
# k3_copy_program <program> <output folder>: empties the output folder, makes
# its shots/ and program/ (the program beside a copy of its modules folder),
# and exports OUT, WORK (the copy) and PROG (the copied program); `work` = WORK.
k3_copy_program() {
    rm -rf "$2"
    mkdir -p "$2/shots" "$2/program"
    cp "$1" "$2/program/"
    cp -r "$(dirname "$1")/modules" "$2/program/"
    export OUT=$2 WORK=$2/program PROG=$2/program/$(basename "$1")
    work=$WORK
}
