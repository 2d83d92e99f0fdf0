// The formula menu: banner, formula number, its passes or the directory, and
// the exit question.
#include "app/menu.h"

#include "core/runtime/dialogue.h"
#include "formulas/directory.h"
#include "formulas/registry.h"

void run_menu(Console& console, const PassDisplay& display) {
  int menu = 1;
  int number = 0;
  while (menu == 1) {
    console.clrscr();
    console.print("\n\n               Programa de autocorrecion\n\n Ingrese el numero de formula (cero para ayuda) >>");
    read_choice(console, number);
    console.print("\n");
    print_formatted(console, "\n NUMERO DE FORMULA =%d", number);
    if (number == kDirectoryNumber) {
      F0(console);
    } else if (const Formula* formula = find_formula(number)) {
      run_formula(console, *formula, display);
    } else {
      console.print("\n NO HAY FORMULAS CON ESE NUMERO");
    }
    console.clrscr();
    console.print("\n\n--------------------------------------------");
    console.print("\n 1)Otra formula.  2)SALIR DEL PROGRAMA. >>");
    read_choice(console, menu);
  }
  console.clrscr();
}

int run_session(Console& console) {
  ConsoleScreen screen(console);
  return run_session(console, {screen});
}

int run_session(Console& console, const PassDisplay& display) {
  try {
    run_menu(console, display);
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
