# Sourced by the benchmarks: session N writes the typed input of a batch of
# N passes of formula 49, the same every time; circuits N csv the same
# circuits as an answer table, circuits N es as a Spanish spreadsheet
# writes it.
# A session of N passes of formula 49: "49", sixteen values a pass, 1 to
# repeat, 2 after the last pass and 2 at the menu. The values are realistic
# circuits drawn from a fixed generator (the same session every time):
# E12 resistors of several decades, some typed with an exponent, supplies
# and gains with decimals, D both ways. `circuits N csv` writes the same
# circuits as an answer table of N rows instead: a header, then one row of
# a student's name and the sixteen values per circuit; `circuits N es` the
# same table as a spreadsheet in Spanish writes it: ';' between cells,
# decimal commas, thousands points in whole numbers from 1000 on.
circuits() {
  awk -v passes="$1" -v csv="${2:-}" '
    function next_random() { seed = (seed * 69069 + 1) % 4294967296; return seed / 4294967296 }
    function pick(lo, hi) { return lo + (hi - lo) * next_random() }
    function resistor(lo_decade, hi_decade,   decade, mantissa) {
      decade = int(pick(lo_decade, hi_decade + 1))
      mantissa = e12[int(pick(0, 12))]
      if (next_random() < 0.125) return mantissa "e" decade
      return sprintf("%.0f", mantissa * 10 ^ decade)
    }
    # A value typed at a prompt, or the next cell of the row.
    function emit(value) { if (csv == "es") row = row ";" spanish(value); else if (csv) row = row "," value; else print value }
    function spanish(value,   grouped) {
      if (value ~ /^[0-9]+$/) {
        while (length(value) > 3) { grouped = "." substr(value, length(value) - 2) grouped; value = substr(value, 1, length(value) - 3) }
        return value grouped
      }
      sub(/\./, ",", value)
      return value
    }
    # A bias divider across `supply` whose base voltage lies between 1.5 V
    # and half the supply, as a designed circuit would have it.
    function divider(decade, supply,   top, bottom) {
      do { top = resistor(decade, decade); bottom = resistor(decade - 1, decade) } while (!biased(top, bottom, supply))
      emit(top); emit(bottom)
    }
    function biased(top, bottom, supply,   vb) { vb = supply * bottom / (top + bottom); return vb > 1.5 && vb < supply / 2 }
    BEGIN {
      seed = 20240601
      split("1.0 1.2 1.5 1.8 2.2 2.7 3.3 3.9 4.7 5.6 6.8 8.2", list, " ")
      for (i = 0; i < 12; ++i) e12[i] = list[i + 1]
      header = "alumno,Vo,Vi,VCC,VEE,R1,R2,RE1,RC1,B1,R3,R4,RC2,RE2,D,B2,RL"
      if (csv == "es") gsub(/,/, ";", header)
      if (csv) print header; else print 49
      for (p = 1; p <= passes; ++p) {
        row = "alumno " p
        emit(sprintf("%.2f", pick(1, 10))); emit(sprintf("%.3f", pick(0.005, 0.05)))  # Vo, Vi
        vcc = pick(9, 15); vee = pick(9, 15)
        emit(sprintf("%.1f", vcc)); emit(sprintf("%.1f", vee))   # VCC, VEE
        divider(4, vcc)                                          # R1, R2
        emit(resistor(2, 3)); emit(resistor(3, 3))               # RE1, RC1
        emit(sprintf("%d", pick(50, 300)))                       # B1
        divider(4, vcc + vee)                                    # R3, R4
        emit(resistor(3, 3)); emit(resistor(2, 3))               # RC2, RE2
        emit(next_random() < 0.5 ? 0 : 1)                        # D
        emit(sprintf("%.1f", pick(50, 300)))                     # B2
        emit(resistor(3, 5))                                     # RL
        if (csv) print row; else print (p < passes ? 1 : 2)
      }
      if (!csv) print 2
    }'
}
session() { circuits "$1"; }
