// The directory: the list of formulas, shown again while the student asks.
#include "formulas/directory.h"

#include "core/dialogue.h"

int F0(Console& console, Screen& /*screen*/) {
  int answer = 1;
  console.clrscr();
  while (answer == 1) {
    console.print("\n----------------------------------------------------------");
    console.print("\n F9 ->Calculo de CI555 Monotable - Astable");
    console.print("\n F12 ->Problema de las 3 Resistencias");
    console.print("\n F36 ->Polarizacion del TBJ -*Incluye Analisis en alterna");
    console.print("\n F71 ->Cargador de pilas y baterias");
    console.print("\n F108 ->Calculo de Disipadores");
    console.print("\n F49 ->Calculo de un multietapa particular Formula 49");
    console.print("\n----------------------------------------------------------");
    console.print("\n 1)Seguir listando 2)Salir");
    read_choice(console, answer);
  }
  return 0;
}
