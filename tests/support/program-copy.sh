# Sourced by scripts that run the program from a copy of its folder, so that
# what a run writes (configuration, profiles, macros) never reaches the build
# tree and every run starts from the shipped data.
# k3_copy_program <program> <output folder>: empties the output folder, makes
# its shots/ and program/ (the program beside a copy of the pristine modules
# folder) and exports OUT, WORK (the copy) and PROG (the copied program);
# `work` = WORK.
# The modules folder comes from the build's pristine staged copy, which nothing
# runs in (<build>/pristine/modules beside <build>/bin, or $K3_PRISTINE_MODULES),
# never from the folder beside the program, which a developer's run rewrites.
# k3_pristine_modules <program>: prints that folder, or fails with a message.
k3_pristine_modules() {
    local pristine=${K3_PRISTINE_MODULES:-$(dirname "$1")/../pristine/modules}
    if [ ! -f "$pristine/setting/HWDef.bin" ]; then
        echo "no pristine modules folder at $pristine (build the k3_data target)" >&2
        return 1
    fi
    echo "$pristine"
}
k3_copy_program() {
    local pristine
    pristine=$(k3_pristine_modules "$1") || return 1
    rm -rf "$2"
    mkdir -p "$2/shots" "$2/program"
    cp "$1" "$2/program/"
    cp -r "$pristine" "$2/program/modules"
    export OUT=$2 WORK=$2/program PROG=$2/program/$(basename "$1")
    work=$WORK
}

