"""Prints a text as a compiled catalogue translates it, as a screen reader
hears it, for the tests that read the program in another language.

Usage: catalogue.py MO [--context CONTEXT] [--mark CHARACTER] [--may-match]
                       [--access-key] MSGID [VALUE...]
The translation of MSGID, with its mnemonic mark taken out ("&" as the
program and wxWidgets write it, or --mark's, "_" for GTK's) and its
placeholders ("%s", "%d", "%2$s") filled with the VALUEs in turn; its line
breaks are written as "\\n", as atspi.py writes them. With --access-key, the
letter that follows the mark instead, in lower case.
Fails when the catalogue has no translation of MSGID, or when it is the
English text itself, as when a text is left untranslated, unless
--may-match says the language writes it the same ("OK", "Note").
"""
import gettext
import re
import sys


def parse(arguments):
    options = {"context": None, "mark": "&", "may_match": False, "access_key": False}
    rest = list(arguments)
    if not rest:
        sys.exit(__doc__)
    options["mo"] = rest.pop(0)
    while rest and rest[0].startswith("--"):
        option = rest.pop(0)
        if option == "--context" and rest:
            options["context"] = rest.pop(0)
        elif option == "--mark" and rest:
            options["mark"] = rest.pop(0)
        elif option == "--may-match":
            options["may_match"] = True
        elif option == "--access-key":
            options["access_key"] = True
        else:
            sys.exit(__doc__)
    if not rest:
        sys.exit(__doc__)
    options["msgid"] = rest.pop(0)
    options["values"] = rest
    return options


def without_mark(text, mark):
    # A doubled mark is the character itself.
    return re.sub(re.escape(mark) + "(.)", r"\1", text, flags=re.DOTALL)


def access_key(text, mark):
    found = re.search(re.escape(mark) + "([^" + re.escape(mark) + "])", text)
    if not found:
        sys.exit("%r has no access key" % text)
    return found.group(1).lower()


def filled(pattern, values):
    used = iter(values)

    def value(match):
        if match.group(0) == "%%":
            return "%"
        if match.group(1):
            return values[int(match.group(1)) - 1]
        return next(used)

    try:
        return re.sub(r"%%|%(?:(\d+)\$)?[sdu]", value, pattern)
    except (IndexError, StopIteration):
        sys.exit("too few values for %r" % pattern)


def main():
    options = parse(sys.argv[1:])
    with open(options["mo"], "rb") as mo:
        catalogue = gettext.GNUTranslations(mo)
    msgid = options["msgid"]
    key = msgid if options["context"] is None else options["context"] + "\x04" + msgid
    # The catalogue itself, not gettext's fallback to the English text.
    translation = catalogue._catalog.get(key)
    if not translation:
        sys.exit("%s has no translation of %r" % (options["mo"], msgid))
    if translation == msgid and not options["may_match"]:
        sys.exit("%s translates %r as the English text" % (options["mo"], msgid))
    if options["access_key"]:
        print(access_key(translation, options["mark"]))
        return
    text = filled(without_mark(translation, options["mark"]), options["values"])
    print(text.replace("\n", "\\n"))


if __name__ == "__main__":
    main()
