// The formula menu: banner, formula number, its entry, and the exit question.
#include "app/menu.h"

#include "core/dialogue.h"
#include "formulas/registry.h"

int run_menu(Console& console, Screen& screen) {
  int menu = 1;
  int number = 0;
  while (menu == 1) {
    console.clrscr();
    console.print("\n\n               Programa de autocorrecion\n\n Ingrese el numero de formula (cero para ayuda) >>");
    read_choice(console, number);
    console.print("\n");
    printf(console, "\n NUMERO DE FORMULA =%d", number);
    if (const FormulaEntry entry = find_formula(number)) {
      screen.formula(number);
      entry(console, screen);
    } else {
      console.print("\n NO HAY FORMULAS CON ESE NUMERO");
    }
    console.clrscr();
    console.print("\n\n--------------------------------------------");
    console.print("\n 1)Otra formula.  2)SALIR DEL PROGRAMA. >>");
    read_choice(console, menu);
  }
  console.clrscr();
  return 0;
}

int run_session(Console& console) {
  ConsoleScreen screen(console);
  return run_session(console, screen);
}

int run_session(Console& console, Screen& screen) {
  try {
    run_menu(console, screen);
  } catch (const EndOfInput&) {
    // The student's input ended: what was held is shown on its own line.
    console.print("\n");
  } catch (const InputFailed&) {
    // The same, before the program ends with the error.
    console.print("\n");
    console.finish();
    throw;
  }
  console.finish();
  return 0;
}
