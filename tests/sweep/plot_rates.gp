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

set multiplot layout 3,3 title sprintf("%s read by %s: share of pictures read (all data texts, 1 to 4 px per module)", symbology, reader)
set yrange [-5:105]
set ylabel "read (%)"
set key bottom left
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
    plot for [source in drawn] rates using \
        (strcol(1) eq symbology && strcol(2) eq reader && strcol(3) eq degradation && strcol(4) eq source ? \
         column(5) : NaN):(100 * column(6)) with linespoints pointsize 0.6 title source
}
unset multiplot
