# Sourced by every script that starts the program. Gives the run a private
# XDG_RUNTIME_DIR, the folder of the program's one-instance lock and of its
# "raise" socket, so that runs side by side (other tests, other people's runs
# as the same user) never take each other for a running copy. Removed when the
# script exits; a script with an EXIT trap of its own calls k3_remove_runtime_dir.
K3_RUNTIME_DIR=$(mktemp -d "${TMPDIR:-/tmp}/k3run.XXXXXX")
export XDG_RUNTIME_DIR=$K3_RUNTIME_DIR
k3_remove_runtime_dir() { rm -rf "$K3_RUNTIME_DIR"; }
trap k3_remove_runtime_dir EXIT
