# Medians over the rounds of the preview benchmarks' lines:
#   renderer=R round=N phase=P interval=ms ticks=n nominal=n frames=n cpu_ms=n wall_ms=n
# (ticks, nominal and frames 0 where they are not known). Phases: bare, idle,
# and the effect codes 0 to 11; the CPU beyond idle is taken within a round.
function val(s) { sub(/^[a-z_]+=/, "", s); return s }
function median(list,    n, a, i, j, t) {
    n = split(list, a, " ")
    if (n == 0) return ""
    for (i = 2; i <= n; i++) { t = a[i]; for (j = i - 1; j >= 1 && a[j] + 0 > t + 0; j--) a[j + 1] = a[j]; a[j + 1] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
}
function num(v, fmt) { return v == "" ? "-" : sprintf(fmt, v) }
{
    rend = val($1); round = val($2); phase = val($3); iv = val($4); ticks = val($5); nom = val($6)
    frames = val($7); cpu = val($8); wall = val($9)
    if (wall <= 0) next
    pct = 100 * cpu / wall
    key = rend SUBSEP phase
    if (phase == "idle") {
        isum[rend, round] += pct; icount[rend, round]++
    }
    cpus[key] = cpus[key] " " pct
    if (frames > 0) fps[key] = fps[key] " " (1000 * frames / wall)
    if (nom > 0) ratio[key] = ratio[key] " " (100 * ticks / nom)
    if (iv > 0) interval[key] = iv
    rendset[rend] = 1
    line[NR] = rend SUBSEP phase SUBSEP round SUBSEP pct
}
END {
    for (i in line) {
        split(line[i], f, SUBSEP)
        if (f[2] != "idle" && f[2] != "bare" && icount[f[1], f[3]] > 0)
            extra[f[1], f[2]] = extra[f[1], f[2]] " " (f[4] - isum[f[1], f[3]] / icount[f[1], f[3]])
    }
    split("STATIC BREATHING WAVE INDUCTION_DARKEN MARQUEE RIPPLE INDUCTION_BRIGHTEN NEON MARQUEE_COLORFUL RAINING MARQUEE_CIRCLE SPOTLIGHT", names, " ")
    for (rend in rendset) {
        printf "\nrenderer %s (medians over the rounds; CPU in %% of one core)\n", rend
        printf "%-24s %8s %14s %8s %8s %12s\n", "phase", "interval", "ticks/nominal", "frames/s", "CPU %", "beyond idle"
        if ((rend, "bare") in cpus)
            printf "%-24s %8s %14s %8s %8.1f %12s\n", "bare Qt Quick window", "-", "-", "-", median(cpus[rend, "bare"]), "-"
        printf "%-24s %8s %14s %8s %8.1f %12s\n", "idle window (stopped)", "-", "-", "-", median(cpus[rend, "idle"]), "-"
        worst = ""
        for (c = 0; c <= 11; c++) {
            k = rend SUBSEP c
            if (!(k in cpus)) continue
            name = sprintf("0x%02X %s", c, names[c + 1]); gsub(/_/, " ", name)
            e = median(extra[rend, c])
            if (worst == "" || e > worst) { worst = e; worstName = name }
            printf "%-24s %8s %14s %8s %8.1f %+12.1f\n", name, (k in interval) ? interval[k] " ms" : "-",
                   num(median(ratio[k]), "%.1f%%"), num(median(fps[k]), "%.1f"), median(cpus[k]), e
        }
        if (worst != "")
            printf "worst effect: %s, %.1f %% of one core beyond the idle window (target: at most 15)\n", worstName, worst
    }
}
