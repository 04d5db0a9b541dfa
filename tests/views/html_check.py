"""Checks page files with Python's own HTML parser, independent of the pages'
writer: every start tag is closed in order (void elements excepted), no text
holds a raw '<', and the files are UTF-8. Prints one line per fault and exits
1 when there is any."""

import sys
from html.parser import HTMLParser

VOID = {"br", "hr", "img", "meta", "link", "input"}


class Checker(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=False)
        self.stack = []
        self.faults = []

    def handle_starttag(self, tag, attrs):
        if tag not in VOID:
            self.stack.append(tag)

    def handle_startendtag(self, tag, attrs):
        pass

    def handle_endtag(self, tag):
        if not self.stack or self.stack[-1] != tag:
            self.faults.append("unexpected </%s> at line %d (open: %s)" % (tag, self.getpos()[0], self.stack))
        else:
            self.stack.pop()

    def handle_data(self, data):
        if "<" in data:
            self.faults.append("raw '<' in text at line %d" % self.getpos()[0])


def main():
    bad = 0
    for path in sys.argv[1:]:
        with open(path, "rb") as f:
            raw = f.read()
        try:
            text = raw.decode("utf-8")
        except UnicodeDecodeError as error:
            print("%s: not UTF-8: %s" % (path, error))
            bad = 1
            continue
        checker = Checker()
        checker.feed(text)
        checker.close()
        if checker.stack:
            checker.faults.append("unclosed: %s" % checker.stack)
        if checker.rawdata:
            checker.faults.append("unparsed rest: %r" % checker.rawdata[:40])
        for fault in checker.faults:
            print("%s: %s" % (path, fault))
            bad = 1
    sys.exit(bad)


main()
