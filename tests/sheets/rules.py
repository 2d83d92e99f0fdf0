"""One class sheet for each rule of fair marking, its rows made to show it
(`expect` states what each row is made to show; the marks written are the
examiner's)."""
from fractions import Fraction
import random

from exact import Num, significant_digits
from circuits import CIRCUITS, F9, F12, F36, F49, F71, F108, ProgramPass, screen_texts
from examiner import within
from cases import Case
from sheets import Written, Unclear, build_row, typed
from students import draw_circuit, work

INF = Num.of(float("inf"))
MINUS_INF = Num.of(float("-inf"))

F36_EXAMPLE = dict(VBB="5", VEE="0", VCC="10", RB="100000", RE="1000", RC="2000", B="100")
F49_EXAMPLE = dict(Vo="5", Vi="0.01", VCC="12", VEE="12", R1="22000", R2="10000", RE1="2200",
                   RC1="3300", B1="100", R3="47000", R4="10000", RC2="3300", RE2="1000", D="0",
                   B2="150", RL="10000")
F71_EXAMPLE = dict(RE="100", RB2="1000", V="12", RB1="10000", RAJ="5000", B1="100", B2="200",
                   VLED="2", RC2="470")
F108_EXAMPLE = dict(TJmax="150", TA="25", RJA="62.5", K="0.7", P="10", RJC="1.5", RCD="0.5")
F9_EXAMPLE = dict(RA="1000", RB="1000", C="0.000001")
F12_EXAMPLE = dict(V="10", R1="1000", R2="1000", R3="1000")


class Sheet:
    """Rows of one class sheet of formula `number`."""

    def __init__(self, name, circuit, comma, columns=None, args=()):
        self.case = Case(name, circuit.number, comma, columns or {}, [], args)
        self.circuit = circuit

    def row(self, inputs, **kw):
        kw.setdefault("columns", self.case.columns)
        kw.setdefault("comma", self.case.comma)
        name = f"e{len(self.case.rows) + 1:03d}"
        columns, comma = kw.pop("columns"), kw.pop("comma")
        self.case.rows.append(build_row(self.circuit, name, inputs, columns, comma, **kw))
        return self.case.rows[-1]


def find(number, rng, ok, tries=4000, **draw):
    """A circuit a teacher would set on which `ok(inputs, program)` holds."""
    for _ in range(tries):
        inputs, p = draw_circuit(number, rng)
        inputs.update(draw)
        p = ProgramPass(CIRCUITS[number], inputs)
        try:
            if ok(inputs, p):
                return inputs
        except (AssertionError, Unclear, ZeroDivisionError):
            continue
    raise RuntimeError(f"no circuit of formula {number} found")


def off_by_carry(circuit, inputs, p, code, routes=None):
    """The figure worked to 3 figures carried lies beyond 1 % of the
    program's."""
    figs = circuit.screen_figures(p)
    env = work(circuit, inputs, figs, routes)
    return not within(env.written[code], p.values[code], None, Fraction(1, 100))


# -- a figure worked right from right figures is right ---------------------
def carried_rounding():
    out = []
    s = Sheet("f36_carried_rounding", F36, comma=False)
    bias = dict(F36_EXAMPLE, RC="3650", analisis="", VCES="", RL="")
    s.row(bias, only={"IB", "IC", "IE", "VCE"},
          written={"IB": typed("21.4u", "21.4", "uA"), "IC": typed("2.14m", "2.14", "mA"),
                   "IE": typed("2.16m", "2.16", "mA"), "VCE": typed("0.029", "0.029")},
          expect={"VCE": "bien"})
    sat = dict(F36_EXAMPLE, analisis="1", VCES="0.2", RL="")
    s.row(sat, only={"IBS", "ICS", "IES", "PRCS"},
          written={"IES": typed("3.27 mA", "3.27", "mA"), "ICS": typed("3.26 mA", "3.26", "mA"),
                   "IBS": typed("10 uA", "10", "uA"), "PRCS": typed("21.3 mW", "21.3", "mW")},
          expect={"IBS": "bien"})
    rng = random.Random(2801)
    for _ in range(4):
        code = rng.choice(["VCE", "IBS", "PT", "PRE"])
        inputs = find(36, rng, lambda i, p, code=code: p.analysis == (1 if code == "IBS" else 2)
                      and off_by_carry(F36, i, p, code))
        s.row(inputs, expect={code: "bien"}, rng=rng)
    out.append(s.case)

    s = Sheet("f49_carried_rounding", F49, comma=True)
    s.row(F49_EXAMPLE, expect={"AV2": "bien"})
    s.row(dict(F49_EXAMPLE, D="1"))
    rng = random.Random(2802)
    for code in ("IB2", "VCE2", "AVT", "AV1"):
        inputs = find(49, rng, lambda i, p, code=code: off_by_carry(F49, i, p, code))
        s.row(inputs, expect={code: "bien"}, rng=rng)
    out.append(s.case)

    s = Sheet("f12_carried_rounding", F12, comma=True)
    s.row(dict(V="12", R1="820", R2="6800", R3="6800"),
          expect={"VAB": "bien", "PR1": "bien"})
    rng = random.Random(2803)
    for _ in range(3):
        inputs = find(12, rng, lambda i, p: off_by_carry(F12, i, p, "PR1"))
        s.row(inputs, expect={"PR1": "bien"}, rng=rng)
    out.append(s.case)

    s = Sheet("f71_carried_rounding", F71, comma=True)
    s.row(F71_EXAMPLE)
    rng = random.Random(2804)
    for code in ("VCE1", "PRB2", "PTBJ1"):
        inputs = find(71, rng, lambda i, p, code=code: off_by_carry(F71, i, p, code))
        s.row(inputs, expect={code: "bien"}, rng=rng)
    out.append(s.case)
    return out


# -- the screen's own text is right ------------------------------------------
def screen_text():
    out = []
    s = Sheet("f36_screen_text", F36, comma=True)
    bias = dict(F36_EXAMPLE, analisis="", VCES="", RL="")
    # IB as the screen's A column shows it, and the work carried from it
    s.row(bias, only={"IB", "IC", "IE", "VCE"},
          written={"IB": typed("0,000021", "0.000021"), "IC": typed("0,0021", "0.0021"),
                   "IE": typed("0,00212", "0.00212"), "VCE": typed("3,68", "3.68")},
          expect={"IB": "bien", "IC": "bien", "IE": "bien", "VCE": "bien"})
    sat = dict(F36_EXAMPLE, analisis="1", VCES="0.2", RL="")
    s.row(sat, only={"IBS"}, written={"IBS": typed("0,000010", "0.000010")},
          expect={"IBS": "bien"})
    # below 0.5 uA the A column prints 0.000000, which makes no 0 right
    tiny = dict(VBB="2", VEE="0", VCC="12", RB="470000", RE="10000", RC="1000", B="250",
                analisis="", VCES="", RL="")
    s.row(tiny, only={"IB"}, written={"IB": typed("0", "0")}, expect={"IB": "mal"})
    # one significant digit (0.000003 for 2.607 uA) is not the figure either
    small = dict(VBB="5", VEE="0", VCC="12", RB="470000", RE="4700", RC="1000", B="250",
                 analisis="", VCES="", RL="")
    s.row(small, only={"IB"}, written={"IB": typed("0,000003", "0.000003")}, expect={"IB": "mal"})
    out.append(s.case)

    s = Sheet("f49_screen_text", F49, comma=False)
    s.row(F49_EXAMPLE, only={"IB1", "IC1", "IB2"},
          written={"IB1": typed("0.000013", "0.000013"), "IC1": typed("0.0013", "0.0013"),
                   "IB2": typed("0.000022", "0.000022")},
          expect={"IB1": "bien", "IC1": "bien", "IB2": "bien"})
    out.append(s.case)

    # in every formula, a figure copied from a scale whose text is more than
    # 1 % from the figure, and the rest worked from it
    rng = random.Random(2807)
    for number, comma in ((71, True), (49, True), (9, False), (12, True)):
        s = Sheet(f"f{number}_screen_text_copied", CIRCUITS[number], comma)
        for _ in range(3):
            inputs, code, text = find_coarse_text(number, rng)
            s.row(inputs, written={code: typed(text.replace(".", ",") if comma else text,
                                               text_value(CIRCUITS[number], code, inputs, text))},
                  carry={code: lambda v, t=text_value(CIRCUITS[number], code, inputs, text): t},
                  expect={code: "bien"}, rng=rng)
        out.append(s.case)
    return out


def text_value(circuit, code, inputs, text):
    """The value, in the figure's base unit, of one of its screen texts."""
    p = ProgramPass(circuit, inputs)
    for _unit, size, t in screen_texts(circuit.by_code[code], p.values[code]):
        if t == text:
            return Num.of(Fraction(t) * size)
    raise KeyError(text)


def find_coarse_text(number, rng):
    """A circuit and a figure whose first scale prints it with 2 or 3
    significant digits, more than 1 % from the figure."""
    c = CIRCUITS[number]
    while True:
        inputs, p = draw_circuit(number, rng)
        for f in c.screen_figures(p):
            unit, size, text = screen_texts(f, p.values[f.code])[0]
            if size != 1 or significant_digits(text) not in (2, 3):
                continue
            if not within(Num.of(Fraction(text)), p.values[f.code], None, Fraction(1, 100)):
                return inputs, f.code, text


# -- a reason names what the student typed ---------------------------------------
def unit_reasons():
    out = []
    s = Sheet("f36_unit_reasons", F36, comma=True, columns={"IB": "uA"})
    bias = dict(F36_EXAMPLE, analisis="", VCES="", RL="")
    s.row(bias, only={"IB"}, written={"IB": typed("21,4 mA", "21.4", "mA")},
          expect={"IB": "mal escala"})
    s.row(bias, only={"IB"}, written={"IB": typed("21,4 nA", "21.4", "nA")},
          expect={"IB": "mal escala"})
    s.row(bias, only={"IB"}, written={"IB": typed("21400", "21400")}, expect={"IB": "mal escala"})
    s.row(bias, only={"VCE", "PRC"},
          written={"VCE": typed("3560 V", "3560", "V"), "PRC": typed("9,15 W", "9.15", "W")},
          expect={"VCE": "mal escala", "PRC": "mal escala"})
    small = dict(F36_EXAMPLE, analisis="2", VCES="", RL="10000")
    s.row(small, only={"IB", "IC", "gm"},
          written={"IB": typed("21,4 mA", "21.4", "mA"), "IC": typed("2,14 mA", "2.14", "mA"),
                   "gm": typed("85,6 A/V", "85.6", "A/V")},
          expect={"IB": "mal escala", "IC": "bien", "gm": "mal escala"})
    out.append(s.case)

    s = Sheet("f49_unit_reasons", F49, comma=True)
    # a resistance in kΩ (ro1 written in ohms' number), one right in kΩ,
    # and a gain's number in mA/V written as A/V
    s.row(F49_EXAMPLE, only={"ro1", "rpi1", "gm2"},
          written={"ro1": typed("188000 kΩ", "188000", "kΩ"), "rpi1": typed("1,88 kΩ", "1.88", "kΩ"),
                   "gm2": typed("132 A/V", "132", "A/V")},
          expect={"ro1": "mal escala", "rpi1": "bien", "gm2": "mal escala"})
    out.append(s.case)

    s = Sheet("f9_unit_reasons", F9, comma=True)
    s.row(F9_EXAMPLE, only={"TH", "Duty1", "Duty2"},
          written={"TH": typed("1,39 s", "1.39", "s"), "Duty1": typed("0,333", "0.333"),
                   "Duty2": typed("0,667", "0.667")},
          expect={"TH": "mal escala", "Duty1": "mal fracción", "Duty2": "mal fracción"})
    out.append(s.case)
    return out


# -- after a slip of writing, what the student meant -------------------------------
def meant_values():
    out = []
    s = Sheet("f36_meant_values", F36, comma=True)
    rng = random.Random(2804)

    def vce_needs_meant_ic(i, p):
        return p.analysis == 2 and off_by_carry(F36, i, p, "VCE")

    inputs = find(36, rng, vce_needs_meant_ic)
    milli = Fraction(1, 1000)
    # IC written bare in A, meant in mA; the student carries what was meant,
    # and VCE, right only from the value meant, is right
    s.row(inputs, only={"IB", "IC", "IE", "VCE", "PRC"},
          written={"IC": Written("unit", milli, slip=("unit", ""))},
          expect={"IC": "mal escala", "IE": "bien", "VCE": "bien", "PRC": "bien"})
    # the same slip, and the student's power carried from the number written
    s.row(inputs, only={"IB", "IC", "IE", "VCE", "PT"},
          written={"IC": Written("unit", milli, slip=("unit", ""))},
          carry={"IC": lambda v: v * 1000},
          routes={"IE": "(B + 1) IB"},
          expect={"IC": "mal escala", "IE": "bien", "PT": "arrastrado"})
    out.append(s.case)

    s = Sheet("f49_meant_values", F49, comma=True)
    # gm1 bare in A/V, meant in mA/V: one student carries the value meant
    # (ro1 written in kΩ), another the number written into ro1 and rd1
    s.row(F49_EXAMPLE, only={"IC1", "gm1", "rd1", "ro1", "rpi1", "Zi1"},
          written={"gm1": Written("unit", Fraction(1, 1000), slip=("unit", "")),
                   "ro1": Written("unit", 1000)},
          expect={"gm1": "mal escala", "rpi1": "bien", "ro1": "bien"})
    s.row(F49_EXAMPLE, only={"IC1", "gm1", "rd1", "ro1"},
          written={"gm1": Written("unit", Fraction(1, 1000), slip=("unit", "")),
                   "ro1": Written("unit", 1000)},
          carry={"gm1": lambda v: v * 1000},
          expect={"gm1": "mal escala", "rd1": "arrastrado", "ro1": "arrastrado"})
    out.append(s.case)
    return out


# -- other right routes ------------------------------------------------------------
def other_routes():
    out = []
    s = Sheet("f12_other_routes", F12, comma=True)
    uneven = dict(V="12", R1="1000", R2="2200", R3="4700")
    # a slip at I3M, I1M worked from it by the currents' sum
    s.row(uneven, slips={"I3M": "R2 en vez de R3"}, routes={"I1M": "I2M + I3M"},
          expect={"I3M": "mal fórmula", "I1M": "arrastrado"})
    # IT written ten times over, the powers worked from the number written
    s.row(uneven, only={"VAB", "IT", "PR1", "PR2"}, written={"IT": Written(slip=("comma", 1))},
          carry={"IT": lambda v: v * 10}, routes={"PR1": "IT² R1", "PR2": "V I"},
          expect={"IT": "mal coma", "PR1": "arrastrado", "PR2": "arrastrado"})
    rng = random.Random(2805)
    for route in ("IT² R1", "V I"):
        inputs = find(12, rng, lambda i, p, route=route: off_by_carry(
            F12, i, p, "PR1", {"PR1": route}))
        s.row(inputs, routes={"PR1": route, "PR1M": "I² R", "PR2": route.replace("R1", "R2")},
              expect={"PR1": "bien"}, rng=rng)
    out.append(s.case)

    s = Sheet("f9_other_routes", F9, comma=False)
    s.row(dict(RA="10000", RB="4700", C="0.0000001"), routes={"F": "1/TT"},
          written={"TT": Written(slip=("comma", 1))}, carry={"TT": lambda v: v * 10},
          expect={"TT": "mal coma", "F": "arrastrado"})
    s.row(dict(RA="10000", RB="4700", C="0.0000001"),
          routes={"Duty1": "TL/TT", "Duty2": "TH/TT"},
          written={"TT": Written(slip=("comma", -1))}, carry={"TT": lambda v: v / 10},
          expect={"TT": "mal coma", "Duty1": "arrastrado", "Duty2": "arrastrado"})
    s.row(dict(RA="10000", RB="4700", C="0.0000001"),
          routes={"F": "1/TT", "Duty1": "TL/TT", "Duty2": "TH/TT"})
    out.append(s.case)

    s = Sheet("f36_other_routes", F36, comma=True)
    bias = dict(F36_EXAMPLE, analisis="", VCES="", RL="")
    # IC written ten times over and carried into IE by IC + IB; another
    # student works IE as (B + 1) IB
    s.row(bias, only={"IB", "IC", "IE", "VCE"}, written={"IC": Written(slip=("comma", 1))},
          carry={"IC": lambda v: v * 10},
          expect={"IC": "mal coma", "IE": "arrastrado", "VCE": "arrastrado"})
    s.row(bias, only={"IB", "IC", "IE", "VCE"}, written={"IC": Written(slip=("comma", 1))},
          carry={"IC": lambda v: v * 10}, routes={"IE": "(B + 1) IB"},
          expect={"IC": "mal coma", "IE": "bien", "VCE": "arrastrado"})
    # IB with a named slip, IE worked from it as (B + 1) IB, IC left out
    s.row(bias, only={"IB", "IE"}, slips={"IB": "sin (1 + B) en RE"},
          routes={"IE": "(B + 1) IB"}, expect={"IB": "mal fórmula", "IE": "arrastrado"})
    out.append(s.case)

    s = Sheet("f71_other_routes", F71, comma=True)
    s.row(F71_EXAMPLE, only={"IB1", "IC1", "IE1", "VE1"},
          written={"IC1": Written(slip=("comma", 1))}, carry={"IC1": lambda v: v * 10},
          routes={"IE1": "IC1 + IB1"},
          expect={"IC1": "mal coma", "IE1": "arrastrado", "VE1": "arrastrado"})
    s.row(F71_EXAMPLE, routes={"IE1": "IC1 + IB1"})
    out.append(s.case)

    s = Sheet("f49_other_routes", F49, comma=False)
    s.row(F49_EXAMPLE, only={"IB2", "IC2", "IE2", "VCE2"},
          written={"IC2": Written(slip=("comma", 1))}, carry={"IC2": lambda v: v * 10},
          routes={"IE2": "(B2 + 1) IB2"},
          expect={"IC2": "mal coma", "IE2": "bien", "VCE2": "arrastrado"})
    out.append(s.case)
    return out


# -- common slips named ------------------------------------------------------------
def named_slips():
    out = []
    specs = [
        ("f36_named_slips", F36, True, dict(F36_EXAMPLE, analisis="2", VCES="", RL="10000"),
         [("IB", "sin (1 + B) en RE"), ("IB", "VBE 0,6 en vez de 0,7"), ("IE", "IE igual a IC"),
          ("VCE", "IC en vez de IE en RE")]),
        ("f49_named_slips", F49, False, F49_EXAMPLE,
         [("IB1", "sin (1 + B1) en RE1"), ("IB1", "VBE 0,6 en vez de 0,7"),
          ("IE1", "IE1 igual a IC1"), ("VCE1", "IC1 en vez de IE1 en RE1"),
          ("IB2", "sin (1 + B2) en RE2"), ("IB2", "VBE 0,6 en vez de 0,7"),
          ("IE2", "IE2 igual a IC2"), ("VCE2", "IC2 en vez de IE2 en RE2")]),
        ("f71_named_slips", F71, True, F71_EXAMPLE,
         [("IB1", "sin (B1 + 1) en RTH"), ("IB1", "VBE 0,6 en vez de 0,7"),
          ("IE1", "IE1 igual a IC1"), ("IB2", "VBE 0,6 en vez de 0,7"),
          ("IB2", "sin restar VBE")]),
        ("f12_named_slips", F12, True, dict(V="12", R1="1000", R2="2200", R3="4700"),
         [("VAB", "R1 en vez de R2"), ("PR1", "R2 en vez de R1"), ("I2M", "R3 en vez de R2"),
          ("I3M", "R2 en vez de R3")]),
        ("f9_named_slips", F9, False, dict(RA="10000", RB="4700", C="0.0000001"),
         [("TMON", "0,693 en vez de 1,1"), ("TH", "1,1 en vez de 0,693"),
          ("TL", "RA en vez de RB"), ("Duty1", "RA y RB cambiadas")]),
    ]
    rng = random.Random(2806)
    for name, circuit, comma, example, slips in specs:
        s = Sheet(name, circuit, comma)
        for code, slip in slips:
            # the worked example where the slip shows in it, else a circuit
            # where it does
            inputs = example
            for _ in range(2000):
                try:
                    s.row(inputs, slips={code: slip}, expect={code: "mal fórmula"}, rng=rng)
                    break
                except (AssertionError, Unclear):
                    inputs, _p = draw_circuit(circuit.number, rng)
                    if circuit.number == 36:
                        inputs.update(analisis="2", VCES="", RL=inputs["RL"] or "10000")
            else:
                raise RuntimeError(f"no circuit shows {code} {slip}")
        out.append(s.case)
    return out


# -- no value, no mark -------------------------------------------------------------
def no_value():
    out = []
    s = Sheet("f12_no_value", F12, comma=True)
    shorted = dict(V="10", R1="1000", R2="1000", R3="0")
    # the physically right I3M (10 mA through the short) and PR3M (0)
    right = {"I3M": typed("10 mA", "10", "mA"), "PR3M": typed("0", "0")}
    s.row(shorted, written=right, expect={"I3M": "sin valor", "PR3M": "sin valor"})
    s.row(shorted, written=dict(right, VAB=Written(slip=("comma", 1))),
          expect={"VAB": "mal coma", "I3M": "sin valor"})
    # infinities: R1 + R2 = 0
    opposite = dict(V="10", R1="1000", R2="-1000", R3="1000")
    s.row(opposite, only={"VAB", "IT", "PR1", "PR2", "RP", "VAB2", "I1M", "I2M"},
          written={"VAB": typed("−∞", MINUS_INF), "IT": typed("-∞", MINUS_INF),
                   "PR1": typed("∞", INF), "PR2": typed("−∞", MINUS_INF), "RP": typed("∞", INF),
                   "VAB2": typed("0", "0"), "I1M": typed("0", "0"), "I2M": typed("0", "0")},
          expect={"VAB": "bien", "IT": "mal signo", "PR1": "bien", "PR2": "bien",
                  "RP": "bien", "VAB2": "sin valor", "I1M": "bien", "I2M": "sin valor"})
    out.append(s.case)

    s = Sheet("f108_no_value", F108, comma=True)
    # no heat sink reaches TJ: RDA and AREA negative, and LADO the root of
    # a negative number
    s.row(dict(F108_EXAMPLE, P="50"), written={"LADO": typed("0", "0")},
          expect={"RDA": "bien", "AREA": "bien", "LADO": "sin valor", "TC": "bien"})
    out.append(s.case)

    s = Sheet("f36_no_value", F36, comma=False)
    # no base current: gm is 0, rpi, ro, rd and ru infinite, and the
    # impedances that divide infinities have no value
    cutoff = dict(VBB="0.7", VEE="0", VCC="10", RB="100000", RE="1000", RC="2000", B="100",
                  analisis="2", VCES="", RL="10000")
    s.row(cutoff, written=cutoff_sheet(),
          expect={"IB": "bien", "rpi": "bien", "Zin_sin": "sin valor", "Zout_sin": "sin valor",
                  "Zin_con": "sin valor", "AV_sin": "bien"})
    out.append(s.case)
    return out


def cutoff_sheet():
    """Formula 36's figures with no base current (RB = 100000, RC = 2000),
    as a student writes them: zeros, infinities, and the impedances
    physically right (RB, RC) where the program's divide infinities."""
    zero = typed("0", "0")
    return {"IB": zero, "IC": zero, "IE": zero, "PRC": zero, "PRE": zero, "PRB": zero,
            "PT": zero, "gm": zero, "rpi": typed("∞", INF), "ro": typed("∞", INF),
            "rd": typed("∞", INF), "ru": typed("∞", INF), "AV_sin": zero,
            "Zin_sin": typed("100000", "100000"), "Zout_sin": typed("2000", "2000"),
            "Zin_con": typed("100000", "100000"), "AV_base": zero}


# -- zero and cancellation ---------------------------------------------------------
def zeros():
    out = []
    s = Sheet("f49_zeros", F49, comma=True)
    # VB1 = VBE: the program's IB1 is (0.7 - 0.7) / (...), a few 1e-14 A
    at_vbe = dict(F49_EXAMPLE, VCC="7", R1="9000", R2="1000")
    s.row(at_vbe, expect={"IB1": "bien", "IC1": "bien", "rd1": "bien", "AV1": "bien",
                          "AVT": "bien"})
    s.row(at_vbe, only={"IB1"}, written={"IB1": typed("0,0001", "0.0001")},
          expect={"IB1": "mal"})
    out.append(s.case)

    s = Sheet("f36_zeros", F36, comma=True)
    sat = dict(F36_EXAMPLE, analisis="1", VCES="0.2", RL="")
    # an ordinary small difference keeps the usual tolerance
    s.row(sat, only={"IES", "ICS", "IBS"},
          written={"IES": typed("3,27 mA", "3.27", "mA"), "ICS": typed("3,26 mA", "3.26", "mA"),
                   "IBS": typed("0", "0")},
          expect={"IBS": "mal"})
    # and a 0 the student's own rounding gives is worked right
    s.row(sat, only={"IES", "ICS", "IBS"},
          written={"IES": typed("3,27 mA", "3.27", "mA"), "ICS": typed("3,27 mA", "3.27", "mA"),
                   "IBS": typed("0", "0")},
          expect={"IBS": "bien"})
    out.append(s.case)

    s = Sheet("f9_zeros", F9, comma=False)
    no_rb = dict(RA="10000", RB="0", C="0.000001")
    s.row(no_rb, expect={"TL": "bien", "Duty1": "bien"})
    s.row(no_rb, only={"TL", "Duty1"},
          written={"TL": typed("0.001", "0.001"), "Duty1": typed("0.1", "0.1")},
          expect={"TL": "mal", "Duty1": "mal"})
    out.append(s.case)

    s = Sheet("f12_zeros", F12, comma=True)
    s.row(dict(V="0", R1="1000", R2="2200", R3="4700"), expect={"VAB": "bien", "PR1M": "bien"})
    out.append(s.case)
    return out


# -- the units a figure really has --------------------------------------------------
def figure_units():
    out = []
    s = Sheet("f108_figure_units", F108, comma=True)
    for text in ("6,00 °C/W", "6,00 C/W", "6,00 K/W", "6,00"):
        unit = text.split(" ")[1] if " " in text else None
        s.row(F108_EXAMPLE, written={"RDA": typed(text, "6.00", unit)}, expect={"RDA": "bien"})
    out.append(s.case)

    s = Sheet("f49_figure_units", F49, comma=True)
    s.row(F49_EXAMPLE, only={"Zo2", "AV1", "AV2", "AVT"},
          written={"Zo2": typed("3160 ohms", "3160", "ohms"), "AV1": typed("40,8 V/V", "40.8", "V/V"),
                   "AV2": typed("-318 V/V", "-318", "V/V")},
          expect={"Zo2": "bien", "AV1": "bien", "AV2": "bien"})
    s.row(F49_EXAMPLE, only={"Zo2"}, written={"Zo2": typed("3160 Ω", "3160", "Ω")},
          expect={"Zo2": "bien"})
    s.row(F49_EXAMPLE, only={"Zo2"}, written={"Zo2": typed("3,16 kΩ", "3.16", "kΩ")},
          expect={"Zo2": "bien"})
    out.append(s.case)
    return out


# -- the tolerance boundary ---------------------------------------------------------
def tolerance_boundary():
    out = []
    for name, args, tol, rows in (
        ("f12_tolerance_boundary", [], 1,
         [("5,05", "505", "bien"), ("4,95", "495", "bien"), ("5,0500", "505,0", "bien"),
          ("5,051", "505,1", "mal"), ("4,949", "494,9", "mal")]),
        ("f12_tolerance_boundary_2", ["--tolerancia", "2"], 2,
         [("5,1", "510", "bien"), ("4,9", "490", "bien"), ("5,101", "510,1", "mal")]),
    ):
        s = Sheet(name, F12, comma=True, args=args)
        for vab, rp, mark in rows:
            s.row(F12_EXAMPLE, only={"VAB", "RP"}, tolerance=Fraction(tol), strict=False,
                  written={"VAB": typed(vab, vab.replace(",", ".")),
                           "RP": typed(rp, rp.replace(",", "."))},
                  expect={"VAB": mark, "RP": mark})
        out.append(s.case)
    return out


# -- the class summary ------------------------------------------------------------
def class_summary():
    s = Sheet("f36_class_summary", F36, comma=True)
    example = dict(F36_EXAMPLE, analisis="2", VCES="", RL="10000")
    rng = random.Random(2808)
    slipped_vce = None
    for _ in range(3):
        s.row(example, slips={"IB": "sin (1 + B) en RE"}, expect={"IB": "mal fórmula"})
    while slipped_vce is None:
        inputs, _p = draw_circuit(36, rng)
        inputs.update(analisis="2", VCES="", RL=inputs["RL"] or "10000")
        try:
            s.row(inputs, slips={"VCE": "IC en vez de IE en RE"}, expect={"VCE": "mal fórmula"})
            slipped_vce = inputs
        except (AssertionError, Unclear):
            continue
    s.row(example, blank={"IB", "rd"})
    s.row(example, written={"IC": typed("abc", None), "ro": typed("1,2,3", None)})
    s.row(example, written={"PRB": Written(slip=("text", "0,0000915", "0.0000915", None))},
          expect={"PRB": "mal"})
    for text in ("0,000137", "0,000140", "0,000150"):
        s.row(example, written={"PRB": typed(text, text.replace(",", "."))}, expect={"PRB": "mal"})
    cutoff = dict(example, VBB="0.7")
    s.row(cutoff, written=cutoff_sheet(), expect={"Zin_sin": "sin valor"})
    s.row(example)
    s.case.summary = summary_of(s.case, F36)
    return [s.case]


def summary_of(case, circuit):
    """What --resumen says of each figure with a column: its counts, its
    blank, unreadable and no-value cells, how often it was the first error,
    and its commonest reason when one stands out."""
    columns = [f for f in circuit.figures if any(f.column in r.cells for r in case.rows)]
    out = []
    for f in columns:
        counts = {"bien": 0, "arrastrado": 0, "mal": 0, "sin valor": 0, "en blanco": 0,
                  "ilegible": 0, "primer error": 0}
        reasons = {}
        for r in case.rows:
            ex = r.examiner
            shown = f in ex.figures
            m = ex.marks.get(f.code)
            if m is not None:
                counts[m.status] += 1
                if m.status in ("mal", "arrastrado"):
                    key = m.reason or "mal sin motivo"
                    reasons[key] = reasons.get(key, 0) + 1
            elif f.column in r.unreadable:
                counts["ilegible"] += 1
            elif shown:
                counts["en blanco"] += 1
            if ex.first_error() == f.column:
                counts["primer error"] += 1
        # the commonest reason of the mal and carried marks, a bare mal
        # counted as such; held only where one stands out
        motive = commonest(reasons)
        how = "skip" if motive is None and reasons else "exact"
        out.append(dict(figura=f.column, motivo=motive or "", compare=how, **counts))
    return out


def commonest(reasons):
    ranked = sorted(reasons.items(), key=lambda kv: -kv[1])
    if ranked and (len(ranked) == 1 or ranked[0][1] > ranked[1][1]):
        return ranked[0][0]
    return None


def rule_cases():
    out = []
    for make in (carried_rounding, screen_text, unit_reasons, meant_values, other_routes,
                 named_slips, no_value, zeros, figure_units, tolerance_boundary, class_summary):
        out += make()
    return out
