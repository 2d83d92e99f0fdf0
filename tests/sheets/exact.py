"""Exact numbers for the hand-worked sheets: rationals with IEEE signs,
infinities and NaN, rounded on demand to the formats the program uses.

A `Num` is finite (a sign and a Fraction magnitude, so that -0 exists), an
infinity, or NaN. Its arithmetic follows IEEE 754: x/0 is an infinity of the
signs' product, 0/0, inf-inf and 0*inf are NaN. The mode of `Arith` decides
what each operation rounds to: the 80-bit extended format (the program's
working precision), nothing (a student's calculator or an examiner's exact
working), or the evaluation with the absolute values of the terms.
"""
from fractions import Fraction
import math
import struct

FIN, INF, NAN = 0, 1, 2


class Num:
    __slots__ = ("kind", "neg", "mag")

    def __init__(self, kind, neg=False, mag=Fraction(0)):
        self.kind, self.neg, self.mag = kind, neg, mag

    # -- construction and inspection ------------------------------------
    @staticmethod
    def of(x):
        """A Num from an int, a Fraction, a float (exact) or a Num."""
        if isinstance(x, Num):
            return x
        if isinstance(x, float):
            if math.isnan(x):
                return Num(NAN)
            if math.isinf(x):
                return Num(INF, x < 0)
            return Num(FIN, math.copysign(1.0, x) < 0, abs(Fraction(x)))
        q = Fraction(x)
        return Num(FIN, q < 0, abs(q))

    def is_nan(self):
        return self.kind == NAN

    def is_inf(self):
        return self.kind == INF

    def is_zero(self):
        return self.kind == FIN and self.mag == 0

    def q(self):
        """The value as a Fraction (finite values only)."""
        assert self.kind == FIN, self
        return -self.mag if self.neg else self.mag

    def __abs__(self):
        return Num(self.kind, False, self.mag)

    def __neg__(self):
        return Num(self.kind, not self.neg, self.mag) if self.kind != NAN else self

    def __eq__(self, other):
        other = Num.of(other)
        if self.kind == NAN or other.kind == NAN:
            return False
        if self.kind == INF or other.kind == INF:
            return self.kind == other.kind and self.neg == other.neg
        return self.q() == other.q()

    def __hash__(self):
        return hash((self.kind, self.q() if self.kind == FIN else self.neg))

    def __repr__(self):
        if self.kind == NAN:
            return "nan"
        if self.kind == INF:
            return "-inf" if self.neg else "inf"
        return ("-" if self.neg else "") + repr(float(self.mag))

    def __float__(self):
        if self.kind == NAN:
            return math.nan
        if self.kind == INF:
            return -math.inf if self.neg else math.inf
        return float(self.q())

    # -- arithmetic, rounded by the current mode ---------------------------
    def __add__(self, o):
        return Arith.add(self, Num.of(o))

    def __radd__(self, o):
        return Arith.add(Num.of(o), self)

    def __sub__(self, o):
        return Arith.add(self, -Num.of(o), sub=True)

    def __rsub__(self, o):
        return Arith.add(Num.of(o), -self, sub=True)

    def __mul__(self, o):
        return Arith.mul(self, Num.of(o))

    def __rmul__(self, o):
        return Arith.mul(Num.of(o), self)

    def __truediv__(self, o):
        return Arith.div(self, Num.of(o))

    def __rtruediv__(self, o):
        return Arith.div(Num.of(o), self)


def round_bits(q, prec, min_exp):
    """q (a Fraction >= 0) rounded to prec significant bits, ties to even,
    with no bit below 2**min_exp (subnormals)."""
    n, d = q.numerator, q.denominator
    if n == 0:
        return Fraction(0)
    e = n.bit_length() - d.bit_length()  # 2**e <= q < 2**(e + 2)
    if (n << -e if e < 0 else n) < (d << e if e > 0 else d):
        e -= 1
    shift = prec - 1 - e  # scale so that the kept bits are the integer part
    if min_exp is not None and -shift < min_exp:
        shift = -min_exp
    num, den = (n << shift, d) if shift >= 0 else (n, d << -shift)
    k, r = divmod(num, den)
    if 2 * r > den or (2 * r == den and k & 1):
        k += 1
    return Fraction(k, 1 << shift) if shift >= 0 else Fraction(k << -shift)


def at_least_power_of_two(q, e):
    """q >= 2**e, for a Fraction q > 0."""
    n, d = q.numerator, q.denominator
    bits = n.bit_length() - d.bit_length()
    if bits > e + 1 or bits < e - 1:
        return bits > e
    return (n << -e if e < 0 else n) >= (d << e if e > 0 else d)


def _rounded(num, prec, min_exp, max_exp):
    if num.kind != FIN or num.mag == 0:
        return num
    mag = round_bits(num.mag, prec, min_exp)
    if at_least_power_of_two(mag, max_exp):
        return Num(INF, num.neg)
    return Num(FIN, num.neg, mag)


def to_float32(num):
    return _rounded(Num.of(num), 24, -149, 128)


def to_double(num):
    return _rounded(Num.of(num), 53, -1074, 1024)


def to_extended(num):
    return _rounded(Num.of(num), 64, -16445, 16384)


def float32_of_text(text):
    """The float nearest to a decimal text (as a constant of single width)."""
    return to_float32(Num.of(Fraction(text)))


def double_of_text(text):
    return to_double(Num.of(Fraction(text)))


def self_check():
    """The roundings against the platform's own conversions: struct's float
    and Python's double, on decimals of every size."""
    import random
    rng = random.Random(7)
    for _ in range(2000):
        text = f"{rng.randint(1, 10 ** rng.randint(1, 12))}e{rng.randint(-45, 38)}"
        q = Fraction(text)
        as_double = float(text)
        if to_double(Num.of(q)) != Num.of(as_double):
            raise AssertionError(f"double of {text}")
        if abs(as_double) < 3.4e38:
            as_float = struct.unpack("<f", struct.pack("<f", as_double))[0]
            if to_float32(Num.of(as_double)) != Num.of(as_float):
                raise AssertionError(f"float of {as_double!r}")


class Arith:
    """The rounding of every operation: EXTENDED (the program), EXACT, or
    ABSOLUTE (every subtraction an addition of magnitudes, for the size of
    a definition's terms)."""
    EXTENDED, EXACT, ABSOLUTE = "extended", "exact", "absolute"
    mode = EXACT
    # the first operation of no numeric result since it was last cleared:
    # "0/0", "Inf/Inf", "Inf - Inf", "0 * Inf", "raíz de un negativo"
    invalid = None

    @classmethod
    def _nan(cls, why):
        if cls.invalid is None:
            cls.invalid = why
        return Num(NAN)

    @classmethod
    def _finish(cls, num):
        return to_extended(num) if cls.mode == cls.EXTENDED else num

    @classmethod
    def add(cls, a, b, sub=False):
        if cls.mode == cls.ABSOLUTE:
            a, b = abs(a), abs(b)
        if a.kind == NAN or b.kind == NAN:
            return Num(NAN)
        if a.kind == INF or b.kind == INF:
            if a.kind == INF and b.kind == INF and a.neg != b.neg:
                return cls._nan("Inf - Inf")
            return a if a.kind == INF else b
        s = a.q() + b.q()
        if s == 0:
            # an exact zero sum is +0 unless both terms are -0
            return Num(FIN, a.neg and b.neg and a.mag == 0 and b.mag == 0)
        return cls._finish(Num.of(s))

    @classmethod
    def _operands(cls, a, b):
        """The operands as the mode takes them, the product's sign, and
        whether either is NaN."""
        if cls.mode == cls.ABSOLUTE:
            a, b = abs(a), abs(b)
        return a, b, a.neg != b.neg, a.kind == NAN or b.kind == NAN

    @classmethod
    def mul(cls, a, b):
        a, b, neg, nan = cls._operands(a, b)
        if nan:
            return Num(NAN)
        if a.kind == INF or b.kind == INF:
            if a.is_zero() or b.is_zero():
                return cls._nan("0 * Inf")
            return Num(INF, neg)
        return cls._finish(Num(FIN, neg, a.mag * b.mag))

    @classmethod
    def div(cls, a, b):
        a, b, neg, nan = cls._operands(a, b)
        if nan:
            return Num(NAN)
        if a.kind == INF:
            return cls._nan("Inf/Inf") if b.kind == INF else Num(INF, neg)
        if b.kind == INF:
            return Num(FIN, neg)
        if b.mag == 0:
            return cls._nan("0/0") if a.mag == 0 else Num(INF, neg)
        return cls._finish(Num(FIN, neg, a.mag / b.mag))


class mode:
    """with mode(Arith.EXTENDED): ... evaluates under that rounding."""

    def __init__(self, m):
        self.m = m

    def __enter__(self):
        self.saved, Arith.mode = Arith.mode, self.m

    def __exit__(self, *exc):
        Arith.mode = self.saved


def sqrt_rounded(num, prec):
    """The square root of a finite Num >= 0, rounded to prec bits (ties
    cannot occur for an inexact root)."""
    if num.kind == INF and not num.neg:
        return num
    if num.kind == NAN:
        return num
    if num.neg and not num.is_zero():
        return Arith._nan("raíz de un negativo")
    q = num.mag
    if q == 0:
        return num
    k = 0
    while q * Fraction(4) ** k < Fraction(4) ** (prec + 2):
        k += 1
    scaled = q * Fraction(4) ** k
    base = scaled.numerator // scaled.denominator
    t = math.isqrt(base)
    exact = scaled.denominator == 1 and t * t == base
    shift = t.bit_length() - prec
    lower = (t >> shift) << shift
    half = 1 << (shift - 1)
    if exact:
        root = Fraction(round(Fraction(t, 1 << shift)) << shift)
    else:
        root = Fraction(lower + (1 << shift) if t - lower >= half else lower)
    return Num(FIN, False, root / Fraction(2) ** k)


def sqrt_exact_enough(num):
    """A square root for the examiner's exact working (2**-120 relative)."""
    return sqrt_rounded(num, 120)


def fixed(num, decimals):
    """printf's "%.Nf" of a double value: exact, ties to even, no minus sign
    when every printed digit is zero, "Inf" for an infinity."""
    num = Num.of(num)
    if num.kind == INF:
        return "-Inf" if num.neg else "Inf"
    if num.kind == NAN:
        return "-nan" if num.neg else "nan"
    n = round(num.mag * 10 ** decimals)
    digits = str(n).rjust(decimals + 1, "0")
    text = digits[:-decimals] + "." + digits[-decimals:] if decimals else digits
    return ("-" if num.neg and n != 0 else "") + text


def significant_digits(text):
    """How many significant digits a printed number has (0.000021 has 2)."""
    digits = "".join(ch for ch in text if ch.isdigit()).lstrip("0")
    return len(digits)
