#!/usr/bin/env python3
"""Writes what the package says about brevant-cli from the program's own help:
the bash completion (commands, their options, the values of lists) and the
COMMANDS section that help2man adds to the manual page. Reading the built
program keeps both in step with its command table."""

import argparse
import os
import re
import subprocess
import sys

# The words an argument or an option value stands for, by the name the help
# gives it; a name not listed here completes file names.
WORDS = {
    "LIST": ["s7-read", "s7-write", "snmp-read", "snmp-write"],
    "WHAT": ["firmware", "configuration", "both"],
}
FOLDERS = {"PROJECT_DIR", "DIR", "FOLDER"}
# Values that are neither files nor words: numbers and addresses.
NO_FILES = {"ADDR", "A", "P", "N", "MS", "PORT", "RACK", "SLOT", "ADDRESS", "HOST", "IP"}

OPTION = re.compile(r"^  (?:-\w, )?--([A-Za-z0-9][A-Za-z0-9-]*)(?: <([^>]+)>)?")
COMMAND = re.compile(r"^  ([a-z][a-z0-9-]*)(?:\s|$)")


def run(cli, *args):
    out = subprocess.run([cli, *args], check=True, capture_output=True, timeout=60,
                         env={"QT_QPA_PLATFORM": "offscreen", "LC_ALL": "C.UTF-8"})
    return out.stdout.decode("utf-8")


def parse_commands(text):
    commands, inside = [], False
    for line in text.splitlines():
        if line.strip() == "Commands:":
            inside = True
        elif inside and not line.strip():
            break
        elif inside:
            m = COMMAND.match(line)
            if m:
                commands.append(m.group(1))
    return commands


def parse_command(text, name):
    usage = text.splitlines()[0].split()
    arguments = usage[usage.index(name) + 1:] if name in usage else []
    options = {}
    for line in text.splitlines():
        m = OPTION.match(line)
        if m:
            options["--" + m.group(1)] = m.group(2)
    return [a.strip("[]") for a in arguments], options


def bash_words(words):
    return " ".join(words)


def completion(commands, details):
    valued = sorted({o for _, (_, opts) in details.items() for o, v in opts.items() if v})
    values = {}
    for _, (_, opts) in details.items():
        for option, value in opts.items():
            if value:
                values[option] = value
    lines = [
        "# bash completion for brevant-cli: commands, their options and arguments.",
        "# Written from the program's help when the package is built.",
        "",
        "_brevant_cli_complete_kind()",
        "{",
        "    case $1 in",
    ]
    for kind, words in WORDS.items():
        lines.append(f'        {kind}) COMPREPLY=($(compgen -W "{bash_words(words)}" -- "$2")) ;;')
    lines.append(f'        {"|".join(sorted(FOLDERS))}) _brevant_cli_files -d "$2" ;;')
    lines.append(f'        {"|".join(sorted(NO_FILES))}) COMPREPLY=() ;;')
    lines.append('        *) _brevant_cli_files "" "$2" ;;')
    lines += ["    esac", "}", "",
              "# Folders (-d) or files: through bash-completion's _filedir where it is",
              "# loaded (it knows ~ and quoting), else through compgen.",
              "_brevant_cli_files()",
              "{",
              "    if declare -F _filedir >/dev/null; then",
              '        local cur=$2',
              '        _filedir $1',
              "        return",
              "    fi",
              "    compopt -o filenames 2>/dev/null",
              '    if [[ $1 == -d ]]; then',
              '        COMPREPLY=($(compgen -d -- "$2"))',
              "    else",
              '        COMPREPLY=($(compgen -f -- "$2"))',
              "    fi",
              "}", "", "_brevant_cli()", "{",
              '    local cur=${COMP_WORDS[COMP_CWORD]}',
              '    local command="" word kind="" i n=0 rest=0 expects=""',
              '    local -a arguments=()',
              "    COMPREPLY=()",
              "    for ((i = 1; i < COMP_CWORD; i++)); do",
              '        word=${COMP_WORDS[i]}',
              '        if [[ -n $expects ]]; then expects=""; continue; fi',
              '        if ((!rest)) && [[ $word == -- ]]; then rest=1; continue; fi',
              '        if ((!rest)) && [[ $word == -* ]]; then',
              "            case $word in",
              ]
    for option in valued:
        lines.append(f'                {option}) expects={values[option]} ;;')
    lines += ["            esac",
              "            continue",
              "        fi",
              '        if [[ -z $command ]]; then command=$word; else n=$((n + 1)); fi',
              "    done",
              '    if [[ -n $expects ]]; then',
              '        _brevant_cli_complete_kind "$expects" "$cur"',
              "        return",
              "    fi",
              '    if [[ -z $command ]]; then',
              '        if [[ $cur == -* ]]; then',
              '            COMPREPLY=($(compgen -W "--help --version" -- "$cur"))',
              "        else",
              f'            COMPREPLY=($(compgen -W "{bash_words(commands)}" -- "$cur"))',
              "        fi",
              "        return",
              "    fi",
              '    case $command in']
    for name in commands:
        arguments, options = details[name]
        lines.append(f"        {name})")
        lines.append(f'            if ((!rest)) && [[ $cur == -* ]]; then')
        lines.append(f'                COMPREPLY=($(compgen -W "{bash_words(sorted(options))}" -- "$cur"))')
        lines.append("                return")
        lines.append("            fi")
        lines.append(f"            arguments=({bash_words(arguments)}) ;;")
    lines += ["        *) return ;;",
              "    esac",
              '    ((n < ${#arguments[@]})) && kind=${arguments[n]}',
              '    [[ -n $kind ]] && _brevant_cli_complete_kind "$kind" "$cur"',
              "}",
              "complete -F _brevant_cli brevant-cli",
              ""]
    return "\n".join(lines)


def roff(text):
    text = text.replace("\\", "\\\\").replace("-", "\\-")
    return "\n".join(("\\&" + l if l.startswith((".", "'")) else l) for l in text.splitlines())


def man_include(commands, helps):
    parts = ["[COMMANDS]",
             "Each command's own help, as \\fBbrevant\\-cli\\fR \\fICOMMAND\\fR \\fB\\-\\-help\\fR prints it."]
    for name in commands:
        text = helps[name]
        body = text.split("\n", 1)[1] if "\n" in text else ""
        parts.append(".SS " + roff(name))
        parts.append(".nf")
        # The usage line names the program as it was called: by its path.
        usage = text.splitlines()[0].replace("Usage: ", "").split(" ", 1)
        parts.append(roff("brevant-cli " + usage[1] if len(usage) > 1 else "brevant-cli"))
        parts.append(".fi")
        parts.append(".PP")
        parts.append(".nf")
        # The options every command takes are in OPTIONS already; a heading
        # left without lines goes too.
        kept = [l for l in body.strip("\n").splitlines()
                if not re.match(r"^  (-h, --help|--version)\b", l)]
        kept = [l for i, l in enumerate(kept)
                if not (l == "Options:" and (i + 1 == len(kept) or not kept[i + 1].strip()))]
        parts.append(roff("\n".join(kept)))
        parts.append(".fi")
    parts += ["[FILES]",
              ".TP", "\\fI~/.local/share/Brevant/MASTER/Der40913.sim\\fR",
              "The firmware \\fBupdate\\fR sends when no \\fB\\-\\-firmware\\fR is given "
              "(for a program installed from the package; a portable copy uses "
              "\\fIMASTER\\fR beside itself).",
              "[SEE ALSO]", "\\fBbrevant\\fR(1), \\fBEthernet_Update\\fR(1)", ""]
    return "\n".join(parts)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--cli", required=True)
    parser.add_argument("--completion", required=True)
    parser.add_argument("--man-include", required=True)
    a = parser.parse_args()
    commands = parse_commands(run(a.cli, "--help"))
    if not commands:
        sys.exit("cli_reference.py: no commands in the output of brevant-cli --help")
    helps = {name: run(a.cli, name, "--help") for name in commands}
    details = {name: parse_command(helps[name], name) for name in commands}
    write(a.completion, completion(commands, details))
    write(a.man_include, man_include(commands, helps))


def write(path, text):
    """Whole or not at all: a killed build never leaves half a file that
    looks up to date."""
    with open(path + ".tmp", "w", encoding="utf-8") as f:
        f.write(text)
        f.flush()
        os.fsync(f.fileno())
    os.replace(path + ".tmp", path)


if __name__ == "__main__":
    main()
