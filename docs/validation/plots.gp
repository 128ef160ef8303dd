# SPDX-License-Identifier: GPL-3.0-or-later
# Plots of docs/validation.md: the nitrogen blowdown of Haque et al. (1992), measured and as
# the program gives it. Run from the repository's top folder after the validation tool has
# written its curves (see docs/validation.md, "How to regenerate"):
#   gnuplot -e "datadir='docs/validation/data'; plotdir='build/validation/plot'; outdir='docs/validation'" docs/validation/plots.gp
if (!exists("datadir")) datadir = 'docs/validation/data'
if (!exists("plotdir")) plotdir = 'build/validation/plot'
if (!exists("outdir")) outdir = 'docs/validation'

set datafile separator ','
# The reference lines, as the tool computed them.
marker(name) = system(sprintf("awk -F, '$1==\"%s\"{print $2}' %s/markers.csv", name, plotdir))
endbar = real(marker('end_pressure_bar'))
chokebar = real(marker('choke_limit_bar'))
boilK = real(marker('n2_boiling_K'))
endpsf = marker('end_pressure_psf')
ambient = marker('ambient_bar')
cdprog = marker('cd_program')
cdfit = marker('cd_fit')
run = sprintf('%s bar, %s K, %s mm orifice', marker('p0_bar'), marker('t0_K'), marker('hole_mm'))

set terminal pngcairo size 1000,640 font 'Liberation Sans,12' noenhanced
set grid
set key top right box opaque
set xlabel 'time after the start of the release, s'
set xrange [0:105]

set output outdir.'/pressure.png'
set title 'Nitrogen blowdown, '.run.' (Haque et al. 1992): vessel pressure'
set ylabel 'pressure, bar absolute'
set logscale y
set yrange [0.8:200]
set arrow 1 from 0,endbar to 105,endbar nohead dashtype 3 lc rgb '#555555'
set label 1 sprintf("program's end pressure, %s lbf/ft2 = %.4g bar", endpsf, endbar) at 2,endbar*0.9 tc rgb '#555555'
set arrow 2 from 0,chokebar to 105,chokebar nohead dashtype 2 lc rgb '#aa5500'
set label 2 sprintf('choked flow ends (%s bar ambient): %.4g bar', ambient, chokebar) at 2,chokebar*1.1 tc rgb '#aa5500'
plot datadir.'/nitrogen-blowdown-pressure.csv' every ::1 using 1:2 with points pt 7 ps 1.3 lc rgb '#000000' title 'measured', \
     plotdir.'/program-cd072.csv' every ::1 using 1:2 with lines lw 2.5 lc rgb '#0050c0' title 'program, Cd '.cdprog.' (ends at TDEPRESS)', \
     plotdir.'/program-cd080.csv' every ::1 using 1:2 with lines lw 2 dashtype 4 lc rgb '#c00000' title "program's law with Cd ".cdfit.' (time scaled)'

unset logscale y
unset arrow 1
unset arrow 2
unset label 1
unset label 2
set output outdir.'/temperature.png'
set title 'Nitrogen blowdown, '.run.' (Haque et al. 1992): gas temperature low in the vessel'
set ylabel 'temperature, K'
set yrange [50:300]
set arrow 3 from 0,boilK to 105,boilK nohead dashtype 3 lc rgb '#555555'
set label 3 sprintf('nitrogen normal boiling point, %.5g K', boilK) at 2,boilK-6 tc rgb '#555555'
plot datadir.'/nitrogen-blowdown-gas-temperature-low.csv' every ::1 using 1:2 with points pt 7 ps 1.3 lc rgb '#000000' title 'measured, low in the vessel', \
     plotdir.'/program-cd072.csv' every ::1 using 1:3 with lines lw 2.5 lc rgb '#0050c0' title 'program, Cd '.cdprog.' (ends at TDEPRESS)', \
     plotdir.'/program-cd080.csv' every ::1 using 1:3 with lines lw 2 dashtype 4 lc rgb '#c00000' title "program's law with Cd ".cdfit.' (time scaled)', \
     plotdir.'/isentropic-at-measured-pressure.csv' every ::1 using 1:2 with linespoints pt 6 lw 1.5 lc rgb '#008000' title 'isentropic ideal gas at the measured pressure'

# Section 6: the vessel model on the measured runs, beside the fixed model.
unset arrow 3
unset label 3
set key top right box opaque
do for [run in "nitrogen hydrogen"] {
  if (run eq 'nitrogen') {
    title = 'Nitrogen run I1 (Haque et al. 1992)'
    pfile = datadir.'/nitrogen-blowdown-pressure.csv'
    xmax = 105
  } else {
    title = 'Hydrogen run 7 (Byrnes, Reid and Ruccia 1964)'
    pfile = datadir.'/hydrogen-run-7-pressure.csv'
    xmax = 32
  }
  set xrange [0:xmax]
  set output outdir.'/vessel-'.run.'-pressure.png'
  set title title.': vessel pressure'
  set ylabel 'pressure, bar absolute'
  set logscale y
  set yrange [0.8:200]
  plot pfile every ::1 using 1:2 with points pt 7 ps 1.3 lc rgb '#000000' title 'measured', \
       plotdir.'/fixed-'.run.'.csv' every ::1 using 1:2 with lines lw 2 dashtype 2 lc rgb '#0050c0' title 'fixed model (Cd 0.72, ideal gas, no wall)', \
       plotdir.'/vessel-'.run.'.csv' every ::1 using 1:2 with lines lw 2.5 lc rgb '#c00000' title 'vessel model (fitted Cd)'
  unset logscale y
  set output outdir.'/vessel-'.run.'-temperature.png'
  set title title.': gas and wall temperatures'
  set ylabel 'temperature, K'
  set yrange [60:370]
  set key top left horizontal maxcols 2 box opaque
  if (run eq 'nitrogen') {
    plot datadir.'/nitrogen-blowdown-gas-temperature-low.csv' every ::1 using 1:2 with points pt 7 ps 1.2 lc rgb '#000000' title 'gas, measured low', \
         datadir.'/nitrogen-blowdown-gas-temperature-high.csv' every ::1 using 1:2 with points pt 5 ps 1.1 lc rgb '#555555' title 'gas, measured high', \
         datadir.'/nitrogen-blowdown-wall-temperature-inner.csv' every ::1 using 1:2 with points pt 6 ps 1.1 lc rgb '#008000' title 'wall, measured inside', \
         datadir.'/nitrogen-blowdown-wall-temperature-outer.csv' every ::1 using 1:2 with points pt 4 ps 1.1 lc rgb '#008000' title 'wall, measured outside', \
         plotdir.'/fixed-'.run.'.csv' every ::1 using 1:3 with lines lw 2 dashtype 2 lc rgb '#0050c0' title 'gas, fixed model', \
         plotdir.'/vessel-'.run.'.csv' every ::1 using 1:3 with lines lw 2.5 lc rgb '#c00000' title 'gas, vessel model', \
         plotdir.'/vessel-'.run.'.csv' every ::1 using 1:4 with lines lw 2.5 lc rgb '#008000' title 'wall, vessel model'
  } else {
    plot datadir.'/hydrogen-run-7-gas-temperature-mean.csv' every ::1 using 1:2 with points pt 7 ps 1.2 lc rgb '#000000' title 'gas, measured mean', \
         datadir.'/hydrogen-run-7-wall-temperature-mean.csv' every ::1 using 1:2 with points pt 6 ps 1.1 lc rgb '#008000' title 'wall, measured', \
         plotdir.'/fixed-'.run.'.csv' every ::1 using 1:3 with lines lw 2 dashtype 2 lc rgb '#0050c0' title 'gas, fixed model', \
         plotdir.'/vessel-'.run.'.csv' every ::1 using 1:3 with lines lw 2.5 lc rgb '#c00000' title 'gas, vessel model', \
         plotdir.'/vessel-'.run.'.csv' every ::1 using 1:4 with lines lw 2.5 lc rgb '#008000' title 'wall, vessel model'
  }
  set key top right vertical box opaque
}
