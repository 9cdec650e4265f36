#!/usr/bin/env python3
"""Writes the differential test's cases: one directory per run of mkskills,
holding what the run finds (skills.xml, sometimes files of an earlier run, or
a directory where a file is expected). The fixed cases are named fixed-N, the
COUNT random documents gen-N. Deterministic for a given seed.

usage: generate.py OUTDIR COUNT [SEED]
"""
import os
import random
import sys

# One document per way the reader can refuse a document, and per way a
# skill can fail, besides the random ones.
REFUSED = [
    b"", b"   \r\n\t", b"<!-- only a comment -->", b"<?p only a pi?>", b"<r>", b"<r><s>", b"<r",
    b"<r a", b"<r a=", b"<r a='1", b"<r a\"1\"/>", b"<r a=\"<\"/>", b"<r a/>", b"<r a b='1'/>",
    b"<r>]]></r>", b"<r></r x>", b"<r></s>", b"<r><s></r></s>", b"<r/ >", b"<r/x>", b"<r><s/ ></r>",
    b"<?xml version=\"1.0\"<r/>", b"<?xml version='1.0'><r/>", b"<?xml version='1.0'", b" <?xml version='1.0'?><r/>",
    b"<!DOCTYPE r><r/>", b"<!DOCTYPE", b"<r><!-- x ---></r>", b"<r><!-- x -- y --></r>", b"<r><!-- x",
    b"<r><? x?></r>", b"<r><?xml x?></r>", b"<r><?XML x?></r>", b"<r><?p x</r>", b"<r><?p",
    b"<r>&foo;</r>", b"<r>&amp</r>", b"<r>&#zz;</r>", b"<r>&#;</r>", b"<r>&#x;</r>", b"<r>&#99999999999;</r>",
    b"<r a='&bogus;'/>", b"<r><![CDATA[x</r>", b"<r><![CDAT[x]]></r>", b"<r><!x></r>", b"<1/>", b"<r><-s/></r>",
    b"<r><s useable='abc'/></r>", b"<r><s useable=' 7 '/></r>", b"<r><s><useable>x1</useable></s></r>",
    b"<r><s useable='2147483648'/></r>", b"<r><s useable='$123456789'/></r>", b"<r><s useable=''/></r>",
    b"<r><s useable='-'/></r>", b"<r><s useable='0x'/></r>",
    b"<r>" + b"<d>" * 1001 + b"</d>" * 1001 + b"</r>",
    b"<r>" + b"<d>" * 999 + b"</d>" * 999 + b"</r>",
    b"<r>" + b"<d>" * 1000 + b"</d>" * 1000 + b"</r>",
]

NAMES = [b"Basket Weaving", b"Cloud Reading", b"Tea &amp; Biscuit Pairing", b"", b"x", b"&#0;&#255;&#x41;",
         b"\xe9t\xe9", b"a\tb", b"  padded  ", b"&lt;&gt;&quot;&apos;", b"<![CDATA[raw <&> text]]>"]
USEABLES = [b"0", b"1", b"-1", b"300", b"65535", b"-2147483648", b"2147483647", b"$ff", b"x7F", b"0X10",
            b"  12", b"-0", b"+5", b"00000000FF"]
TOKENS = [b"<", b">", b"/", b"=", b"'", b"\"", b"&", b";", b"#", b"!", b"?", b"-", b"]", b"[", b"<!--", b"-->",
          b"<?", b"?>", b"<![CDATA[", b"]]>", b"&amp;", b"&#", b"&#x", b"name", b"useable", b"xml", b"\x00",
          b"\r\n", b" ", b"\xb7", b"<s>", b"</s>", b"<name>", b"</name>"]


def skill(rng):
    name = rng.choice(NAMES)
    useable = rng.choice(USEABLES)
    form = rng.randrange(4)
    if form == 0:
        return b"<skill name=\"" + name.replace(b"<![CDATA[raw <&> text]]>", b"raw") + b"\" useable='" + useable + b"'/>"
    if form == 1:
        return b"<skill><name>" + name + b"</name><useable> " + useable + b"\r\n</useable></skill>"
    if form == 2:
        return b"<s a='1'><?p q?><!-- c --><useable>" + useable + b"</useable><x/></s>"
    return b"<skill/>"


def document(rng):
    parts = []
    if rng.random() < 0.3:
        parts.append(b"<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n")
    if rng.random() < 0.2:
        parts.append(b"<!-- before --><?pi before?>\n")
    parts.append(b"<skills" + (b" a='1'" if rng.random() < 0.2 else b"") + b">\n")
    for _ in range(rng.randrange(12)):
        parts.append(b"  " + skill(rng) + b"\n")
    parts.append(b"</skills>")
    if rng.random() < 0.2:
        parts.append(b"\n<!-- after --> trailing <junk")
    text = b"".join(parts)
    # Most documents are broken: cut short, bytes replaced, tokens put in.
    what = rng.randrange(6)
    if what == 1 and text:
        text = text[:rng.randrange(len(text))]
    elif what in (2, 3):
        data = bytearray(text)
        for _ in range(rng.randrange(1, 4)):
            if not data:
                break
            at = rng.randrange(len(data))
            if rng.random() < 0.5:
                data[at:at] = rng.choice(TOKENS)
            else:
                data[at] = rng.randrange(256)
        text = bytes(data)
    elif what == 4 and text:
        at = rng.randrange(len(text))
        text = text[:at] + text[at + rng.randrange(1, 8):]
    return text


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def main():
    out, count = sys.argv[1], int(sys.argv[2])
    rng = random.Random(int(sys.argv[3]) if len(sys.argv) > 3 else 1)
    cases = [("doc", d) for d in REFUSED]
    # What the run finds besides the document: nothing to read, a directory to
    # read, a directory where an output file goes.
    cases += [("missing", None), ("xml-dir", None), ("mul-dir", b"<r><s name='a'/></r>"),
              ("idx-dir", b"<r><s name='a'/></r>")]
    # Past the first read buffer, and a long name.
    many = b"<skills>" + b"".join(b"<s name='skill %d' useable='%d'/>" % (i, i) for i in range(20000)) + b"</skills>"
    cases += [("doc", many), ("doc", many[:-3]), ("doc", b"<r><s><name>" + b"n" * 300000 + b"</name></s></r>")]
    fixed = len(cases)
    cases += [("doc", document(rng)) for _ in range(count)]
    for number, (kind, data) in enumerate(cases):
        case = os.path.join(out, "fixed-%03d" % number if number < fixed else "gen-%05d" % (number - fixed))
        os.makedirs(case)
        if kind == "xml-dir":
            os.mkdir(os.path.join(case, "skills.xml"))
            continue
        if data is not None:
            write(os.path.join(case, "skills.xml"), data)
        if kind in ("mul-dir", "idx-dir"):
            os.mkdir(os.path.join(case, "skills.mul" if kind == "mul-dir" else "skills.idx"))
        elif number % 3 == 0:
            # Files of an earlier run, longer than most new ones.
            write(os.path.join(case, "skills.idx"), b"earlier index " * 7)
            write(os.path.join(case, "skills.mul"), b"earlier data file " * 5)


if __name__ == "__main__":
    main()
