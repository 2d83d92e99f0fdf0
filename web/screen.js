// The program's screen on the page: its output as the screen shows it,
// the screen element painted in blocks so that a line costs the same on a
// long screen as on a short one, and what the page says under the input
// about an entry the program could not take whole.
'use strict';

const ProgramScreen = (() => {
  // Output as the screen shows it: no escape sequence and no other control
  // character but newline and tab.
  function visibleOutput(text) {
    return text.replace(/\x1b\[[0-9;?]*[ -\/]*[@-~]/g, '').replace(/[\x00-\x08\x0b-\x1f\x7f]/g, '');
  }
  // A typed control character echoes as a terminal echoes it: ^C for 0x03.
  function visibleEcho(text) {
    return text.replace(/[\x00-\x08\x0b-\x1f\x7f]/g, (c) => (c === '\x7f' ? '^?' : '^' + String.fromCharCode(c.charCodeAt(0) + 64)));
  }
  const blank = (text) => !/\S/.test(text);

  // The screen element, painted in blocks of BLOCK_LINES lines, and the
  // blocks in groups of GROUP_BLOCKS: new text changes only the last block,
  // and the browser lays out the last block, the last group's blocks and the
  // groups, so that a line costs the same after a long screen as on a short
  // one. Full blocks and groups out of view are not laid out at all
  // (content-visibility), each keeping the height of its rows.
  const BLOCK_LINES = 64;
  const GROUP_BLOCKS = 64;
  class View {
    constructor(element) {
      this.element = element;
      this.clear();
    }

    clear() {
      this.element.textContent = '';
      this.openGroup();
    }

    openGroup() {
      this.group = document.createElement('span');
      this.group.className = 'grupo';
      this.element.append(this.group);
      this.groupRows = 0;
      this.groupBlocks = 0;
      this.openBlock();
    }

    openBlock() {
      const block = document.createElement('span');
      block.className = 'bloque';
      this.last = document.createTextNode('');
      block.append(this.last);
      this.group.append(block);
      this.lines = 0;
    }

    static close(element, rows) {
      element.style.containIntrinsicBlockSize = `auto ${rows * 1.2}em`;
      element.classList.add('cerrado');
    }

    // The last block is full (each of its lines ends in a newline).
    closeBlock() {
      let rows = -1;
      for (const line of this.last.data.split('\n')) rows += Math.max(1, Math.ceil(line.length / 80));
      View.close(this.last.parentNode, rows);
      this.groupRows += rows;
      this.groupBlocks += 1;
      if (this.groupBlocks < GROUP_BLOCKS) {
        this.openBlock();
      } else {
        View.close(this.group, this.groupRows);
        this.openGroup();
      }
    }

    append(text) {
      let at = 0;
      while (at < text.length) {
        let end = at;
        let lines = this.lines;
        while (lines < BLOCK_LINES) {
          const newline = text.indexOf('\n', end);
          if (newline < 0) break;
          end = newline + 1;
          lines += 1;
        }
        if (lines < BLOCK_LINES) {
          this.last.appendData(at === 0 ? text : text.slice(at));
          this.lines = lines;
          return;
        }
        this.last.appendData(text.slice(at, end));
        this.closeBlock();
        at = end;
      }
    }

    show(text) {
      this.clear();
      this.append(text);
    }
  }

  // An entry not taken whole, in the page's words: what it was, how the
  // program read it, and what the prefix box would read there. The program
  // names the fault and, for a point that may group thousands, both its
  // readings.
  function entryText({ entry, prefixed, fault, decimal, thousands, answer }) {
    const quoted = `«${entry.length > 40 ? entry.slice(0, 40) + '…' : entry}»`;
    let said;
    if (fault === 'AmbiguousPoint') {
      said = `El programa leyó ${quoted} con su punto decimal, ${decimal}; si quiso decir ${thousands}, escríbalo sin el punto.`;
    } else if (fault === 'NotAnInteger') {
      said = `${quoted} no es un número entero: el programa tomó lo que pudo, y lo que no tomó queda para las preguntas siguientes.`;
    } else {
      said = `El programa no entendió ${quoted} como ${answer ? 'una respuesta' : 'un número'}: tomó lo que pudo, y lo que no ` +
        'tomó queda para las preguntas siguientes.';
    }
    return said + (prefixed ? ` Con la casilla «Prefijos del SI» se lee ${prefixed}.` : '');
  }

  return { visibleOutput, visibleEcho, blank, View, entryText };
})();
