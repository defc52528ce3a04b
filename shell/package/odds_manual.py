#!/usr/bin/env python3
"""Writes the odds program's manual page from its own --help, so the page lists the options the
program takes. Usage: odds_manual.py PROGRAM VERSION OUTPUT"""
import re
import subprocess
import sys


def helptext(program, *args):
    return subprocess.run([program, *args, "--help"], check=True, capture_output=True, text=True).stdout


def roff(text):
    text = text.replace("\\", "\\e").replace("-", "\\-")
    # A line that starts with a dot or a quote would be read as a request.
    return "\\&" + text if text[:1] in (".", "'") else text


def sections(text):
    """The help's headed blocks ("Options:", "Subcommands:") as lists of (term, description)."""
    blocks, name = {}, None
    for line in text.splitlines():
        if re.match(r"^\S.*:$", line):
            name = line[:-1]
            blocks[name] = []
        elif name and line.startswith("  ") and not line.startswith(" " * 30):
            term, _, description = line.strip().partition("  ")
            blocks[name].append([term, description.strip()])
        elif name and line.strip():
            # The description of a long term goes on the next line, indented under the others.
            blocks[name][-1][1] = (blocks[name][-1][1] + " " + line.strip()).strip()
    return blocks


def options(entries):
    out = []
    for term, description in entries:
        out += [".TP", ".B " + roff(term), roff(description)]
    return out


def main():
    program, version, output = sys.argv[1:4]
    top = helptext(program)
    summary = top.splitlines()[0].strip()
    commands = sections(top).get("Subcommands", [])
    page = [
        '.TH VARLO\\-ODDS 6 "December 2026" "varlo {}" "Games"'.format(version),
        ".SH NAME",
        "varlo\\-odds \\- the poker machine's odds, counted and played",
        ".SH SYNOPSIS",
    ]
    for name, _ in commands:
        page += [".B varlo\\-odds", ".I {}".format(roff(name)), "[\\fIOPTIONS\\fR]", ".br"]
    page += [".SH DESCRIPTION", roff(summary)]
    page += [".SH COMMANDS"]
    for name, description in commands:
        page += [".SS " + roff(name), roff(description[:1].upper() + description[1:]) + "."]
        page += options(sections(helptext(program, name)).get("Options", []))
    page += [".SH SEE ALSO", ".BR varlo (6)"]
    with open(output, "w", encoding="utf-8") as out:
        out.write("\n".join(page) + "\n")


if __name__ == "__main__":
    main()
