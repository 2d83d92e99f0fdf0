"""The marks a fair examiner gives a student's sheet.

A figure is tried, in this order:
1. no value: the program's figure is NaN (0/0): unmarked, `sin valor: 0/0`;
2. `bien`: within P % of the program's figure (P % of its definition taken
   with the absolute values of its terms where the figure is 0 or below
   2**-20 of that), or equal to a text the screen prints for it, in any of
   its scales, that has at least two significant digits;
3. `bien` again: worked right (within P %) by its definition or by another
   right route from the student's own figures, all of them `bien`;
4. `arrastrado`: worked right from the student's figures, at least one of
   them `mal` or `arrastrado`; `de` names the `mal` roots, in screen order;
5. `mal`, `fórmula: NAME`: a named slip of the definition, worked from the
   student's own figures;
6. `mal`, a slip of writing against the program's figure (or the value the
   student's own figures give): a duty cycle written as a fraction, then
   `signo: el opuesto`, then `escala: en U, no en V` (a factor of 1000**k),
   then `coma: F veces` (any other power of ten);
7. `mal` with no reason.
A figure whose slip is of writing (scale, comma, fraction) is carried into
later figures both as written (a wrong figure) and as meant (a right one,
when what was meant is the program's figure). A figure the sheet leaves out is
computed from its definition on the student's figures, and carries their
roots. `primer error` is the first `mal` figure in screen order that reads
no other `mal` figure, however far, through its definition or any route.

Each step is decided exactly on the decimal text the student wrote.
"""
from fractions import Fraction
from itertools import product

from exact import Arith, Num, mode, significant_digits, sqrt_exact_enough
from circuits import FAMILIES, ProgramPass, screen_texts

ZERO_SCALE = Fraction(1, 2 ** 20)


class Entry:
    """A figure as the sheet gives it: its text, its value in the figure's
    base unit, the unit it was written in and the number typed."""

    def __init__(self, text, value, unit, size):
        self.text, self.value, self.unit, self.size = text, value, unit, Fraction(size)


class Mark:
    def __init__(self, status, reason="", de=(), kind="", meant=None, compare="exact"):
        self.status, self.reason, self.de, self.kind = status, reason, list(de), kind
        self.meant = meant
        self.meant_roots = set()
        self.de_codes = set()
        # how much of the reason a test may hold the program to: "exact",
        # "word" (the first word), "named" (some reason other than coma:)
        self.compare = compare
        self.notes = []

    def key(self):
        return (self.status, self.reason, tuple(self.de))

    def __repr__(self):
        return f"Mark({self.status!r}, {self.reason!r})"


class SheetEnv:
    """The student's figures, the inputs and constants, and every figure the
    sheet leaves out computed from them; notes which figures it read."""

    def __init__(self, circuit, inputs, values):
        self._c, self._inputs, self._values = circuit, inputs, values
        self._cache, self.read = {}, set()

    def k(self, text, width):
        return Num.of(Fraction(text))

    def sqrt(self, x):
        return sqrt_exact_enough(x)

    def __getattr__(self, name):
        if name.startswith("_"):
            raise AttributeError(name)
        if name in self._values:
            self.read.add(name)
            return self._values[name]
        if name in self._inputs:
            return self._inputs[name]
        if name in self._c.consts:
            return Num.of(Fraction(self._c.consts[name][0]))
        if name in self._cache:
            return self._cache[name]
        d = self._c.defs[name]
        if d.inverse and d.inverse[0] in self._values:
            self.read.add(d.inverse[0])
            v = Num.of(d.inverse[1](self._values[d.inverse[0]].q()))
        else:
            with mode(Arith.EXACT):
                v = d.fn(self)
        self._cache[name] = v
        return v


def within(s, v, size, tol):
    """s within tol of v; tol of the size of the terms where v is 0 or
    vanishes against them."""
    if v.is_nan() or s.is_nan():
        return False
    if v.is_inf() or s.is_inf():
        return s == v
    ref = abs(v.q())
    if size is not None and not size.is_inf() and not size.is_nan():
        if ref == 0 or ref < ZERO_SCALE * size.q():
            ref = size.q()
    return abs(s.q() - v.q()) <= tol * ref


def evaluate(fn, env):
    """A definition's value and its size with absolute values of its terms."""
    with mode(Arith.EXACT):
        v = fn(env)
    with mode(Arith.ABSOLUTE):
        size = fn(env)
    return v, size


def exact_inputs(circuit, inputs):
    out = {}
    for name, _h in circuit.inputs:
        text = inputs.get(name)
        if text not in (None, ""):
            out[name] = Num.of(Fraction(text))
    return out


class Examiner:
    def __init__(self, circuit, inputs, entries, tolerance=Fraction(1), program=None):
        self.c = circuit
        self.inputs = exact_inputs(circuit, inputs)
        self.program = program or ProgramPass(circuit, inputs)
        self.figures = circuit.screen_figures(self.program)
        self.entries = {f.code: entries[f.code] for f in self.figures if f.code in entries}
        self.tol = Fraction(tolerance) / 100
        self.marks = {}
        self.candidates = {}

    # -- the order figures are marked in -----------------------------------
    def operands(self, code):
        """Every figure of the sheet that one of its routes or slips reads."""
        values = {k: e.value for k, e in self.entries.items() if k != code}
        used = set()
        for _label, fn in self.routes(code) + self.c.slips.get(code, []):
            env = SheetEnv(self.c, self.inputs, values)
            with mode(Arith.EXACT):
                fn(env)
            used |= env.read
        return used

    def routes(self, code):
        return [("definición", self.c.defs[code].fn)] + self.c.routes.get(code, [])

    def order(self):
        deps = {k: self.operands(k) for k in self.entries}
        done, out = set(), []
        screen = [f.code for f in self.figures if f.code in self.entries]
        while len(out) < len(screen):
            ready = [k for k in screen if k not in done and deps[k] <= done]
            if not ready:
                raise RuntimeError(f"routes form a cycle among {set(screen) - done}")
            done.add(ready[0])
            out.append(ready[0])
        return out, deps

    # -- marking --------------------------------------------------------------
    def mark_all(self):
        order, self.deps = self.order()
        for code in order:
            m = self.mark(code)
            self.marks[code] = m
            self.candidates[code] = self.carried(code, m)
        return self.marks

    def carried(self, code, m):
        """The values later figures may be worked from, each with the wrong
        figures it carries: a slip of writing is carried as written (wrong)
        and as meant (right, or carrying what its own working carried)."""
        written = self.entries[code].value
        if m.status == "mal":
            own = [(written, {code})]
            return [(m.meant, m.meant_roots)] + own if m.meant is not None else own
        if m.status == "arrastrado":
            return [(written, set(m.de_codes))]
        return [(written, set())]

    def worked(self, code, fns):
        """(label, value, size, roots) for each way of working the figure
        from the student's figures, each carried figure as meant and as
        written."""
        base = {k: self.candidates[k][0][0] for k in self.candidates if k != code}
        out = []
        for label, fn in fns:
            env = SheetEnv(self.c, self.inputs, base)
            with mode(Arith.EXACT):
                fn(env)
            used = sorted(env.read)
            for combo in product(*[self.candidates[k] for k in used]):
                values = dict(base)
                values.update((k, value) for k, (value, _r) in zip(used, combo))
                v, size = evaluate(fn, SheetEnv(self.c, self.inputs, values))
                roots = set().union(*[r for _v, r in combo]) if combo else set()
                out.append((label, v, size, roots))
        return out

    def screen_order(self, codes):
        rank = {f.code: i for i, f in enumerate(self.figures)}
        return [self.by_code(k).column for k in sorted(codes, key=rank.get)]

    def by_code(self, code):
        return self.c.by_code[code]

    def program_size(self, code):
        with mode(Arith.ABSOLUTE):
            return self.c.defs[code].fn(self.program)

    def mark(self, code):
        fig, entry = self.by_code(code), self.entries[code]
        s, p = entry.value, self.program.values[code]
        if p.is_nan():
            why = self.program.no_value.get(code)
            if why is None:  # a NaN carried from another figure
                return Mark("sin valor", "sin valor:", compare="word")
            return Mark("sin valor", "sin valor: " + why)
        if within(s, p, self.program_size(code), self.tol) or self.screen_text(fig, s, p):
            return Mark("bien")
        ways = self.worked(code, self.routes(code))
        right = [w for w in ways if within(s, w[1], w[2], self.tol)]
        if any(not w[3] for w in right):
            return Mark("bien")
        if right:
            de = self.screen_order(right[0][3])
            m = Mark("arrastrado", "de " + ", ".join(de), de=de)
            m.de_codes = right[0][3]
            if len({frozenset(w[3]) for w in right}) > 1:
                m.notes.append("carried from different roots by different routes")
            return m
        slips = self.worked(code, self.c.slips.get(code, []))
        named = sorted({w[0] for w in slips if within(s, w[1], w[2], self.tol)})
        if named:
            m = Mark("mal", "fórmula: " + named[0], kind="fórmula")
            if len(named) > 1:
                m.notes.append(f"several slips match: {named}")
            if any(w[3] for w in slips):
                m.notes.append("a slip worked from a wrong figure")
            return m
        refs = [("programa", p, set())] + [(w[0], w[1], w[3]) for w in ways[:1]
                                            if not w[1].is_nan()]
        return self.writing_slip(fig, entry, refs)

    def screen_text(self, fig, s, p):
        if s.is_inf() or s.is_nan() or p.is_inf() or p.is_nan():
            return False
        for _unit, size, text in screen_texts(fig, p):
            if significant_digits(text) >= 2 and Fraction(text) * size == s.q():
                return True
        return False

    def writing_slip(self, fig, entry, refs):
        s = entry.value
        found = []
        for ref_name, r, roots in refs:
            slip = self.slip_against(fig, entry, s, r)
            if slip:
                slip.meant_roots = roots
                found.append((ref_name, slip))
        if not found:
            return Mark("mal", "", compare="exact")
        ref_name, m = found[0]
        if ref_name != "programa" and m.meant_roots:
            # a slip of writing on a value carried from a wrong figure: mal,
            # whatever a program names it
            m.compare = "nota"
        elif len({x[1].reason for x in found}) > 1:
            m.notes.append("slips against the program's figure and the student's differ")
        return m

    def slip_against(self, fig, entry, s, r):
        if r.is_nan() or s.is_nan():
            return None
        if fig.family == "porciento" and not r.is_inf() and within(s, r / 100, None, self.tol):
            return Mark("mal", "escala: en tanto por uno, no en porciento", kind="fracción",
                        meant=Num.of(s.q() * 100))
        if within(s, -r, None, self.tol) and not r.is_zero():
            return Mark("mal", "signo: el opuesto", kind="signo")
        if r.is_inf() or s.is_inf() or r.is_zero() or s.is_zero():
            return None
        for k in sorted(range(-12, 13), key=abs):
            if k == 0:
                continue
            scaled = Num.of(r.q() * Fraction(10) ** k)
            if within(s, scaled, None, self.tol):
                meant = Num.of(s.q() / Fraction(10) ** k)
                if k % 3 == 0:
                    return self.scale_mark(fig, entry, k, meant)
                factor = format_factor(Fraction(10) ** k)
                return Mark("mal", f"coma: {factor} veces", kind="coma", meant=meant)
        return None

    def scale_mark(self, fig, entry, k, meant):
        used = entry.unit
        right_size = entry.size / Fraction(10) ** k
        right = [u for u, size in FAMILIES[fig.family] if Fraction(size) == right_size]
        exact_names = fig.family in ("A", "V", "W", "s", "A/V", "ohms")
        if right and exact_names:
            return Mark("mal", f"escala: en {right[0]}, no en {used}", kind="escala",
                        meant=meant)
        name = right[0] if right else "?"
        return Mark("mal", f"escala: en {name}, no en {used}", kind="escala", meant=meant,
                    compare="word")

    # -- the row ----------------------------------------------------------
    def first_error(self):
        """The first mal figure, in screen order, that reads no other mal
        figure, however far, through its definition or any route."""
        explained = self.explained_errors()
        for f in self.figures:
            m = self.marks.get(f.code)
            if m is not None and m.status == "mal" and f.code not in explained:
                return f.column
        return ""

    def counts(self):
        out = {"bien": 0, "arrastrado": 0, "mal": 0, "sin valor": 0}
        for m in self.marks.values():
            out[m.status] += 1
        return out

    def explained_errors(self):
        """mal figures that read, however far through the figures of the
        sheet, another mal figure: not the first error."""
        out = []
        for code, m in self.marks.items():
            if m.status != "mal":
                continue
            seen, todo = set(), list(self.deps[code])
            while todo:
                k = todo.pop()
                if k in seen:
                    continue
                seen.add(k)
                todo += self.deps.get(k, ())
            if any(self.marks[k].status == "mal" for k in seen if k in self.marks):
                out.append(code)
        return out


def format_factor(q):
    if q.denominator == 1:
        return str(q.numerator)
    digits = len(str(q.denominator)) - 1
    return "0," + "0" * (digits - 1) + "1"


def mark_sheet(circuit, inputs, entries, tolerance=Fraction(1), program=None):
    ex = Examiner(circuit, inputs, entries, tolerance, program)
    ex.mark_all()
    return ex
