#!/bin/sh
# The real program's --export-overview, without a display: a map of 128
# entries written as a web page and as a CSV table, read back with Python's
# html.parser and csv, every entry once with its fields and no markup from
# the map's name; a map that cannot be read and a file that cannot be
# written told with status 1 and nothing left behind; a name of another type
# refused with the usage.
# Usage: export_overview.sh tonvik python3
set -u

program=$1
python=$2

fail()
{
    echo "FAIL: $*" >&2
    exit 1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
map="$work/show <1> & \"main\" 'x'.cvmidi"

# The map: buttons of the three message kinds, faders (the master, playbacks
# and one past the catalogue's playbacks), encoders both ways, actions
# shared by two and by many.
"$python" - "$map" <<'EOF' || fail "could not write the map"
import sys
lines = ['<?xml version="1.0" encoding="UTF-8"?>', '<MIDIMAP>', '\t<BUTTONS>']
kinds = ['', ' mode_value="True"', ' change_note="True"']
for i in range(100):
    channel, note = divmod(i, 50)
    action = 'BUTTON_DBO' if i % 4 == 0 else 'BUTTON_GO%d' % (1 + i // 2 % 30)
    lines.append('\t\t<BUTTON octave="%d" note="%d"%s action="%s"/>' % (channel, note, kinds[i % 3], action))
lines += ['\t</BUTTONS>', '\t<FADERS>', '\t\t<FADER octave="2" note="0" master="True"/>']
for i in range(1, 25):
    lines.append('\t\t<FADER octave="2" note="%d" playback_number="%d"/>' % (i, i if i < 24 else 99))
lines += ['\t</FADERS>', '\t<ENCODERS>',
          '\t\t<ENCODER octave="3" note="1" action="ENCODER1" up_only="True" down_only="False"/>',
          '\t\t<ENCODER octave="3" note="2" action="ENCODER2" up_only="False" down_only="True"/>',
          '\t\t<ENCODER octave="3" note="3" action="ENCODER2" up_only="True" down_only="False"/>',
          '\t</ENCODERS>', '</MIDIMAP>']
open(sys.argv[1], 'w').write('\n'.join(lines) + '\n')
EOF
cp "$map" "$work/before"

for out in overview.html overview.csv; do
    env -u DISPLAY "$program" --export-overview "$map" "$work/$out" >"$work/stdout" 2>"$work/stderr" ||
        fail "--export-overview to $out exited with $?: $(cat "$work/stderr")"
    [ ! -s "$work/stdout" ] || fail "--export-overview printed: $(cat "$work/stdout")"
done
cmp -s "$map" "$work/before" || fail "the export changed the map"

"$python" - "$map" "$work/overview.html" "$work/overview.csv" <<'EOF' || fail "the overview does not read back"
import csv, html.parser, os, re, sys

map_path, page_path, table_path = sys.argv[1:]
name = os.path.basename(map_path)

# What the map holds, from its own text.
entries = []
for line in open(map_path):
    m = re.match(r'\s*<(BUTTON|FADER|ENCODER) (.*)/>', line)
    if not m:
        continue
    attrs = dict(re.findall(r'(\w+)="([^"]*)"', m.group(2)))
    kind = m.group(1).capitalize()
    channel, note = int(attrs['octave']), int(attrs['note'])
    if kind == 'Button':
        message = ('note value' if 'mode_value' in attrs else
                   'change note' if 'change_note' in attrs else 'press/release')
        action = attrs['action']
    elif kind == 'Fader':
        message = ''
        action = 'FADER_MASTER' if 'master' in attrs else 'FADER_PLAYBACK_' + attrs['playback_number']
    else:
        message = 'down only' if attrs['down_only'] == 'True' else 'up only'
        action = attrs['action']
    notes = ['C', 'C#', 'D', 'D#', 'E', 'F', 'F#', 'G', 'G#', 'A', 'A#', 'B']
    note_name = '%d/%s' % (note // 12 - 1, notes[note % 12])
    unknown = action == 'FADER_PLAYBACK_99'
    entries.append((kind, '%d/%d' % (channel, note), note_name, message, action, unknown))
assert len(entries) == 128, len(entries)
expected = {entry[1]: entry for entry in entries}
sharing = {}
for entry in entries:
    sharing.setdefault(entry[4], []).append(entry[1])

def check_also_on(key, action, text):
    others = [k for k in sharing[action] if k != key]
    more = 0
    m = re.match(r'(.*) and (\d+) more$', text)
    if m:
        text, more = m.group(1), int(m.group(2))
    named = [k for k in text.split(', ') if k]
    assert len(named) <= 4 and all(k in others for k in named), (key, text)
    assert len(named) + more == len(others), (key, text, len(others))

class Page(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.tags, self.rows, self.cell, self.row, self.h1, self.lang = [], [], None, None, '', None
        self.in_h1 = self.in_mark = False
    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        self.tags.append(tag)
        if tag == 'html':
            self.lang = attrs.get('lang')
        if tag == 'h1':
            self.in_h1 = True
        if tag == 'tr' and attrs.get('class') in ('button', 'fader', 'encoder'):
            self.row = []
        if tag == 'td' and self.row is not None:
            self.cell = ''
        if tag == 'span' and attrs.get('class') == 'unknown':
            self.in_mark = True
            self.row.append('marked')
    def handle_endtag(self, tag):
        if tag == 'h1':
            self.in_h1 = False
        if tag == 'span':
            self.in_mark = False
        if tag == 'td' and self.cell is not None:
            self.row.append(self.cell.strip())
            self.cell = None
        if tag == 'tr' and self.row is not None:
            self.rows.append(self.row)
            self.row = None
    def handle_data(self, data):
        if self.in_h1:
            self.h1 += data
        if self.cell is not None and not self.in_mark:
            self.cell += data

page = Page()
text = open(page_path, encoding='utf-8').read()
page.feed(text)
page.close()
assert page.lang == 'en', page.lang
assert page.h1 == name, page.h1
assert not {'script', 'link', 'img', 'iframe', 'object'} & set(page.tags), page.tags
assert set(page.tags) <= {'html', 'head', 'meta', 'title', 'style', 'body', 'h1', 'h2', 'p',
                          'table', 'thead', 'tbody', 'tr', 'th', 'td', 'span'}, set(page.tags)
seen = set()
for row in page.rows:
    marked = 'marked' in row
    cells = [c for c in row if c != 'marked']
    assert len(cells) == 6, row
    kind, key, note_name, message, action, also_on = cells
    assert key not in seen, key
    seen.add(key)
    assert (kind, key, note_name, message, action, marked) == expected[key], (row, expected[key])
    check_also_on(key, action, also_on)
assert seen == set(expected), set(expected) - seen

raw = open(table_path, 'rb').read()
assert raw.startswith(b'\xef\xbb\xbf'), raw[:10]
assert b'\r\n' in raw and b'\n' not in raw.replace(b'\r\n', b''), 'lines end in CRLF'
records = list(csv.reader(open(table_path, encoding='utf-8-sig', newline=''), strict=True))
assert records[0] == ['Map', name], records[0]
assert records[1][0] == 'Date' and re.match(r'\d{4}-\d\d-\d\d$', records[1][1]), records[1]
counts = dict(r for r in records[2:7] if len(r) == 2)
assert counts == {'Buttons': '100', 'Faders': '25', 'Encoders': '3', 'Controls': '128'}, counts
seen = set()
for record in records:
    if len(record) != 7 or record[0] == 'Type':
        continue
    kind, key, note_name, message, action, also_on, unknown = record
    assert key not in seen, key
    seen.add(key)
    assert (kind, key, note_name, message, action, unknown == 'yes') == expected[key], record
    check_also_on(key, action, also_on)
assert seen == set(expected), set(expected) - seen
EOF

# refused OUT STATUS: the export to OUT fails with STATUS, says why on
# standard error and leaves no file at OUT.
refused()
{
    env -u DISPLAY "$program" --export-overview "$1" "$2" >"$work/stdout" 2>"$work/stderr"
    status=$?
    [ "$status" -eq "$3" ] || fail "exporting $1 to $2 exited with $status, not $3"
    grep -q "$4" "$work/stderr" || fail "exporting $1 to $2 said: $(cat "$work/stderr")"
    [ ! -f "$2" ] || fail "exporting $1 to $2 left a file"
}
printf '<MIDIMAP><BUTTONS>' >"$work/torn.cvmidi"
mkdir "$work/taken.html"
refused "$work/missing.cvmidi" "$work/a.html" 1 "missing.cvmidi"
refused "$work/torn.cvmidi" "$work/a.html" 1 "torn.cvmidi:1:"
refused "$map" "$work/no folder/a.csv" 1 "no folder/a.csv: No such file or directory"
refused "$map" "$work/taken.html" 1 "taken.html"
refused "$map" "$work/a.txt" 2 'tonvik --export-overview MAP OUT'
[ "$(ls "$work" | sort | tr '\n' ' ')" = "before overview.csv overview.html show <1> & \"main\" 'x'.cvmidi stderr stdout taken.html torn.cvmidi " ] ||
    fail "the folder holds: $(ls "$work")"

echo "export overview: a map of 128 entries as a page and a table read back whole; an" \
     "unreadable map, an unwritable file and a name of another type refused"
