#!/usr/bin/env python3
"""Writes mail messages made by python's email package, and python's own reading of them.

Usage: python_messages.py OUTPUT_FOLDER

It lists the messages' names in the file "index", one a line. For each message NAME it writes
NAME.eml (CR LF line ends, as on the wire) and NAME.parts: one
line for each leaf part, in depth-first order, with four fields separated by tabs: the media
type, the Content-Disposition file name, the Content-Type name, and the decoded body. The three
last fields are hexadecimal bytes. A name given in the extended form is in UTF-8; a name given as
encoded words is the bytes that its words decode to, in the words' own charsets.
"""
import os
import sys
from email import message_from_bytes
from email.header import Header, decode_header
from email.message import EmailMessage
from email.mime.application import MIMEApplication
from email.mime.multipart import MIMEMultipart
from email.mime.text import MIMEText
from email.policy import compat32, default
from email.utils import collapse_rfc2231_value

WIRE = default.clone(linesep="\r\n")


def binary(n, seed):
    return bytes((i * 37 + seed) % 256 for i in range(n))


def mixed_with_extended_names():
    m = EmailMessage(policy=WIRE)
    m["Subject"] = "R\u00e9sum\u00e9 \u2014 \u041e\u0442\u0447\u0451\u0442 \u5831\u544a"
    m["From"] = "J\u00f6se <j@x.test>"
    m.set_content("H\u00e4llo w\u00f6rld\nline 2\n")
    m.add_attachment(binary(3000, 1), maintype="application", subtype="pdf",
                     filename="r\u00e9sum\u00e9.pdf")
    m.add_attachment(binary(10, 2), maintype="application", subtype="octet-stream",
                     filename="a" * 60 + "\u00e9" + "b" * 40 + ".bin")
    m.add_attachment(binary(5, 3), maintype="application", subtype="octet-stream",
                     filename="x" * 100 + ".bin")
    m.add_attachment(b"quoted name\n", maintype="text", subtype="plain",
                     filename='qu"o\\te; x="y.txt')
    m.add_attachment("\u540d\u524d\u306e\u30d5\u30a1\u30a4\u30eb\n".encode("utf-8"),
                     maintype="text", subtype="plain", filename="\u540d\u524d.txt")
    return m


def nested_alternative_and_related():
    m = EmailMessage(policy=WIRE)
    m["Subject"] = "nested"
    m.set_content("plain text, with a long line " + "x" * 200 + "\n")
    m.add_alternative("<p>h\u00e9llo</p>\n", subtype="html")
    html = m.get_payload()[1]
    html.add_related(binary(700, 4), maintype="image", subtype="png", cid="<img1@x.test>",
                     filename="pic \u00fc.png")
    outer = EmailMessage(policy=WIRE)
    outer["Subject"] = "outer"
    outer.make_mixed()
    outer.attach(m)
    outer.add_attachment(binary(100, 5), maintype="application", subtype="zip",
                         filename="archive.zip")
    return outer


def encoded_word_names():
    # The older builder writes names as encoded words, in the charset given.
    m = MIMEMultipart()
    m["Subject"] = Header("\u00e9t\u00e9 ", "iso-8859-1").encode() + " " + \
        Header("\u043f\u0440\u0438\u0432\u0435\u0442", "koi8-r").encode()
    m.attach(MIMEText("caf\u00e9\n", "plain", "iso-8859-1"))
    names = [("na\u00efve.txt", "iso-8859-1"), ("\u043e\u0442\u0447\u0451\u0442.doc", "koi8-r"),
             ("\u30c6\u30b9\u30c8.txt", "shift_jis"), ("\u00fcber.txt", "utf-8")]
    for i, (name, charset) in enumerate(names):
        part = MIMEApplication(binary(50 + i, 6 + i))
        part.set_param("name", Header(name, charset).encode())
        part.add_header("Content-Disposition", "attachment")
        m.attach(part)
    return m


def attached_message_and_quoted_printable():
    inner = EmailMessage(policy=WIRE)
    inner["Subject"] = "inner"
    inner.set_content("inner body \u00e9\n", cte="quoted-printable")
    inner.add_attachment(binary(64, 9), maintype="application", subtype="octet-stream",
                         filename="in\u00e9r.bin")
    m = EmailMessage(policy=WIRE)
    m["Subject"] = "=?utf-8?q?wrapper?="
    m.set_content("trailing blanks   \nand a tab\t\n" + "long " * 40 + "\n", cte="quoted-printable")
    m.add_attachment(inner)
    m.add_attachment("seven bit\n", subtype="plain", cte="7bit", filename="seven.txt")
    return m


def single_part():
    m = EmailMessage(policy=WIRE)
    m["Subject"] = "single"
    m.set_content(binary(500, 10), maintype="application", subtype="octet-stream",
                  filename="\u00e0 part.bin")
    return m


MESSAGES = {
    "mixed_extended_names": mixed_with_extended_names,
    "nested_alternative_related": nested_alternative_and_related,
    "encoded_word_names": encoded_word_names,
    "attached_message_qp": attached_message_and_quoted_printable,
    "single_part": single_part,
}


def name_bytes(value):
    """A parameter as python reads it, in the byte form the tests compare."""
    if value is None:
        return b""
    if isinstance(value, tuple):
        return collapse_rfc2231_value(value).encode("utf-8")
    if "=?" in value:
        return b"".join(p if isinstance(p, bytes) else p.encode("ascii")
                        for p, _ in decode_header(value))
    return value.encode("utf-8")


def leaves(message):
    for part in message.walk():
        if part.is_multipart() or part.get_content_type() == "message/rfc822":
            continue
        yield part


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "index"), "w") as f:
        f.write("\n".join(MESSAGES) + "\n")
    for name, make in MESSAGES.items():
        wire = make().as_bytes(policy=WIRE)
        with open(os.path.join(folder, name + ".eml"), "wb") as f:
            f.write(wire)
        parsed = message_from_bytes(wire, policy=compat32)
        lines = []
        for part in leaves(parsed):
            filename = part.get_param("filename", header="content-disposition")
            lines.append("\t".join([
                part.get_content_type(),
                name_bytes(filename).hex(),
                name_bytes(part.get_param("name")).hex(),
                (part.get_payload(decode=True) or b"").hex(),
            ]))
        with open(os.path.join(folder, name + ".parts"), "w") as f:
            f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
