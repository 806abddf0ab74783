# Read rate against each degradation for one symbology and one reader: one panel per degradation, one line per
# drawing. scan-sweep.sh runs it once per symbology and reader, for example:
#   gnuplot -e "rates='rates.tsv'; out='itf-zbar.png'; symbology='itf'; reader='zbar'; \
#               sources='ours ours-3:1 zint'; spreadSources='ours ours-3:1 ours-reduced zint'" plot_rates.gp
# spreadSources are drawn on the panels that vary ink spread, the only ones the bar-reduced drawing is swept on.
set datafile separator "\t"
set terminal pngcairo size 1500,1100 font ",10"
set output out

degradations = "blur noise ink-spread downscale rotation contrast blur+noise+contrast ink-spread+blur+noise downscale+blur+rotation"
xlabels = '"blur sigma (modules)" "noise sigma (grey levels of 255)" "ink spread (modules of bar growth)" ' . \
          '"scanned size (fraction of drawn size)" "rotation (degrees)" "contrast left (fraction)" ' . \
          '"blur sigma (modules), noise 12, contrast 0.5" "ink spread (modules), blur 0.4, noise 8" ' . \
          '"scanned size (fraction), blur 0.3, rotation 3 degrees"'

# One colour per drawing on every plot. Zint's, the last drawing listed, is drawn first, in open circles on a wider
# line, so that a drawing of ours on the same curve shows on top of it.
colour(source) = source eq "zint" ? "#d62728" : source eq "ours" ? "#1f77b4" : source eq "ours-reduced" ? \
                 "#ff7f0e" : "#2ca02c"

set multiplot layout 3,3 title sprintf("%s read by %s: share of pictures read (all data texts, 1 to 4 px per module)", symbology, reader)
set yrange [-5:105]
set ylabel "read (%)"
set key bottom left opaque
set grid
do for [i = 1:words(degradations)] {
    degradation = word(degradations, i)
    set title degradation
    set xlabel word(xlabels, i)
    # Shrinking sizes and contrast read from the undegraded end on the left.
    if (strstrt(degradation, "downscale") == 1 || degradation eq "contrast") {
        set xrange [*:*] reverse
    } else {
        set xrange [*:*] noreverse
    }
    drawn = strstrt(degradation, "ink-spread") ? spreadSources : sources
    plot for [k = words(drawn):1:-1] rates using \
        (strcol(1) eq symbology && strcol(2) eq reader && strcol(3) eq degradation && strcol(4) eq word(drawn, k) ? \
         column(5) : NaN):(100 * column(6)) with linespoints pointtype (word(drawn, k) eq "zint" ? 6 : 7) \
        pointsize (word(drawn, k) eq "zint" ? 1.4 : 0.6) linewidth (word(drawn, k) eq "zint" ? 3 : 1) \
        linecolor rgb colour(word(drawn, k)) title word(drawn, k)
}
unset multiplot
