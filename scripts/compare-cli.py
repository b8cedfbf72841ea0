#!/usr/bin/env python3
"""Compare two builds of brevant-cli byte for byte on generated configurations.

usage: python3 scripts/compare-cli.py OLD_BIN_DIR NEW_BIN_DIR
                                      [--count N] [--seed S] [--keep DIR]
                                      [--jobs J] [--odd-fraction F]
                                      [--diff-lines K] [--fixtures DIR]

Each BIN_DIR holds a brevant-cli executable. The script writes N configuration
folders (ParGen.xml, S7_Protocol.xml, SNMP_Trap.xml) from a seeded generator,
adds the fixture folders of tests/data (image/full, map/plant,
snmp/two_objects), and runs with both builds, each on its own copy of the
folder:

    check DIR
    compile DIR                    (then bin/bank1.bin and bin/bank2.bin)
    dump DIR/bin/bank1.bin         (when that build wrote it)
    dump DIR/bin/bank2.bin         (when that build wrote it)
    mib DIR OUT                    (then OUT)
    mib --strict DIR OUT           (then OUT)
    map DIR
    map DIR --json
    export DIR LIST OUT            for s7-read, s7-write, snmp-read, snmp-write

Every command runs with LANG=C.UTF-8 and a 60 s timeout. Exit code, stdout,
stderr and every file a command writes are compared; in stdout and stderr the
path of the temporary folder and of the build's folder are replaced by <TMP>
and <BIN> first (they are the only expected difference). At the end the
whole configuration folder of both copies is compared as well ("folder"), so a
command that writes where it should not is seen.

Configuration i depends only on the seed and i (not on --count), so a
configuration named in a report can be rebuilt with the same seed and a count
above its number. Most configurations are valid (they pass `check`); a
fraction has one odd, hand-edited shape; the summary groups the results by
command and by shape.

Output: one line per difference, followed by a few indented lines of the first
differing lines; then the summary. Exit status: 0 when both builds agree
everywhere, 1 when there is a difference, 2 on a usage error.

The script only starts the two executables on local files; it opens no
network connection.
"""

import argparse
import concurrent.futures
import difflib
import os
import random
import shutil
import subprocess
import sys
import tempfile
import threading
from collections import OrderedDict, defaultdict
from pathlib import Path

TIMEOUT_S = 60

# --------------------------------------------------------------------------
# Document vocabulary
# --------------------------------------------------------------------------

PARGEN_KEYS = [
    "S7_Protocol_IP1", "S7_Protocol_IP2", "S7_Protocol_IP3", "S7_Protocol_IP4",
    "S7_Protocol_SM1", "S7_Protocol_SM2", "S7_Protocol_SM3", "S7_Protocol_SM4",
    "S7_Protocol_GAT1", "S7_Protocol_GAT2", "S7_Protocol_GAT3", "S7_Protocol_GAT4",
    "S7_Protocol_EN_GAT",
    "Eth_Conn_Device_Name", "Eth_Conn_DHCP_Cable", "Eth_Conn_DHCP_WiFi",
    "Eth_Conn_Enable_DNS",
    "Eth_Conn_Primary_DNS1", "Eth_Conn_Primary_DNS2", "Eth_Conn_Primary_DNS3",
    "Eth_Conn_Primary_DNS4",
    "Eth_Conn_Secondary_DNS1", "Eth_Conn_Secondary_DNS2", "Eth_Conn_Secondary_DNS3",
    "Eth_Conn_Secondary_DNS4",
    "SNMP_Agent_IP1", "SNMP_Agent_IP2", "SNMP_Agent_IP3", "SNMP_Agent_IP4",
    "SNMP_Agent_SM1", "SNMP_Agent_SM2", "SNMP_Agent_SM3", "SNMP_Agent_SM4",
    "SNMP_Agent_GAT1", "SNMP_Agent_GAT2", "SNMP_Agent_GAT3", "SNMP_Agent_GAT4",
    "SNMP_Agent_EN_GAT",
    "SNMP_Agent_Name_of_Station", "SNMP_Agent_Contact", "SNMP_Agent_Location",
    "SNMP_Agent_VERSION1", "SNMP_Agent_VERSION2", "SNMP_Agent_VERSION3",
    "SNMP_Agent_VER3_USER", "SNMP_Agent_VER3_SECURITY_LEVEL",
    "SNMP_Agent_VER3_AUTHORITY", "SNMP_Agent_VER3_AUTHORITY_MODE",
    "SNMP_Agent_VER3_PRIVACY", "SNMP_Agent_VER3_PRIVACY_MODE",
]
assert len(PARGEN_KEYS) == 50

SECURITY_LEVELS = ["NoAuthority NoPrivacy", "Authority NoPrivacy", "Authority Privacy"]
AUTH_MODES = ["MD5", "SHA"]
PRIV_MODES = ["DES", "AES"]

S7_READ_ATTRS = [
    "Enable", "PLC_Address", "PLC_Port", "PLC_Type", "Rack", "Slot", "Data_Type",
    "Data_Identifier", "DB_Number", "PLC_Area", "PLC_Add", "PLC_Bit", "PollTime",
    "Position", "Bit", "Swap", "SwapWord", "Mnemonic",
]
S7_WRITE_ATTRS = [
    "Enable", "PLC_Address", "PLC_Port", "PLC_Type", "Rack", "Slot", "Data_Type",
    "Data_Identifier", "DB_Number", "PLC_Area", "PLC_Add", "PLC_Bit", "PollTime",
    "OnChange", "OnCMD", "Position", "Bit", "Swap", "SwapWord", "Mnemonic",
]
SNMP_READ_ATTRS = [
    "Enable", "Community_Name", "Type", "On_Change", "On_Command", "On_Timer", "Time",
    "Position", "Bit", "NumBits", "Description", "IP_Address", "Conversion", "Mnemonic",
]
SNMP_WRITE_ATTRS = [
    "Enable", "Community_Name", "Type", "Position", "Bit", "NumBits", "Description",
    "Conversion", "Mnemonic",
]

PLC_TYPES = ["Logo0BA8", "S7200", "S7300", "S7400", "S71200", "S71500"]
DATA_TYPES = ["Bit", "Byte", "Char", "Word", "Int", "DWord", "DInt", "Real"]
DATA_IDENTIFIERS = ["OB", "DB", "SDB", "FC", "SFC", "FB", "SFB"]
PLC_AREAS = ["Direct peripheral access (P)", "Inputs (I)", "Output (Q)",
             "Flags (M) (Merker)"]
CONVERSIONS = ["None", "Float", "Float * 10", "Float * 100", "Float / 10", "Float / 100"]
COMMUNITIES = ["Harbor", "Meadows", "public", "private", "plant1", "Ops", "A", "x9"]
WORDS = ["temp", "level", "pump", "valve", "speed", "flow", "alarm", "setpoint",
         "counter", "status", "press", "motor", "tank", "recipe", "batch", "door"]

LISTS = ("s7-read", "s7-write", "snmp-read", "snmp-write")
DOC_OF_LIST = {"s7-read": "S7_Protocol.xml", "s7-write": "S7_Protocol.xml",
               "snmp-read": "SNMP_Trap.xml", "snmp-write": "SNMP_Trap.xml"}
ATTRS_OF_LIST = {"s7-read": S7_READ_ATTRS, "s7-write": S7_WRITE_ATTRS,
                 "snmp-read": SNMP_READ_ATTRS, "snmp-write": SNMP_WRITE_ATTRS}
KEY_OF_LIST = {"s7-read": "PLC_Address", "s7-write": "PLC_Address",
               "snmp-read": "Community_Name", "snmp-write": "Community_Name"}
MAX_ROWS = {"s7-read": 512, "s7-write": 512, "snmp-read": 256, "snmp-write": 256}

ODD_SHAPES = [
    "enable_space",      # Enable=" Y"
    "enable_lower",      # Enable="y"
    "enable_absent",     # no Enable attribute
    "rackslot_absent",   # S7 rows without Rack and/or Slot
    "attr_absent",       # a row lacks another attribute
    "blank_key_middle",  # a row with blank PLC_Address / Community_Name, rows after it
    "item_element",      # an <item> element inside a list
    "too_many_rows",     # more than 512 S7 / 256 SNMP rows in a list
    "long_texts",        # texts longer than their fields
    "non_ascii",         # non-ASCII descriptions and texts
    "empty_list",        # one or more empty lists
    "missing_doc",       # one or more documents missing
    "malformed_doc",     # a document that is not well-formed
    "pargen_odd",        # hand-edited ParGen values (" 1", "sha", "300", duplicates)
    "check_faults",      # enabled rows that fail the editors' checks
    "odd_numbers",       # unusual notations ("+5", " 7", "0x10", IP with blanks)
    "xml_decl",          # XML declaration or comment before the root
    "reformatted",       # indentation, CRLF, single quotes, shuffled attributes, comments
    "reach_faults",      # a mask with a gap, a network or broadcast address, SNMPv3 without
                         # user or with a short key
]


def xml_attr(value):
    return (value.replace("&", "&amp;").replace("<", "&lt;")
            .replace(">", "&gt;").replace('"', "&quot;"))


def xml_text(value):
    return value.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


# --------------------------------------------------------------------------
# Configuration model and serialisation
# --------------------------------------------------------------------------

class Config:
    """One configuration: the ParGen keys, the four lists and how to write them."""

    def __init__(self, name, shape):
        self.name = name
        self.shape = shape
        self.details = []
        self.pargen = []          # list of [key, value]
        # Each list item is ("row", [[attr, value], ...]), ("elem", tag, pairs)
        # or ("raw", text).
        self.lists = {name_: [] for name_ in LISTS}
        self.missing = set()      # document file names not written
        self.raw = {}             # document file name -> bytes written instead
        self.decl = {}            # document file name -> text put before the root
        self.style = {}           # document file name -> dict(indent, crlf, squote, shuffle)

    def detail(self, text):
        self.details.append(text)


def _fmt_attrs(pairs, squote=False):
    out = []
    for attr, value in pairs:
        if squote:
            out.append(" %s='%s'" % (attr, xml_attr(value).replace("'", "&apos;")))
        else:
            out.append(' %s="%s"' % (attr, xml_attr(value)))
    return "".join(out)


def access_document(cfg, doc, root, comment, list_elems):
    style = cfg.style.get(doc, {})
    indent = style.get("indent", False)
    nl = "\r\n" if style.get("crlf") else "\n"
    squote = style.get("squote", False)
    shuffle_rng = style.get("shuffle")
    parts = [cfg.decl.get(doc, "")]

    def sep(level):
        return (nl + "  " * level) if indent else ""

    parts.append("<%s>" % root)
    for elem_name, list_name in list_elems:
        items = cfg.lists[list_name]
        if not items:
            parts.append(sep(1) + "<%s/>" % elem_name)
            continue
        parts.append(sep(1) + "<%s>" % elem_name)
        for item in items:
            if item[0] == "raw":
                parts.append(sep(2) + item[1])
                continue
            tag, pairs = ("row", item[1]) if item[0] == "row" else (item[1], item[2])
            if shuffle_rng is not None:
                pairs = list(pairs)
                shuffle_rng.shuffle(pairs)
            parts.append(sep(2) + "<%s%s/>" % (tag, _fmt_attrs(pairs, squote)))
        parts.append(sep(1) + "</%s>" % elem_name)
    parts.append(sep(0) + "</%s>" % root)
    parts.append("<!--%s-->\n" % comment)
    return "".join(parts).encode("utf-8")


def pargen_document(cfg):
    doc = "ParGen.xml"
    style = cfg.style.get(doc, {})
    nl = "\r\n" if style.get("crlf") else "\n"
    indent = style.get("indent", False)
    parts = [cfg.decl.get(doc, ""), "<Par_Gen>"]
    for key, value in cfg.pargen:
        if indent:
            parts.append(nl + "  ")
        if value == "":
            parts.append("<%s/>" % key)
        else:
            parts.append("<%s>%s</%s>" % (key, xml_text(value), key))
    if indent:
        parts.append(nl)
    parts.append("</Par_Gen><!--SW_VERSION = 1.000-->\n")
    return "".join(parts).encode("utf-8")


def write_config(cfg, folder):
    folder.mkdir(parents=True)
    docs = {
        "ParGen.xml": lambda: pargen_document(cfg),
        "S7_Protocol.xml": lambda: access_document(
            cfg, "S7_Protocol.xml", "S7_Protocol", "SW_VERSION = 1.003",
            [("S7_Protocol_Read", "s7-read"), ("S7_Protocol_Write", "s7-write")]),
        "SNMP_Trap.xml": lambda: access_document(
            cfg, "SNMP_Trap.xml", "SNMP_Trap", "SW_VERSION = 1.000",
            [("SNMP_Trap_Read", "snmp-read"), ("SNMP_Trap_Write", "snmp-write")]),
    }
    for doc, build in docs.items():
        if doc in cfg.missing:
            continue
        data = cfg.raw[doc] if doc in cfg.raw else build()
        with open(folder / doc, "xb") as f:
            f.write(data)


# --------------------------------------------------------------------------
# Generator of valid content
# --------------------------------------------------------------------------

def rand_text(rng, alphabet, lo, hi):
    return "".join(rng.choice(alphabet) for _ in range(rng.randint(lo, hi)))


LOWER = "abcdefghijklmnopqrstuvwxyz"
ALNUM = LOWER + LOWER.upper() + "0123456789"
LOWER_ALNUM = LOWER + "0123456789"
FREE_TEXT = ALNUM + " -_.,:/#&<>\"'()+*=%"


def octet(rng):
    return str(rng.choice([0, 1, 10, 100, 168, 192, 254, 255, rng.randint(0, 255)]))


def junk_octet(rng):
    return rng.choice(["999", "", "abc", "-1", "256", " 7", octet(rng)])


def host_address(v, prefix):
    """Moves an address off its subnet's network and broadcast address, which
    the check refuses (masks of /31 and /32 have none)."""
    ip = 0
    mask = 0
    for i in range(1, 5):
        ip = (ip << 8) | int(v["%s_IP%d" % (prefix, i)])
        mask = (mask << 8) | int(v["%s_SM%d" % (prefix, i)])
    if mask >= 0xFFFFFFFE:
        return
    network = ip & mask
    broadcast = network | (~mask & 0xFFFFFFFF)
    if ip == network:
        ip += 1
    elif ip == broadcast:
        ip -= 1
    for i in range(4):
        v["%s_IP%d" % (prefix, i + 1)] = str((ip >> (24 - 8 * i)) & 0xFF)


def gen_pargen(rng):
    v = OrderedDict()

    def address(prefix, kind):
        if kind == "ip":
            values = rng.choice([[192, 168, rng.randint(0, 255), rng.randint(1, 254)],
                                 [10, rng.randint(0, 255), rng.randint(0, 255), rng.randint(1, 254)],
                                 [rng.randint(0, 255) for _ in range(4)]])
        elif kind == "sm":
            # Contiguous: a mask with a gap fails the check (shape reach_faults).
            ones = rng.choice([24, 16, 8, 25, rng.randint(1, 32)])
            mask = (0xFFFFFFFF << (32 - ones)) & 0xFFFFFFFF
            values = [(mask >> shift) & 0xFF for shift in (24, 16, 8, 0)]
        else:
            values = [192, 168, rng.randint(0, 255), rng.choice([1, 254])]
        for i in range(4):
            v["%s%d" % (prefix, i + 1)] = str(values[i])

    address("S7_Protocol_IP", "ip")
    address("S7_Protocol_SM", "sm")
    address("S7_Protocol_GAT", "gat")
    v["S7_Protocol_EN_GAT"] = rng.choice("01")
    if v["S7_Protocol_EN_GAT"] == "0" and rng.random() < 0.3:
        for i in range(1, 5):
            v["S7_Protocol_GAT%d" % i] = junk_octet(rng)
    v["Eth_Conn_Device_Name"] = rand_text(rng, LOWER_ALNUM + "-. _", 0, 31)
    v["Eth_Conn_DHCP_Cable"] = rng.choice("01")
    v["Eth_Conn_DHCP_WiFi"] = "0"
    v["Eth_Conn_Enable_DNS"] = rng.choice("01")
    for i in range(1, 5):
        v["Eth_Conn_Primary_DNS%d" % i] = octet(rng)
    for i in range(1, 5):
        v["Eth_Conn_Secondary_DNS%d" % i] = octet(rng)
    if v["Eth_Conn_Enable_DNS"] == "0" and rng.random() < 0.3:
        for i in range(1, 5):
            v["Eth_Conn_Primary_DNS%d" % i] = junk_octet(rng)
            v["Eth_Conn_Secondary_DNS%d" % i] = junk_octet(rng)
    address("SNMP_Agent_IP", "ip")
    address("SNMP_Agent_SM", "sm")
    address("SNMP_Agent_GAT", "gat")
    host_address(v, "S7_Protocol")
    host_address(v, "SNMP_Agent")
    v["SNMP_Agent_EN_GAT"] = rng.choice("01")
    if v["SNMP_Agent_EN_GAT"] == "0" and rng.random() < 0.3:
        for i in range(1, 5):
            v["SNMP_Agent_GAT%d" % i] = junk_octet(rng)
    v["SNMP_Agent_Name_of_Station"] = rng.choice(
        ["devicename1", "", rand_text(rng, LOWER_ALNUM, 1, 15)])
    v["SNMP_Agent_Contact"] = rand_text(rng, FREE_TEXT, 0, 16)
    v["SNMP_Agent_Location"] = rand_text(rng, FREE_TEXT, 0, 16)
    for i in range(1, 4):
        v["SNMP_Agent_VERSION%d" % i] = rng.choice("01")
    if rng.random() < 0.5:
        v["SNMP_Agent_VERSION3"] = "1"
    # With version 3 the check wants a user and keys of 8 characters or more.
    v3 = v["SNMP_Agent_VERSION3"] == "1"
    v["SNMP_Agent_VER3_USER"] = rand_text(rng, ALNUM + "._-", 1 if v3 else 0, 19)
    v["SNMP_Agent_VER3_SECURITY_LEVEL"] = rng.choice(SECURITY_LEVELS)
    v["SNMP_Agent_VER3_AUTHORITY"] = rand_text(rng, ALNUM + "!$%", 8 if v3 else 0, 15)
    v["SNMP_Agent_VER3_AUTHORITY_MODE"] = rng.choice(AUTH_MODES)
    v["SNMP_Agent_VER3_PRIVACY"] = rand_text(rng, ALNUM + "!$%", 8 if v3 else 0, 15)
    v["SNMP_Agent_VER3_PRIVACY_MODE"] = rng.choice(PRIV_MODES)
    return [[k, v[k]] for k in PARGEN_KEYS]


def mnemonic(rng):
    r = rng.random()
    if r < 0.3:
        return ""
    if r < 0.7:
        return rng.choice(WORDS) + rng.choice(["", " %d" % rng.randint(1, 99), "_hi", "Lo"])
    return rand_text(rng, FREE_TEXT, 1, 40)


def gen_connections(rng):
    conns = set()
    count = rng.randint(1, 10)
    while len(conns) < count:
        addr = rng.choice(["192.168.%d.%d" % (rng.randint(0, 3), rng.randint(1, 254)),
                           "10.0.%d.%d" % (rng.randint(0, 255), rng.randint(0, 255)),
                           "%d.%d.%d.%d" % tuple(rng.randint(0, 255) for _ in range(4))])
        port = rng.choice([102, 102, 102, rng.randint(0, 65535)])
        conns.add((addr, str(port)))
    return sorted(conns)


def s7_row(rng, write, conns, enabled):
    addr, port = rng.choice(conns)
    v = OrderedDict()
    if enabled:
        v["Enable"] = "Y"
    else:
        v["Enable"] = rng.choice(["N", "N", ""])
    v["PLC_Address"] = addr
    v["PLC_Port"] = port
    v["PLC_Type"] = rng.choice(PLC_TYPES)
    v["Rack"] = str(rng.randint(0, 3))
    v["Slot"] = str(rng.choice([0, 1, 2, rng.randint(0, 31)]))
    v["Data_Type"] = rng.choice(DATA_TYPES)
    v["Data_Identifier"] = rng.choice(DATA_IDENTIFIERS)
    v["DB_Number"] = str(rng.choice([0, 1, 10, rng.randint(0, 65535)]))
    v["PLC_Area"] = rng.choice(PLC_AREAS)
    v["PLC_Add"] = str(rng.choice([0, rng.randint(0, 200), rng.randint(0, 65535)]))
    v["PLC_Bit"] = str(rng.randint(0, 7))
    lo = 0 if write else 1
    v["PollTime"] = str(rng.choice([lo, 100, 250, 500, 1000, rng.randint(lo, 100000000)]))
    if write:
        v["OnChange"] = rng.choice(["Y", "N", ""])
        v["OnCMD"] = rng.choice(["Y", "N", ""])
    v["Position"] = str(rng.choice([0, rng.randint(0, 64), rng.randint(0, 1499), 1499]))
    v["Bit"] = str(rng.randint(0, 7))
    v["Swap"] = rng.choice(["Y", "N", ""])
    v["SwapWord"] = rng.choice(["Y", "N", ""])
    v["Mnemonic"] = mnemonic(rng)
    if not enabled and rng.random() < 0.3:
        # A disabled row is saved as the user left it: incomplete or invalid.
        for attr in rng.sample(list(v.keys())[2:], rng.randint(1, 6)):
            v[attr] = rng.choice(["", "abc", "99999", "-3"])
        if rng.random() < 0.3:
            v["PLC_Address"] = rng.choice(["10.0.0.300", "plc", "1.2.3"])
    return [[k, v[k]] for k in (S7_WRITE_ATTRS if write else S7_READ_ATTRS)]


class Descriptions:
    """Unique SNMP object descriptions for one configuration."""

    def __init__(self, rng):
        self.rng = rng
        self.used = set()
        self.empty_used = False

    def next(self, allow_empty=True):
        if allow_empty and not self.empty_used and self.rng.random() < 0.03:
            self.empty_used = True
            return ""
        while True:
            base = self.rng.choice(WORDS + [rand_text(self.rng, LOWER, 1, 6)])
            tail = rand_text(self.rng, ALNUM, 0, 3) if self.rng.random() < 0.5 else \
                str(self.rng.randint(0, 999))
            d = (base + tail)[:15]
            if d not in self.used:
                self.used.add(d)
                return d


def ip_text(rng):
    return rng.choice(["192.168.%d.%d" % (rng.randint(0, 255), rng.randint(0, 255)),
                       "%d.%d.%d.%d" % tuple(rng.randint(0, 255) for _ in range(4)),
                       "0.0.0.0", "255.255.255.255"])


def snmp_row(rng, write, descs, enabled):
    v = OrderedDict()
    v["Enable"] = "Y" if enabled else rng.choice(["N", "N", ""])
    v["Community_Name"] = rng.choice(COMMUNITIES + [rand_text(rng, ALNUM, 1, 15)])
    is_int = rng.random() < 0.7
    v["Type"] = "Int" if is_int else "String"
    if not write:
        v["On_Change"] = rng.choice(["Y", "N", ""])
        v["On_Command"] = rng.choice(["Y", "N", ""])
        v["On_Timer"] = rng.choice(["Y", "N", ""])
        if v["On_Timer"] == "Y":
            v["Time"] = str(rng.choice([1, 1000, 60000, 1000000000, rng.randint(1, 1000000000)]))
        else:
            v["Time"] = rng.choice(["", "", "0", str(rng.randint(0, 100000))])
    v["Position"] = str(rng.choice([0, rng.randint(0, 64), rng.randint(0, 1439), 1439]))
    if is_int:
        v["Bit"] = str(rng.randint(0, 7))
        v["NumBits"] = str(rng.choice([1, 8, 16, 32, 64, rng.randint(1, 64)]))
    else:
        v["Bit"] = "0"
        v["NumBits"] = str(rng.choice([1, 4, 8, 16, rng.randint(1, 16)]))
    v["Description"] = descs.next()
    if not write:
        v["IP_Address"] = ip_text(rng)
    v["Conversion"] = rng.choice(CONVERSIONS)
    v["Mnemonic"] = mnemonic(rng)
    if not enabled and rng.random() < 0.3:
        for attr in rng.sample(list(v.keys())[2:], rng.randint(1, 4)):
            v[attr] = rng.choice(["", "abc", "Bad_Name", "70", "-1"])
    return [[k, v[k]] for k in (SNMP_WRITE_ATTRS if write else SNMP_READ_ATTRS)]


def row_count(rng, list_name):
    r = rng.random()
    if r < 0.08:
        return 0
    if r < 0.6:
        return rng.randint(1, 8)
    if r < 0.93:
        return rng.randint(9, 40)
    return rng.choice([MAX_ROWS[list_name], MAX_ROWS[list_name] - 1,
                       rng.randint(41, MAX_ROWS[list_name])])


def make_row(rng, cfg, list_name, enabled=None):
    if enabled is None:
        enabled = rng.random() < 0.8
    if list_name.startswith("s7"):
        return ("row", s7_row(rng, list_name == "s7-write", cfg.conns, enabled))
    return ("row", snmp_row(rng, list_name == "snmp-write", cfg.descs, enabled))


def gen_valid(rng, name, shape):
    cfg = Config(name, shape)
    cfg.conns = gen_connections(rng)
    cfg.descs = Descriptions(rng)
    cfg.pargen = gen_pargen(rng)
    for list_name in LISTS:
        for _ in range(row_count(rng, list_name)):
            cfg.lists[list_name].append(make_row(rng, cfg, list_name))
    return cfg


# --------------------------------------------------------------------------
# Odd shapes: each changes a valid configuration the way a hand edit could
# --------------------------------------------------------------------------

def rows_of(cfg, list_name):
    return [i for i, item in enumerate(cfg.lists[list_name]) if item[0] == "row"]


def ensure_rows(rng, cfg, list_name, minimum, enabled=True):
    while len(cfg.lists[list_name]) < minimum:
        cfg.lists[list_name].append(make_row(rng, cfg, list_name, enabled))


def set_attr(pairs, attr, value):
    for p in pairs:
        if p[0] == attr:
            p[1] = value
            return
    pairs.append([attr, value])


def get_attr(pairs, attr):
    for p in pairs:
        if p[0] == attr:
            return p[1]
    return None


def drop_attr(pairs, attr):
    pairs[:] = [p for p in pairs if p[0] != attr]


def pick_lists(rng, candidates=LISTS, at_least=1):
    chosen = [l for l in candidates if rng.random() < 0.5]
    while len(chosen) < at_least:
        c = rng.choice(candidates)
        if c not in chosen:
            chosen.append(c)
    return [l for l in candidates if l in chosen]


def odd_enable(rng, cfg, value):
    for list_name in pick_lists(rng):
        ensure_rows(rng, cfg, list_name, 3)
        idx = rows_of(cfg, list_name)
        picked = [i for i in idx if rng.random() < 0.4] or [rng.choice(idx)]
        for i in picked:
            pairs = cfg.lists[list_name][i][1]
            if value is None:
                drop_attr(pairs, "Enable")
            else:
                set_attr(pairs, "Enable", value)
        cfg.detail("%s rows %s: Enable %s" % (
            list_name, ",".join(str(i + 1) for i in picked),
            "absent" if value is None else repr(value)))


def shape_enable_space(rng, cfg):
    odd_enable(rng, cfg, rng.choice([" Y", " Y", "Y ", " Y "]))


def shape_enable_lower(rng, cfg):
    odd_enable(rng, cfg, "y")


def shape_enable_absent(rng, cfg):
    odd_enable(rng, cfg, None)


def shape_rackslot_absent(rng, cfg):
    for list_name in pick_lists(rng, ("s7-read", "s7-write")):
        ensure_rows(rng, cfg, list_name, 2)
        which = rng.choice([("Rack",), ("Slot",), ("Rack", "Slot")])
        idx = rows_of(cfg, list_name)
        picked = idx if rng.random() < 0.4 else \
            ([i for i in idx if rng.random() < 0.5] or [idx[0]])
        for i in picked:
            for attr in which:
                drop_attr(cfg.lists[list_name][i][1], attr)
        cfg.detail("%s rows %s without %s" % (
            list_name, ",".join(str(i + 1) for i in picked), "+".join(which)))


def shape_attr_absent(rng, cfg):
    for list_name in pick_lists(rng):
        ensure_rows(rng, cfg, list_name, 2)
        attrs = [a for a in ATTRS_OF_LIST[list_name]
                 if a not in ("Enable", "Rack", "Slot")]
        i = rng.choice(rows_of(cfg, list_name))
        gone = rng.sample(attrs, rng.choice([1, 1, 2]))
        for attr in gone:
            drop_attr(cfg.lists[list_name][i][1], attr)
        cfg.detail("%s row %d (Enable %r) without %s" % (
            list_name, i + 1, get_attr(cfg.lists[list_name][i][1], "Enable"),
            "+".join(gone)))


def shape_blank_key_middle(rng, cfg):
    for list_name in pick_lists(rng):
        ensure_rows(rng, cfg, list_name, 3)
        items = cfg.lists[list_name]
        pos = rng.randint(1, len(items) - 1)
        _, pairs = make_row(rng, cfg, list_name, enabled=rng.random() < 0.7)
        blank = rng.choice(["", " ", "   ", "\t"])
        set_attr(pairs, KEY_OF_LIST[list_name], blank)
        items.insert(pos, ("row", pairs))
        cfg.detail("%s row %d of %d has %s=%r" % (
            list_name, pos + 1, len(items), KEY_OF_LIST[list_name], blank))


def shape_item_element(rng, cfg):
    for list_name in pick_lists(rng):
        ensure_rows(rng, cfg, list_name, 2)
        items = cfg.lists[list_name]
        pos = rng.choice([0, rng.randint(0, len(items)), len(items)])
        kind = rng.choice(["rowlike", "empty", "rowlike"])
        if kind == "rowlike":
            _, pairs = make_row(rng, cfg, list_name, enabled=True)
            items.insert(pos, ("elem", "item", pairs))
        else:
            items.insert(pos, ("elem", "item", []))
        cfg.detail("%s: <item> (%s) at child %d of %d" % (
            list_name, kind, pos + 1, len(items)))


def shape_too_many_rows(rng, cfg):
    for list_name in pick_lists(rng):
        target = MAX_ROWS[list_name] + rng.choice([1, 2, rng.randint(3, 40)])
        enabled_all = rng.random() < 0.6
        while len(cfg.lists[list_name]) < target:
            cfg.lists[list_name].append(
                make_row(rng, cfg, list_name, True if enabled_all else None))
        cfg.detail("%s has %d rows (%s)" % (
            list_name, target, "all enabled" if enabled_all else "mixed"))


def shape_long_texts(rng, cfg):
    done = []
    for list_name in pick_lists(rng):
        ensure_rows(rng, cfg, list_name, 2)
        i = rng.choice(rows_of(cfg, list_name))
        pairs = cfg.lists[list_name][i][1]
        if list_name.startswith("snmp"):
            which = rng.choice(["Community_Name", "Description", "Mnemonic", "both"])
            if which in ("Community_Name", "both"):
                set_attr(pairs, "Community_Name", rand_text(rng, ALNUM, 16, 40))
            if which in ("Description", "both"):
                set_attr(pairs, "Description", "x" + rand_text(rng, LOWER_ALNUM, 15, 40))
            if which == "Mnemonic":
                set_attr(pairs, "Mnemonic", rand_text(rng, FREE_TEXT, 200, 3000))
        else:
            which = rng.choice(["Mnemonic", "PLC_Address"])
            if which == "Mnemonic":
                set_attr(pairs, "Mnemonic", rand_text(rng, FREE_TEXT, 200, 3000))
            else:
                set_attr(pairs, "PLC_Address", "192.168.0.1" + " " * rng.randint(20, 60))
        done.append("%s row %d %s (Enable %r)" % (
            list_name, i + 1, which, get_attr(pairs, "Enable")))
    if rng.random() < 0.6:
        limits = {"Eth_Conn_Device_Name": 31, "SNMP_Agent_Name_of_Station": 15,
                  "SNMP_Agent_Contact": 16, "SNMP_Agent_Location": 16,
                  "SNMP_Agent_VER3_USER": 19, "SNMP_Agent_VER3_AUTHORITY": 15,
                  "SNMP_Agent_VER3_PRIVACY": 15}
        keys = rng.sample(sorted(limits), rng.randint(1, len(limits)))
        for key in keys:
            set_attr(cfg.pargen, key, rand_text(rng, LOWER_ALNUM, limits[key] + 1,
                                                limits[key] + 40))
        set_attr(cfg.pargen, "SNMP_Agent_VERSION3", "1")
        set_attr(cfg.pargen, "SNMP_Agent_VER3_SECURITY_LEVEL", "Authority Privacy")
        done.append("ParGen long " + "+".join(keys))
    cfg.detail("; ".join(done))


NON_ASCII = ["température", "größe", "niveau✓", "温度計", "tank😀", "ñandú", "Ωmega",
             "café1", "zoë", "пресс"]


def shape_non_ascii(rng, cfg):
    done = []
    for list_name in pick_lists(rng):
        ensure_rows(rng, cfg, list_name, 2)
        i = rng.choice(rows_of(cfg, list_name))
        pairs = cfg.lists[list_name][i][1]
        text = rng.choice(NON_ASCII)
        if list_name.startswith("snmp"):
            attr = rng.choice(["Description", "Description", "Community_Name", "Mnemonic"])
        else:
            attr = "Mnemonic"
        set_attr(pairs, attr, text)
        done.append("%s row %d %s=%r (Enable %r)" % (
            list_name, i + 1, attr, text, get_attr(pairs, "Enable")))
    if rng.random() < 0.6:
        key = rng.choice(["Eth_Conn_Device_Name", "SNMP_Agent_Contact",
                          "SNMP_Agent_Location", "SNMP_Agent_Name_of_Station",
                          "SNMP_Agent_VER3_USER"])
        text = rng.choice(["Gerät-Süd", "Zürich", "Jürgen Ö", "東京", "ops😀"])
        set_attr(cfg.pargen, key, text)
        done.append("ParGen %s=%r" % (key, text))
    cfg.detail("; ".join(done))


def shape_empty_list(rng, cfg):
    lists = pick_lists(rng)
    for list_name in lists:
        cfg.lists[list_name] = []
    for list_name in LISTS:
        if list_name not in lists and not cfg.lists[list_name]:
            ensure_rows(rng, cfg, list_name, 1)
    cfg.detail("empty: " + ", ".join(lists))


def shape_missing_doc(rng, cfg):
    docs = ["ParGen.xml", "S7_Protocol.xml", "SNMP_Trap.xml"]
    missing = [d for d in docs if rng.random() < 0.4] or [rng.choice(docs)]
    cfg.missing.update(missing)
    cfg.detail("missing: " + ", ".join(missing))


def shape_malformed_doc(rng, cfg):
    doc = rng.choice(["ParGen.xml", "S7_Protocol.xml", "SNMP_Trap.xml"])
    for list_name in LISTS:
        ensure_rows(rng, cfg, list_name, 1)
    if doc == "ParGen.xml":
        good = pargen_document(cfg)
    elif doc == "S7_Protocol.xml":
        good = access_document(cfg, doc, "S7_Protocol", "SW_VERSION = 1.003",
                               [("S7_Protocol_Read", "s7-read"),
                                ("S7_Protocol_Write", "s7-write")])
    else:
        good = access_document(cfg, doc, "SNMP_Trap", "SW_VERSION = 1.000",
                               [("SNMP_Trap_Read", "snmp-read"),
                                ("SNMP_Trap_Write", "snmp-write")])
    text = good.decode("utf-8")
    how = rng.choice(["truncated", "no_root_end", "bare_ampersand", "mismatched_tag",
                      "empty_file", "garbage", "two_roots", "unquoted_attr"])
    if how == "truncated":
        cut = rng.randint(1, max(1, len(good) - 30))
        data = good[:cut]
        how += " at byte %d of %d" % (cut, len(good))
    elif how == "no_root_end":
        root = text[1:text.index(">")]
        data = text.replace("</%s>" % root, "").encode("utf-8")
    elif how == "bare_ampersand":
        i = text.find('="')
        i = i + 2 if i >= 0 else text.index(">", text.index(">") + 1) + 1
        data = (text[:i] + "a & b" + text[i:]).encode("utf-8")
    elif how == "mismatched_tag":
        root = text[1:text.index(">")]
        data = text.replace("</%s>" % root, "</%sX>" % root).encode("utf-8")
    elif how == "empty_file":
        data = b""
    elif how == "garbage":
        data = bytes(rng.randint(0, 255) for _ in range(rng.randint(1, 200)))
    elif how == "two_roots":
        root = text[1:text.index(">")]
        data = text.replace("<!--", "<%s/><!--" % root, 1).encode("utf-8")
    else:
        data = text.replace('="', "=", 1).encode("utf-8")
    cfg.raw[doc] = data
    cfg.detail("%s %s" % (doc, how))


def shape_pargen_odd(rng, cfg):
    mutations = []
    options = [
        ("S7_Protocol_EN_GAT", [" 1", "1 ", "01", "true", "Y"]),
        ("SNMP_Agent_EN_GAT", [" 1", "01", "true"]),
        ("Eth_Conn_Enable_DNS", [" 1", "01", "yes"]),
        ("Eth_Conn_DHCP_Cable", ["1 ", "2", "true"]),
        ("Eth_Conn_DHCP_WiFi", ["1"]),
        ("SNMP_Agent_VERSION1", [" 1", "01"]),
        ("SNMP_Agent_VERSION3", [" 1", "01", "1 ", "true"]),
        ("SNMP_Agent_VER3_SECURITY_LEVEL", [" authority privacy ", "AUTHORITY NOPRIVACY",
                                            "authority noprivacy", "Authority  Privacy",
                                            "", "NoAuthority NoPrivacy "]),
        ("SNMP_Agent_VER3_AUTHORITY_MODE", ["sha", " SHA ", "SHA1", "", "md5"]),
        ("SNMP_Agent_VER3_PRIVACY_MODE", ["aes", " AES", "AES256", "", "des"]),
        ("S7_Protocol_IP1", ["300", "-1", "abc", "", " 10", "0x10", "+5", "256"]),
        ("SNMP_Agent_IP1", ["300", "999", "", "1e2", "007"]),
        ("Eth_Conn_Primary_DNS1", ["x", "", "300"]),
        ("Eth_Conn_Secondary_DNS3", ["x", "", "-4"]),
        ("SNMP_Agent_Name_of_Station", ["", "UPPER", "with space"]),
    ]
    for key, values in rng.sample(options, rng.randint(2, 5)):
        value = rng.choice(values)
        set_attr(cfg.pargen, key, value)
        mutations.append("%s=%r" % (key, value))
        if key.startswith("SNMP_Agent_VER3_") and rng.random() < 0.7:
            set_attr(cfg.pargen, "SNMP_Agent_VERSION3", "1")
        if key.startswith("Eth_Conn_") and "DNS" in key and rng.random() < 0.7:
            set_attr(cfg.pargen, "Eth_Conn_Enable_DNS", "1")
    extra = rng.choice(["missing", "duplicate", "unknown", "none"])
    if extra == "missing":
        gone = rng.sample(PARGEN_KEYS, rng.randint(1, 10))
        cfg.pargen = [p for p in cfg.pargen if p[0] not in gone]
        mutations.append("missing " + "+".join(gone))
    elif extra == "duplicate":
        key = rng.choice(PARGEN_KEYS)
        cfg.pargen.append([key, rng.choice(["1", "999", "dup"])])
        mutations.append("%s twice (second %r)" % (key, cfg.pargen[-1][1]))
    elif extra == "unknown":
        cfg.pargen.insert(rng.randint(0, len(cfg.pargen)), ["Extra_Key", "42"])
        mutations.append("unknown element Extra_Key")
    cfg.detail("; ".join(mutations))


def shape_check_faults(rng, cfg):
    faults = []
    options = [
        ("s7-read", "Position", "1500"), ("s7-write", "Position", "1500"),
        ("s7-read", "PollTime", "0"), ("s7-write", "PollTime", "-1"),
        ("s7-read", "PLC_Port", "65536"), ("s7-write", "PLC_Port", "abc"),
        ("s7-read", "Rack", "4"), ("s7-read", "Slot", "32"),
        ("s7-write", "PLC_Address", "192.168.1.300"), ("s7-read", "PLC_Type", ""),
        ("s7-read", "Data_Type", " "), ("s7-write", "PLC_Bit", ""),
        ("snmp-read", "Position", ""), ("snmp-read", "Type", ""),
        ("snmp-read", "NumBits", "65"), ("snmp-write", "NumBits", "0"),
        ("snmp-read", "Description", "Upper"), ("snmp-write", "Description", "has_underscore"),
        ("snmp-read", "Community_Name", "pub-lic"), ("snmp-read", "IP_Address", "1.2.3"),
        ("snmp-read", "Conversion", ""), ("snmp-write", "Conversion", " "),
        ("snmp-read", "Position", "1440"), ("snmp-write", "Bit", ""),
    ]
    for list_name, attr, value in rng.sample(options, rng.randint(1, 3)):
        ensure_rows(rng, cfg, list_name, 1, enabled=True)
        i = rng.choice(rows_of(cfg, list_name))
        pairs = cfg.lists[list_name][i][1]
        set_attr(pairs, "Enable", "Y")
        set_attr(pairs, attr, value)
        faults.append("%s row %d %s=%r" % (list_name, i + 1, attr, value))
    r = rng.random()
    if r < 0.2:
        # Two enabled rows, read and write, with the same description.
        ensure_rows(rng, cfg, "snmp-read", 1, enabled=True)
        ensure_rows(rng, cfg, "snmp-write", 1, enabled=True)
        a = cfg.lists["snmp-read"][rows_of(cfg, "snmp-read")[0]][1]
        b = cfg.lists["snmp-write"][rows_of(cfg, "snmp-write")[0]][1]
        set_attr(a, "Enable", "Y")
        set_attr(b, "Enable", "Y")
        set_attr(b, "Description", get_attr(a, "Description"))
        faults.append("duplicate description %r" % get_attr(a, "Description"))
    elif r < 0.35:
        # Eleven distinct connections among enabled rows.
        for k in range(11):
            _, pairs = make_row(rng, cfg, "s7-read", enabled=True)
            set_attr(pairs, "PLC_Address", "172.16.0.%d" % (k + 1))
            cfg.lists["s7-read"].append(("row", pairs))
        faults.append("11+ connections")
    elif r < 0.45:
        ensure_rows(rng, cfg, "snmp-read", 1, enabled=True)
        pairs = cfg.lists["snmp-read"][rows_of(cfg, "snmp-read")[0]][1]
        set_attr(pairs, "Enable", "Y")
        set_attr(pairs, "Type", "String")
        set_attr(pairs, "Bit", "3")
        faults.append("snmp-read String with Bit 3")
    cfg.detail("; ".join(faults))


def shape_reach_faults(rng, cfg):
    set_attr(cfg.pargen, "Eth_Conn_DHCP_Cable", "0")
    side = rng.choice(["S7_Protocol", "SNMP_Agent"])
    fault = rng.choice(["gap", "network", "broadcast", "user", "authority", "privacy"])
    if fault == "gap":
        for i, value in enumerate(rng.choice([[255, 0, 255, 0], [255, 255, 0, 255],
                                              [0, 255, 255, 255]])):
            set_attr(cfg.pargen, "%s_SM%d" % (side, i + 1), str(value))
    elif fault in ("network", "broadcast"):
        for i, value in enumerate([192, 168, 7, 0 if fault == "network" else 255]):
            set_attr(cfg.pargen, "%s_IP%d" % (side, i + 1), str(value))
        for i, value in enumerate([255, 255, 255, 0]):
            set_attr(cfg.pargen, "%s_SM%d" % (side, i + 1), str(value))
    else:
        set_attr(cfg.pargen, "SNMP_Agent_VERSION3", "1")
        set_attr(cfg.pargen, "SNMP_Agent_VER3_SECURITY_LEVEL", "Authority Privacy")
        key = {"user": "SNMP_Agent_VER3_USER", "authority": "SNMP_Agent_VER3_AUTHORITY",
               "privacy": "SNMP_Agent_VER3_PRIVACY"}[fault]
        set_attr(cfg.pargen, key, rand_text(rng, ALNUM, 0, 0 if fault == "user" else 7))
        side = "SNMP_Agent"
    cfg.detail("%s %s" % (side, fault))


def shape_odd_numbers(rng, cfg):
    changes = []
    numeric = {
        "s7-read": ["PLC_Port", "Rack", "Slot", "DB_Number", "PLC_Add", "PLC_Bit",
                    "PollTime", "Position", "Bit"],
        "s7-write": ["PLC_Port", "Rack", "Slot", "DB_Number", "PLC_Add", "PLC_Bit",
                     "PollTime", "Position", "Bit"],
        "snmp-read": ["Time", "Position", "Bit", "NumBits"],
        "snmp-write": ["Position", "Bit", "NumBits"],
    }
    notations = ["+5", " 7", "7 ", "007", "0x10", "1e3", "-0", "", "3.0", "٣",
                 "4294967297", "65537", "-1", "1,5"]
    for list_name in pick_lists(rng):
        ensure_rows(rng, cfg, list_name, 2)
        for _ in range(rng.randint(1, 3)):
            i = rng.choice(rows_of(cfg, list_name))
            pairs = cfg.lists[list_name][i][1]
            kind = rng.random()
            if kind < 0.6:
                attr = rng.choice(numeric[list_name])
                value = rng.choice(notations)
            elif list_name.startswith("s7"):
                attr = rng.choice(["PLC_Address", "PLC_Type", "Data_Type", "PLC_Area",
                                   "Swap", "Data_Identifier"])
                value = {"PLC_Address": rng.choice([" 192.168.0.1", "192.168.000.001",
                                                    "192.168.0.1.", "192.168.0. 1"]),
                         "PLC_Type": rng.choice(["s71200", " S7300", "S7-300"]),
                         "Data_Type": rng.choice(["word", "REAL", " Int"]),
                         "PLC_Area": rng.choice(["Inputs", "inputs (i)", "Flags (M)"]),
                         "Swap": rng.choice(["y", "Yes", " Y"]),
                         "Data_Identifier": rng.choice(["db", "DB ", "XX"])}[attr]
            else:
                attr = rng.choice(["Type", "Conversion", "IP_Address", "On_Change",
                                   "Community_Name"])
                if attr == "IP_Address" and list_name == "snmp-write":
                    attr = "Type"
                value = {"Type": rng.choice(["int", "INT", " Int", "string", "Integer"]),
                         "Conversion": rng.choice([" float * 10 ", "FLOAT", "float/10",
                                                   "Float*100", "none"]),
                         "IP_Address": rng.choice([" 192.168.0.9 ", "192.168.0.300",
                                                   "192.168. 0 .9", "10.0.0", ""]),
                         "On_Change": rng.choice(["y", " Y", "yes"]),
                         "Community_Name": rng.choice([" Harbor", "Harbor ", "har bor"])}[attr]
            set_attr(pairs, attr, value)
            changes.append("%s row %d %s=%r (Enable %r)" % (
                list_name, i + 1, attr, value, get_attr(pairs, "Enable")))
    cfg.detail("; ".join(changes))


def shape_xml_decl(rng, cfg):
    docs = [d for d in ["ParGen.xml", "S7_Protocol.xml", "SNMP_Trap.xml"]
            if rng.random() < 0.5] or ["S7_Protocol.xml"]
    for doc in docs:
        prefix = rng.choice(['<?xml version="1.0" encoding="UTF-8"?>',
                             '<?xml version="1.0"?>\n',
                             "<!--hand edited-->",
                             "\ufeff",
                             '<?xml version="1.0" encoding="UTF-8"?>\n<!-- x -->\n'])
        cfg.decl[doc] = prefix
        cfg.detail("%s starts with %r" % (doc, prefix))


def shape_reformatted(rng, cfg):
    for doc in ["ParGen.xml", "S7_Protocol.xml", "SNMP_Trap.xml"]:
        if rng.random() < 0.6:
            st = {"indent": rng.random() < 0.8, "crlf": rng.random() < 0.4}
            if doc != "ParGen.xml":
                st["squote"] = rng.random() < 0.4
                if rng.random() < 0.4:
                    st["shuffle"] = random.Random(rng.random())
            cfg.style[doc] = st
            cfg.detail("%s %s" % (doc, ",".join(
                k for k, v in sorted(st.items()) if v)))
    if rng.random() < 0.5:
        list_name = rng.choice(LISTS)
        ensure_rows(rng, cfg, list_name, 2)
        pos = rng.randint(0, len(cfg.lists[list_name]))
        cfg.lists[list_name].insert(pos, ("raw", rng.choice(["<!-- note -->",
                                                             "<?pi data?>",
                                                             "<![CDATA[x]]>"])))
        cfg.detail("%s: non-element child at %d" % (list_name, pos + 1))
    if not cfg.details:
        cfg.style["SNMP_Trap.xml"] = {"indent": True}
        cfg.detail("SNMP_Trap.xml indent")


SHAPE_FUNCS = {name: globals()["shape_" + name] for name in ODD_SHAPES}


def generate(seed, index, odd_fraction):
    rng = random.Random("brevant-compare:%s:%d" % (seed, index))
    name = "c%04d" % index
    if rng.random() < odd_fraction:
        shape = ODD_SHAPES[index % len(ODD_SHAPES)] if rng.random() < 0.5 \
            else rng.choice(ODD_SHAPES)
    else:
        shape = "valid"
    cfg = gen_valid(rng, name, shape)
    if shape != "valid":
        SHAPE_FUNCS[shape](rng, cfg)
    return cfg


# --------------------------------------------------------------------------
# Running the two builds
# --------------------------------------------------------------------------

class Result:
    def __init__(self, ran, rc=None, out=b"", err=b"", files=None, note=""):
        self.ran = ran
        self.rc = rc
        self.out = out
        self.err = err
        self.files = files or {}
        self.note = note


DIRECTORY = b"<directory>"


def run_cli(cli, args, env, replacements):
    try:
        p = subprocess.run([cli] + args, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                           stderr=subprocess.PIPE, env=env, timeout=TIMEOUT_S)
        rc, out, err = p.returncode, p.stdout, p.stderr
    except subprocess.TimeoutExpired as e:
        rc, out, err = "timeout after %d s" % TIMEOUT_S, e.stdout or b"", e.stderr or b""
    for old, new in replacements:
        out = out.replace(old, new)
        err = err.replace(old, new)
    return rc, out, err


def read_file(path):
    try:
        if path.is_symlink() or not path.is_file():
            return None if not path.exists() else b"<not a regular file>"
        with open(path, "rb") as f:
            return f.read()
    except OSError as e:
        return ("<unreadable: %s>" % e).encode()


# Compared under "compile" already; the folder comparison looks for the rest.
COMPILED = {"bin", "bin/bank1.bin", "bin/bank2.bin"}


def snapshot(folder):
    """Every file and folder below `folder` except the compiled images."""
    files = {}
    for root, dirs, names in os.walk(folder):
        dirs.sort()
        for n in sorted(names) + dirs:
            p = Path(root) / n
            rel = p.relative_to(folder).as_posix()
            if rel in COMPILED:
                continue
            files[rel] = DIRECTORY if n in dirs else read_file(p)
    return files


COMMANDS = (["check", "compile", "dump bank1.bin", "dump bank2.bin", "mib", "mib --strict",
             "map", "map --json"] + ["export " + l for l in LISTS] + ["folder"])


def run_side(bin_dir, src, side_root, name):
    cli = str(bin_dir / "brevant-cli")
    work = side_root / name
    out_dir = side_root / (name + ".out")
    shutil.copytree(src, work, symlinks=True)
    out_dir.mkdir()
    env = {k: v for k, v in os.environ.items()
           if not (k.startswith("LC_") or k in ("LANGUAGE", "LANG"))}
    env["LANG"] = "C.UTF-8"
    home = side_root / ".home"
    home.mkdir(exist_ok=True)
    env["HOME"] = str(home)
    env["XDG_CONFIG_HOME"] = str(home / ".config")
    replacements = [(str(side_root).encode(), b"<TMP>"), (str(bin_dir).encode(), b"<BIN>")]
    res = OrderedDict()
    d = str(work)

    def run(key, args, files=()):
        rc, out, err = run_cli(cli, args, env, replacements)
        res[key] = Result(True, rc, out, err,
                          OrderedDict((label, read_file(p)) for label, p in files))

    run("check", ["check", d])
    bank1, bank2 = work / "bin" / "bank1.bin", work / "bin" / "bank2.bin"
    run("compile", ["compile", d], [("bin/bank1.bin", bank1), ("bin/bank2.bin", bank2)])
    for key, bank in (("dump bank1.bin", bank1), ("dump bank2.bin", bank2)):
        if bank.is_file():
            run(key, ["dump", str(bank)])
        else:
            res[key] = Result(False, note="no %s after compile" % bank.name)
    run("mib", ["mib", d, str(out_dir / "module.mib")], [("OUT", out_dir / "module.mib")])
    run("mib --strict", ["mib", "--strict", d, str(out_dir / "strict.mib")],
        [("OUT", out_dir / "strict.mib")])
    run("map", ["map", d])
    run("map --json", ["map", d, "--json"])
    for l in LISTS:
        out_csv = out_dir / (l + ".csv")
        run("export " + l, ["export", d, l, str(out_csv)], [("OUT", out_csv)])
    res["folder"] = Result(True, 0, files=snapshot(work))
    return res


# --------------------------------------------------------------------------
# Comparing
# --------------------------------------------------------------------------

def clip(text, n=150):
    r = repr(text)
    return r if len(r) <= n else r[:n - 3] + "..."


def is_text(data):
    if b"\0" in data:
        return False
    try:
        data.decode("utf-8")
        return True
    except UnicodeDecodeError:
        return False


def describe(old, new, diff_lines):
    """One-line description of how two byte strings differ, plus a few diff lines."""
    if is_text(old) and is_text(new):
        a = old.decode("utf-8").splitlines(keepends=True)
        b = new.decode("utf-8").splitlines(keepends=True)
        i = 0
        while i < len(a) and i < len(b) and a[i] == b[i]:
            i += 1
        if i < len(a) and i < len(b):
            head = "line %d: old %s | new %s" % (i + 1, clip(a[i]), clip(b[i]))
        elif i < len(a):
            head = "old has %d more line(s) from line %d: %s" % (len(a) - i, i + 1, clip(a[i]))
        else:
            head = "new has %d more line(s) from line %d: %s" % (len(b) - i, i + 1, clip(b[i]))
        head += " (old %d lines, new %d lines)" % (len(a), len(b))
        extra = []
        if diff_lines > 0:
            for line in difflib.unified_diff(a, b, "old", "new", n=0, lineterm=""):
                if line.startswith(("---", "+++")):
                    continue
                extra.append("      " + clip(line.rstrip("\r\n"), 200)[1:-1])
                if len(extra) >= diff_lines:
                    break
        return head, extra
    n = min(len(old), len(new))
    first = next((k for k in range(n) if old[k] != new[k]), None)
    count = sum(1 for k in range(n) if old[k] != new[k]) + abs(len(old) - len(new))
    if first is None:
        head = "sizes %d vs %d, common part identical" % (len(old), len(new))
    else:
        head = ("sizes %d vs %d, %d byte(s) differ, first at offset 0x%X: old %s new %s"
                % (len(old), len(new), count, first, old[first:first + 8].hex(),
                   new[first:first + 8].hex()))
    return head, []


def compare(key, a, b, diff_lines):
    """List of (what, head, extra lines) for one command."""
    diffs = []
    if a.ran != b.ran:
        diffs.append(("ran", "old %s, new %s" % (
            "ran" if a.ran else "not run (%s)" % a.note,
            "ran" if b.ran else "not run (%s)" % b.note), []))
        return diffs
    if not a.ran:
        return diffs
    if a.rc != b.rc:
        diffs.append(("exit code", "old %s, new %s" % (a.rc, b.rc), []))
    for what, x, y in (("stdout", a.out, b.out), ("stderr", a.err, b.err)):
        if x != y:
            head, extra = describe(x, y, diff_lines)
            diffs.append((what, head, extra))
    labels = list(a.files) + [l for l in b.files if l not in a.files]
    for label in labels:
        x, y = a.files.get(label), b.files.get(label)
        if x == y:
            continue
        what = "file %s" % label
        if x is None or y is None or DIRECTORY in (x, y):
            def kind(v):
                return ("absent" if v is None else "a folder" if v == DIRECTORY
                        else "%d bytes" % len(v))
            diffs.append((what, "old %s, new %s" % (kind(x), kind(y)), []))
        else:
            head, extra = describe(x, y, diff_lines)
            diffs.append((what, head, extra))
    return diffs


def fixture_configs(fixtures_dir):
    out = []
    for rel in ("image/full", "map/plant", "snmp/two_objects"):
        out.append((rel, fixtures_dir / rel))
    return out


def main():
    ap = argparse.ArgumentParser(
        description="Compare two builds of brevant-cli on generated configurations.")
    ap.add_argument("old_bin", type=Path, help="folder with the old brevant-cli")
    ap.add_argument("new_bin", type=Path, help="folder with the new brevant-cli")
    ap.add_argument("--count", type=int, default=300, help="generated configurations")
    ap.add_argument("--seed", default="1", help="seed of the generator")
    ap.add_argument("--keep", type=Path, help="keep the configurations and outputs here")
    ap.add_argument("--jobs", type=int, default=1, help="configurations run at once")
    ap.add_argument("--odd-fraction", type=float, default=0.4,
                    help="share of configurations with an odd shape (default 0.4)")
    ap.add_argument("--diff-lines", type=int, default=4,
                    help="diff lines shown under a text difference (default 4)")
    ap.add_argument("--fixtures", type=Path,
                    default=Path(__file__).resolve().parent.parent / "tests" / "data",
                    help="folder holding image/full, map/plant, snmp/two_objects")
    args = ap.parse_args()

    old_bin, new_bin = args.old_bin.resolve(), args.new_bin.resolve()
    for b in (old_bin, new_bin):
        cli = b / "brevant-cli"
        if not (cli.is_file() and os.access(cli, os.X_OK)):
            print("compare-cli: no executable %s" % cli, file=sys.stderr)
            return 2
    if args.count < 0 or args.jobs < 1:
        print("compare-cli: --count must be >= 0 and --jobs >= 1", file=sys.stderr)
        return 2

    if args.keep:
        base = args.keep.resolve()
        if base.exists() and (not base.is_dir() or any(base.iterdir())):
            print("compare-cli: --keep folder %s exists and is not empty" % base,
                  file=sys.stderr)
            return 2
        base.mkdir(parents=True, exist_ok=True)
    else:
        base = Path(tempfile.mkdtemp(prefix="compare-cli-"))
    configs_dir, old_root, new_root = base / "configs", base / "old", base / "new"
    for p in (configs_dir, old_root, new_root):
        p.mkdir()

    warnings = []
    # (name, shape, detail, folder)
    entries = []
    for rel, folder in fixture_configs(args.fixtures):
        if not folder.is_dir():
            warnings.append("fixture folder %s is missing; not compared" % folder)
            continue
        name = "fx-" + rel.replace("/", "-")
        shutil.copytree(folder, configs_dir / name)
        entries.append((name, "fixture:" + rel, "tests/data/" + rel, configs_dir / name))
    for i in range(1, args.count + 1):
        cfg = generate(args.seed, i, args.odd_fraction)
        write_config(cfg, configs_dir / cfg.name)
        entries.append((cfg.name, cfg.shape, "; ".join(cfg.details), configs_dir / cfg.name))
    with open(base / "shapes.txt", "w", encoding="utf-8") as f:
        for name, shape, detail, _ in entries:
            f.write("%s\t%s\t%s\n" % (name, shape, detail))

    lock = threading.Lock()
    progress = [0]

    def work(entry):
        name, shape, detail, folder = entry
        a = run_side(old_bin, folder, old_root, name)
        b = run_side(new_bin, folder, new_root, name)
        per_cmd = OrderedDict((key, compare(key, a[key], b[key], args.diff_lines))
                              for key in COMMANDS)
        check_rc = a["check"].rc
        if not args.keep:
            for root in (old_root, new_root):
                shutil.rmtree(root / name, ignore_errors=True)
                shutil.rmtree(root / (name + ".out"), ignore_errors=True)
        with lock:
            progress[0] += 1
            if progress[0] % 25 == 0:
                print("... %d/%d configurations" % (progress[0], len(entries)),
                      file=sys.stderr, flush=True)
        return entry, per_cmd, check_rc

    by_cmd = OrderedDict((k, [0, 0, 0]) for k in COMMANDS)    # compared, identical, different
    by_shape = OrderedDict()                                    # shape -> [configs, compared, identical, different]
    shape_cmds = defaultdict(lambda: defaultdict(int))          # shape -> command -> differing configs
    diff_count = 0
    valid_failing = []
    try:
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
            for (name, shape, detail, _), per_cmd, check_rc in pool.map(work, entries):
                st = by_shape.setdefault(shape, [0, 0, 0, 0])
                st[0] += 1
                if shape == "valid" and check_rc != 0:
                    valid_failing.append(name)
                for key, diffs in per_cmd.items():
                    by_cmd[key][0] += 1
                    st[1] += 1
                    if diffs:
                        by_cmd[key][2] += 1
                        st[3] += 1
                        shape_cmds[shape][key] += 1
                    else:
                        by_cmd[key][1] += 1
                        st[2] += 1
                    for what, head, extra in diffs:
                        diff_count += 1
                        print("DIFF %s [%s] %s: %s: %s" % (name, shape, key, what, head))
                        for line in extra:
                            print(line)
                sys.stdout.flush()
    finally:
        if not args.keep:
            shutil.rmtree(base, ignore_errors=True)

    print()
    print("Summary")
    print("  old build: %s" % (old_bin / "brevant-cli"))
    print("  new build: %s" % (new_bin / "brevant-cli"))
    print("  seed %s, %d generated configurations, %d fixture folders"
          % (args.seed, args.count, len(entries) - args.count))
    total = [sum(v[i] for v in by_cmd.values()) for i in range(3)]
    print("  configurations: %d; commands compared: %d; identical: %d; different: %d; "
          "difference lines: %d" % (len(entries), total[0], total[1], total[2], diff_count))
    print()
    print("  %-20s %9s %9s %9s" % ("by command", "compared", "identical", "different"))
    for key, (c, same, diff) in by_cmd.items():
        print("  %-20s %9d %9d %9d" % (key, c, same, diff))
    print()
    print("  %-26s %7s %9s %9s %9s  %s" % ("by shape", "configs", "compared", "identical",
                                           "different", "differing commands (configs)"))
    order = ["valid"] + ODD_SHAPES
    shapes = sorted(by_shape, key=lambda s: (order.index(s) if s in order else len(order), s))
    for shape in shapes:
        n, c, same, diff = by_shape[shape]
        cmds = ", ".join("%s (%d)" % (k, v) for k, v in shape_cmds[shape].items())
        print("  %-26s %7d %9d %9d %9d  %s" % (shape, n, c, same, diff, cmds or "-"))
    if valid_failing:
        print()
        print("  note: %d 'valid' configuration(s) fail check with the old build: %s"
              % (len(valid_failing), ", ".join(valid_failing[:20])))
    for w in warnings:
        print("  warning: " + w)
    if args.keep:
        print("  kept in %s (configs/, old/, new/, shapes.txt)" % base)
    return 1 if diff_count else 0


if __name__ == "__main__":
    sys.exit(main())
