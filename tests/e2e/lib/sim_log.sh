# Reading the simulated keyboard's log (K3SIM_LOG): one line per hidapi call,
# "<call> <path> <length> <result> <hex bytes>".

# sim_payload request: the bytes (hex) of the data reports written after the
# last request (feature report) whose bytes begin with `request`, report ids
# left out. Reports that did not go through whole are not counted.
sim_payload() {
    awk -v want="$1" '
        $1 == "hid_send_feature_report" { take = index($5, want) == 1 && $3 == $4; if (take) buf = ""; next }
        $1 == "hid_write" && take && $3 == $4 { buf = buf substr($5, 3) }
        END { print buf }' "$K3SIM_LOG"
}

# sim_errors: the requests the simulated keyboard rejected or logged as errors.
sim_errors() { grep ' ERROR ' "$K3SIM_LOG" 2>/dev/null; }
