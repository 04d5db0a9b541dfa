#!/usr/bin/env python3
"""The numbers of a .por of numeric variables, read exactly and the two ways
readers compute them in doubles (as tests/export/PortableReaders.h models them),
for the .por number benches.

  por_numbers.py inexact POR TXT
      the count of numbers of the .por that, read exactly and rounded to
      nearest, are not the values of the .txt export
  por_numbers.py peers POR TXT PSPP HAVEN
      of the values of the .txt, those PSPP and haven read back bit for bit
      (their doubles in PSPP and HAVEN, 8 bytes each, little-endian), and those
      where each reads otherwise than its way of reading says
"""
import struct
import sys

DIGITS = '0123456789ABCDEFGHIJKLMNOPQRST'


def numbers(path):
    """The data numbers of a .por, as their texts (None for system-missing)."""
    data = open(path, 'rb').read().replace(b'\r', b'').replace(b'\n', b'').decode('latin-1')
    i = data.index('SPSSPORT') + 9  # and the version letter

    def number():
        nonlocal i
        while data[i] == ' ':
            i += 1
        if data[i] == '*':
            i += 2
            return None
        end = data.index('/', i)
        text, i = data[i:end], end + 1
        return text

    def string():
        nonlocal i
        length = int(number(), 30)
        i += length

    string(), string()  # date, time
    while True:
        tag = data[i]
        i += 1
        if tag in '1236C':
            string()
        elif tag in '45':
            number()
        elif tag == '7':
            if int(number(), 30) != 0:
                sys.exit('string variables are not counted')
            string()
            for _ in range(6):
                number()
        elif tag in '89A':
            number()
        elif tag == 'B':
            number(), number()
        elif tag == 'F':
            break
        else:
            sys.exit('unexpected record ' + tag)
    while data[i] != 'Z':
        yield number()


def parts(text):
    """The sign, the digits before and after the point, and the exponent."""
    negative = text.startswith('-')
    text = text.lstrip('-')
    split = max(text.rfind('+'), text.rfind('-'))
    exponent = 0
    if split > 0:
        exponent = int(text[split:], 30)
        text = text[:split]
    whole, _, fraction = text.partition('.')
    return negative, whole, fraction, exponent


def exact(text):
    """The number, read exactly and rounded once to a double."""
    negative, whole, fraction, exponent = parts(text)
    mantissa = int(whole + fraction, 30)
    exponent -= len(fraction)
    value = mantissa * 30**exponent if exponent >= 0 else mantissa / 30**-exponent
    return -float(value) if negative else float(value)


def digits_reading(text):
    """All digits as one number, digit after digit in doubles, times 30 to the
    exponent less the digits after the point."""
    negative, whole, fraction, exponent = parts(text)
    digits = 0.0
    for c in whole + fraction:
        digits = digits * 30 + DIGITS.index(c)
    exponent -= len(fraction)
    value = digits if exponent == 0 else digits * 30.0**exponent
    return -value if negative else value


def fraction_reading(text):
    """The digits before the point, each digit after it over its power of 30
    added, times 30 to the exponent."""
    negative, whole, fraction, exponent = parts(text)
    value, added, divisor = 0.0, 0.0, 30.0
    for c in whole:
        value = value * 30 + DIGITS.index(c)
    for c in fraction:
        added += DIGITS.index(c) / divisor
        divisor *= 30
    value += added
    if exponent != 0:
        value *= 30.0**exponent
    return -value if negative else value


def stored(path):
    """The values of a .txt export, case by case, a case's variables in turn."""
    return [float(field) for line in open(path) for field in line.split()]


def doubles(path, count):
    data = open(path, 'rb').read()
    if len(data) != 8 * count:
        sys.exit('%s: %d doubles for %d values' % (path, len(data) // 8, count))
    return struct.unpack('<%dd' % count, data)


def bits(value):
    return struct.pack('<d', value)


def main():
    if len(sys.argv) == 4 and sys.argv[1] == 'inexact':
        texts, values = list(numbers(sys.argv[2])), stored(sys.argv[3])
        if len(texts) != len(values):
            sys.exit('%d numbers for %d values' % (len(texts), len(values)))
        print(sum(1 for text, value in zip(texts, values) if text is None or exact(text) != value))
    elif len(sys.argv) == 6 and sys.argv[1] == 'peers':
        texts, values = list(numbers(sys.argv[2])), stored(sys.argv[3])
        if len(texts) != len(values):
            sys.exit('%d numbers for %d values' % (len(texts), len(values)))
        pspp, haven = doubles(sys.argv[4], len(values)), doubles(sys.argv[5], len(values))
        counts = [0, 0, 0, 0]
        for text, value, p, h in zip(texts, values, pspp, haven):
            counts[0] += bits(p) == bits(value)
            counts[1] += bits(h) == bits(value)
            counts[2] += text is not None and bits(p) != bits(digits_reading(text))
            counts[3] += text is not None and bits(h) != bits(fraction_reading(text))
        print(*counts)
    else:
        sys.exit(__doc__)


if __name__ == '__main__':
    main()
