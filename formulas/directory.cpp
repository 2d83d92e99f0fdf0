// The directory: the registry's line of each formula, in its order, shown
// again while the student asks.
#include "formulas/directory.h"

#include "core/runtime/dialogue.h"
#include "formulas/registry.h"

void F0(Console& console) {
  int answer = 1;
  console.clrscr();
  while (answer == 1) {
    console.print("\n----------------------------------------------------------");
    for (const Formula* formula : formulas()) console.print(formula->text.directory_line);
    console.print("\n----------------------------------------------------------");
    console.print("\n 1)Seguir listando 2)Salir");
    read_choice(console, answer);
  }
}
