#!/usr/bin/env python3
"""Makes a made-up catalogue from the translation template for the
pseudo-translation test: every text is wrapped in "⟦" and "⟧", its letters
are accented and each line is a third longer, so that a text that missed the
catalogue, or a control too small for a longer language, shows at once.
Placeholders ("%s", "%2$d", "%Y"), the mnemonic letter after "&", the
shortcut after a tab and the line breaks are kept as they are.

Usage: pseudo-po.py tonvik.pot qps.po"""

import re
import sys

OPEN, CLOSE, PAD = "\u27e6", "\u27e7", "\u00b7"
ACCENTED = str.maketrans("aeiouyAEIOUYcnsCNS", "áéíóúýÁÉÍÓÚÝçñšÇÑŠ")
PLACEHOLDER = re.compile(r"%(?:\d+\$)?[-+ #0-9.]*[a-zA-Z%]")


def pseudo_line(line):
    out = []
    pos = 0
    letters = 0
    while pos < len(line):
        match = PLACEHOLDER.match(line, pos)
        if match:
            out.append(match.group(0))
            pos = match.end()
            letters += 2
        elif line[pos] == "&" and pos + 1 < len(line):
            out.append(line[pos:pos + 2])
            pos += 2
            letters += 1
        else:
            out.append(line[pos].translate(ACCENTED))
            pos += 1
            letters += 1
    text = "".join(out)
    if letters == 0:
        return text
    return text + PAD * -(-letters // 3)


def pseudo(text):
    # The shortcut after a tab is the key to press: never changed.
    label, tab, shortcut = text.partition("\t")
    # Line breaks at either end stay there, as msgfmt checks.
    body = label.strip("\n")
    start = label[:len(label) - len(label.lstrip("\n"))]
    end = label[len(label.rstrip("\n")):] if body else ""
    lines = [pseudo_line(line) for line in body.split("\n")]
    return start + OPEN + "\n".join(lines) + CLOSE + end + tab + shortcut


def unquote(s):
    s = s.strip()
    assert s.startswith('"') and s.endswith('"'), s
    escapes = {"n": "\n", "t": "\t", '"': '"', "\\": "\\"}
    return re.sub(r'\\(.)', lambda m: escapes.get(m.group(1), m.group(0)), s[1:-1])


def quote(s):
    s = s.replace("\\", "\\\\").replace('"', '\\"').replace("\t", "\\t").replace("\n", "\\n")
    return '"' + s + '"'


def entries(lines):
    entry, key = {}, None
    for raw in lines + [""]:
        line = raw.rstrip("\n")
        if not line.strip():
            if entry:
                yield entry
            entry, key = {}, None
        elif line.startswith("#,"):
            entry["flags"] = line
        elif line.startswith("#"):
            continue
        elif line.startswith('"'):
            entry[key] += unquote(line)
        else:
            key, _, value = line.partition(" ")
            entry[key] = unquote(value)
    return


def main():
    template, output = sys.argv[1], sys.argv[2]
    with open(template, encoding="utf-8") as f:
        lines = f.readlines()
    out = [
        'msgid ""',
        'msgstr ""',
        '"Project-Id-Version: tonvik\\n"',
        '"PO-Revision-Date: 2026-01-01 00:00+0000\\n"',
        '"Last-Translator: Tonvik developers <developers@tonvik.example>\\n"',
        '"Language-Team: none\\n"',
        '"Language: qps\\n"',
        '"MIME-Version: 1.0\\n"',
        '"Content-Type: text/plain; charset=UTF-8\\n"',
        '"Content-Transfer-Encoding: 8bit\\n"',
        '"Plural-Forms: nplurals=2; plural=(n != 1);\\n"',
        "",
    ]
    for entry in entries(lines):
        if entry.get("msgid", "") == "":
            continue
        if "flags" in entry:
            out.append(entry["flags"])
        if "msgctxt" in entry:
            out.append("msgctxt " + quote(entry["msgctxt"]))
        out.append("msgid " + quote(entry["msgid"]))
        if "msgid_plural" in entry:
            out.append("msgid_plural " + quote(entry["msgid_plural"]))
            out.append("msgstr[0] " + quote(pseudo(entry["msgid"])))
            out.append("msgstr[1] " + quote(pseudo(entry["msgid_plural"])))
        else:
            out.append("msgstr " + quote(pseudo(entry["msgid"])))
        out.append("")
    with open(output, "w", encoding="utf-8") as f:
        f.write("\n".join(out))


if __name__ == "__main__":
    main()
