// The page's side of the program: what the student types becomes the
// program's input, a line at a time, echoed on the screen when the program
// reads it; the program's output becomes the screen (a form feed clears it);
// the lines read so far live in the address, so that opening it again
// replays the session. The program itself is the module that
// crearPrograma() starts (shell/main_page.cpp).
'use strict';

(() => {
  const pantalla = document.getElementById('pantalla');
  const marco = pantalla.parentElement;
  const entrada = document.getElementById('entrada');
  const formulario = document.getElementById('formulario');
  const botonFin = document.getElementById('fin');
  const botonCopiar = document.getElementById('copiar');
  const botonReiniciar = document.getElementById('reiniciar');
  const cajaOpciones = document.getElementById('opciones');
  const aviso = document.getElementById('aviso');

  // The program's options that apply to a dialogue, each shown as a check
  // box and kept in the address's query under its name, e.g.
  // { nombre: 'prefijos', argumento: '--prefijos', etiqueta: 'Prefijos (4k7)' }.
  const OPCIONES = [];

  // Past this many characters the address stops growing (browsers refuse
  // longer ones); the copy control still has the whole session.
  const DIRECCION_MAXIMA = 1000000;
  // Replaying many lines gives the browser its thread back this often (ms).
  const TRABAJO_SEGUIDO = 8;

  const codificador = new TextEncoder();

  // Each byte as encodeURIComponent writes it in UTF-8 text.
  const CODIGOS = Array.from({ length: 256 }, (_, b) => {
    const c = String.fromCharCode(b);
    return b < 128 && /[A-Za-z0-9\-_.!~*'()]/.test(c) ? c : '%' + b.toString(16).toUpperCase().padStart(2, '0');
  });
  function codificarLinea(bytes) {
    let texto = '';
    for (let i = 0; i < bytes.length; ++i) texto += CODIGOS[bytes[i]];
    return texto;
  }

  // The bytes a fragment stands for: %XX is a byte, any other character its
  // UTF-8 bytes, a '%' that does not start %XX itself. Never an error.
  function bytesDelFragmento(fragmento) {
    const bytes = [];
    for (let i = 0; i < fragmento.length; ) {
      if (fragmento[i] === '%' && /^[0-9A-Fa-f]{2}$/.test(fragmento.substr(i + 1, 2))) {
        bytes.push(parseInt(fragmento.substr(i + 1, 2), 16));
        i += 3;
      } else {
        const caracter = String.fromCodePoint(fragmento.codePointAt(i));
        for (const b of codificador.encode(caracter)) bytes.push(b);
        i += caracter.length;
      }
    }
    return Uint8Array.from(bytes);
  }

  // Lines (each with its final newline) and what follows the last newline.
  function partirEnLineas(bytes) {
    const lineas = [];
    let inicio = 0;
    for (let i = 0; i < bytes.length; ++i) {
      if (bytes[i] === 10) {
        lineas.push(bytes.slice(inicio, i + 1));
        inicio = i + 1;
      }
    }
    return { lineas, resto: bytes.slice(inicio) };
  }

  // Output as the screen shows it: no escape sequence and no other control
  // character but newline and tab.
  function textoVisible(texto) {
    return texto.replace(/\x1b\[[0-9;?]*[ -\/]*[@-~]/g, '').replace(/[\x00-\x08\x0b-\x1f\x7f]/g, '');
  }
  // A typed control character echoes as a terminal echoes it: ^C for 0x03.
  function ecoVisible(texto) {
    return texto.replace(/[\x00-\x08\x0b-\x1f\x7f]/g, (c) => (c === '\x7f' ? '^?' : '^' + String.fromCharCode(c.charCodeAt(0) + 64)));
  }

  // The program's WebAssembly, carried inline as base64, compiled once for
  // every session. Compiling on the spot gets the first prompt sooner; a
  // browser that refuses to compile so much at once does it in the
  // background.
  let programa = null;
  function bytesDelPrograma() {
    const texto = document.getElementById('programa-wasm').textContent.trim();
    if (Uint8Array.fromBase64) return Uint8Array.fromBase64(texto);
    const binario = atob(texto);
    const bytes = new Uint8Array(binario.length);
    for (let i = 0; i < binario.length; ++i) bytes[i] = binario.charCodeAt(i);
    return bytes;
  }
  function instanciar(importaciones, recibir) {
    try {
      programa = programa || new WebAssembly.Module(bytesDelPrograma());
      recibir(new WebAssembly.Instance(programa, importaciones), programa);
    } catch (error) {
      if (!(error instanceof RangeError)) throw error;
      WebAssembly.instantiate(bytesDelPrograma(), importaciones).then(({ instance, module }) => {
        programa = module;
        recibir(instance, module);
      });
    }
    return {};
  }

  function cederElHilo() {
    return new Promise((resolver) => {
      const canal = new MessageChannel();
      canal.port1.onmessage = () => resolver();
      canal.port2.postMessage(null);
    });
  }

  function opcionesDeLaDireccion() {
    const consulta = new URLSearchParams(location.search);
    return OPCIONES.filter((opcion) => consulta.has(opcion.nombre));
  }

  let actual = null;  // the session on the screen
  let fragmentoPuesto = null;  // the fragment this page last wrote

  // One run of the program, from its start, on the given lines and options.
  class Sesion {
    constructor(lineas, opciones) {
      this.pendientes = lineas;  // lines not yet read, each ending in a newline
      this.siguiente = 0;  // index of the next of them
      this.posicion = 0;  // bytes of it already read
      this.finPedido = false;  // end of input after the pending lines
      this.espera = null;  // wakes the program's read up
      this.terminada = false;
      this.lineasLeidas = 0;
      this.fragmento = '';
      this.direccionLlena = false;
      this.pantallas = [''];  // every screen so far, the current one last
      this.pintada = { indice: -1, longitud: 0 };
      this.salida = new TextDecoder();
      this.eco = new TextDecoder();
      this.ultimaCesion = performance.now();
      this.enviadaEn = null;  // when the line being answered was submitted
      this.argumentos = opciones.map((opcion) => opcion.argumento);
    }

    iniciar() {
      pantalla.textContent = '';
      pantalla.appendChild(document.createTextNode(''));
      document.body.dataset.estado = 'calculando';
      document.body.dataset.lineas = '0';
      crearPrograma({
        arguments: this.argumentos,
        instantiateWasm: instanciar,
        pageRead: (capacidad) => this.leer(capacidad),
        pageWrite: (bytes) => this.escribir(bytes),
        pageEnd: (estado) => this.terminar(estado),
      });
    }

    // The program's read: at most one line, or a piece of a long one;
    // nothing at end of input. It waits, without blocking the page, until
    // the student submits a line. A session replaced by another never
    // resumes. A long replay lets the page answer meanwhile, and shows its
    // screen once it waits.
    async leer(capacidad) {
      if (performance.now() - this.ultimaCesion > TRABAJO_SEGUIDO) {
        await cederElHilo();
        this.ultimaCesion = performance.now();
      }
      while (this.siguiente === this.pendientes.length && !this.finPedido && this === actual) {
        this.esperar();
        await new Promise((resolver) => {
          this.espera = resolver;
        });
        this.espera = null;
        this.ultimaCesion = performance.now();
      }
      if (this !== actual) return new Promise(() => {});
      document.body.dataset.estado = 'calculando';
      if (this.siguiente === this.pendientes.length) return new Uint8Array(0);
      const linea = this.pendientes[this.siguiente];
      const trozo = linea.subarray(this.posicion, Math.min(linea.length, this.posicion + capacidad));
      this.posicion += trozo.length;
      this.anadir(ecoVisible(this.eco.decode(trozo, { stream: true })));
      if (this.posicion === linea.length) this.lineaLeida(linea);
      return trozo;
    }

    lineaLeida(linea) {
      this.pendientes[this.siguiente++] = null;
      this.posicion = 0;
      this.lineasLeidas += 1;
      // Each byte takes one to three characters there.
      if (!this.direccionLlena && this.fragmento.length + linea.length <= DIRECCION_MAXIMA) {
        const codificada = codificarLinea(linea);
        if (this.fragmento.length + codificada.length <= DIRECCION_MAXIMA) {
          this.fragmento += codificada;
          return;
        }
      }
      this.direccionLlena = true;
    }

    escribir(bytes) {
      if (this !== actual) return;
      const partes = this.salida.decode(bytes, { stream: true }).split('\f');
      partes.forEach((parte, i) => {
        if (i > 0) this.pantallas.push('');
        this.anadir(textoVisible(parte));
      });
    }

    anadir(texto) {
      this.pantallas[this.pantallas.length - 1] += texto;
    }

    // The screen element gets what was added since it was last painted.
    pintar() {
      const indice = this.pantallas.length - 1;
      const texto = this.pantallas[indice];
      const nodo = pantalla.firstChild;
      if (this.pintada.indice !== indice) {
        nodo.data = texto;
      } else if (texto.length > this.pintada.longitud) {
        nodo.appendData(texto.slice(this.pintada.longitud));
      }
      this.pintada = { indice, longitud: texto.length };
      // The end of the screen in view, as on a terminal, once it is laid out.
      requestAnimationFrame(() => {
        marco.scrollTop = marco.scrollHeight;
      });
    }

    // The program waits for a line: the screen and the address catch up.
    esperar() {
      this.pintar();
      this.ponerDireccion();
      if (!performance.getEntriesByName('primer-indicador').length) performance.mark('primer-indicador');
      // How long the last line took to answer: until the program waits
      // again, and until the frame that shows its answer (for benchmarks).
      if (this.enviadaEn !== null) {
        const enviadaEn = this.enviadaEn;
        document.body.dataset.respuesta = (performance.now() - enviadaEn).toFixed(2);
        requestAnimationFrame(() => {
          document.body.dataset.respuestaPintada = (performance.now() - enviadaEn).toFixed(2);
        });
        this.enviadaEn = null;
      }
      document.body.dataset.lineas = String(this.lineasLeidas);
      document.body.dataset.estado = 'esperando';
    }

    terminar() {
      if (this !== actual) return;
      this.terminada = true;
      this.pintar();
      this.ponerDireccion();
      entrada.disabled = true;
      botonFin.disabled = true;
      document.body.dataset.lineas = String(this.lineasLeidas);
      document.body.dataset.estado = 'terminado';
      botonReiniciar.focus();
    }

    ponerDireccion() {
      fragmentoPuesto = this.fragmento;
      const direccion = location.pathname + location.search + (this.fragmento ? '#' + this.fragmento : '');
      try {
        history.replaceState(null, '', direccion);
      } catch (error) {
        // A browser that keeps file:// pages from rewriting their address
        // still lets them change the fragment.
        location.replace('#' + this.fragmento);
      }
      if (this.direccionLlena) {
        aviso.textContent = 'La sesión ya no cabe en la dirección de la página; «Copiar la sesión» la guarda entera.';
      }
    }

    // A line submitted by the student (its bytes, newline included).
    recibir(linea) {
      if (this.terminada || this.finPedido) return;
      this.pendientes.push(linea);
      this.despertar();
    }

    finDeEntrada() {
      if (this.terminada) return;
      this.finPedido = true;
      this.despertar();
    }

    despertar() {
      if (this.espera) {
        this.enviadaEn = performance.now();
        this.espera();
      }
    }

    texto() {
      return this.pantallas.filter((texto) => texto !== '').map((texto) => (texto.endsWith('\n') ? texto : texto + '\n')).join('\n');
    }
  }

  function empezar(lineas, opciones) {
    aviso.textContent = '';
    entrada.disabled = false;
    botonFin.disabled = false;
    for (const casilla of cajaOpciones.querySelectorAll('input')) {
      casilla.checked = opciones.some((opcion) => opcion.nombre === casilla.name);
    }
    actual = new Sesion(lineas, opciones);
    actual.iniciar();
  }

  // The session the address holds: its options and its lines; what follows
  // the last newline waits in the input line, unsent.
  function empezarDesdeLaDireccion() {
    const { lineas, resto } = partirEnLineas(bytesDelFragmento(location.hash.slice(1)));
    entrada.value = new TextDecoder().decode(resto);
    empezar(lineas, opcionesDeLaDireccion());
  }

  function enviar(textos) {
    for (const texto of textos) actual.recibir(codificador.encode(texto + '\n'));
  }

  formulario.addEventListener('submit', (evento) => {
    evento.preventDefault();
    if (entrada.disabled) return;
    enviar([entrada.value]);
    entrada.value = '';
  });

  entrada.addEventListener('keydown', (evento) => {
    if (evento.ctrlKey && !evento.altKey && !evento.metaKey && (evento.key === 'd' || evento.key === 'D')) {
      evento.preventDefault();
      if (entrada.value === '') actual.finDeEntrada();
    }
  });

  // Pasted text with newlines is several lines, each sent in order; what
  // follows the last newline stays in the input line.
  entrada.addEventListener('paste', (evento) => {
    const datos = evento.clipboardData || window.clipboardData;
    if (!datos) return;
    evento.preventDefault();
    const pegado = datos.getData('text').replace(/\r\n?/g, '\n');
    const valor = entrada.value;
    const inicio = entrada.selectionStart ?? valor.length;
    const final = entrada.selectionEnd ?? valor.length;
    const despues = valor.slice(final);
    const lineas = (valor.slice(0, inicio) + pegado + despues).split('\n');
    const resto = lineas.pop();
    enviar(lineas);
    entrada.value = resto;
    const cursor = resto.length - despues.length;
    entrada.setSelectionRange(cursor, cursor);
  });

  botonFin.addEventListener('click', () => {
    actual.finDeEntrada();
    entrada.focus();
  });

  botonReiniciar.addEventListener('click', () => {
    entrada.value = '';
    empezar([], opcionesDeLaDireccion());
    entrada.focus();
  });

  function copiarConSeleccion(texto) {
    const caja = document.createElement('textarea');
    caja.value = texto;
    caja.setAttribute('readonly', '');
    caja.style.position = 'fixed';
    caja.style.opacity = '0';
    document.body.appendChild(caja);
    caja.select();
    const hecho = document.execCommand('copy');
    caja.remove();
    return hecho;
  }

  botonCopiar.addEventListener('click', async () => {
    const texto = actual.texto();
    let hecho = false;
    try {
      await navigator.clipboard.writeText(texto);
      hecho = true;
    } catch (error) {
      hecho = copiarConSeleccion(texto);
    }
    aviso.textContent = hecho ? 'Sesión copiada.' : 'No se pudo copiar la sesión.';
    if (!entrada.disabled) entrada.focus();
  });

  for (const opcion of OPCIONES) {
    const etiqueta = document.createElement('label');
    const casilla = document.createElement('input');
    casilla.type = 'checkbox';
    casilla.name = opcion.nombre;
    etiqueta.append(casilla, ' ', opcion.etiqueta);
    cajaOpciones.append(etiqueta);
    // A changed option starts the session again on the lines read so far.
    casilla.addEventListener('change', () => {
      const consulta = new URLSearchParams(location.search);
      if (casilla.checked) consulta.set(opcion.nombre, ''); else consulta.delete(opcion.nombre);
      const texto = consulta.toString().replace(/=(&|$)/g, '$1');
      try {
        history.replaceState(null, '', location.pathname + (texto ? '?' + texto : '') + location.hash);
      } catch (error) {
        // The option still applies to this session.
      }
      const { lineas } = partirEnLineas(bytesDelFragmento(actual.fragmento));
      empezar(lineas, OPCIONES.filter((o) => cajaOpciones.querySelector(`input[name="${o.nombre}"]`).checked));
      entrada.focus();
    });
  }

  // A fragment changed by hand, or by Back and Forward, is another session.
  window.addEventListener('hashchange', () => {
    if (location.hash.slice(1) !== fragmentoPuesto) empezarDesdeLaDireccion();
  });

  empezarDesdeLaDireccion();
  entrada.focus();
})();
