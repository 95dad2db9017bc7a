#!/usr/bin/env python3
"""Prints the shape of an XML or JSON document as Python's own parsers see it, one line a node
in document order, for the real-document test of the XML folder to compare with our trees.

  xml_shapes.py xml FILE    depth, expanded name, attributes and collapsed text of each element
  xml_shapes.py json FILE   depth, key (or [] for an array element) and scalar value of each node

Our parsers are lenient and leave some things out by design, so the reference is put into the
same terms: texts are 8-bit with characters above 255 as decimal references, whitespace runs are
collapsed, attributes are only those written in the document (the DTD is never read), and the
xml prefix, which needs no declaration, gives its attributes no namespace."""
import json
import re
import sys
import xml.parsers.expat

XML_NAMESPACE = "http://www.w3.org/XML/1998/namespace"


def eight_bit(text):
    return "".join(c if ord(c) < 256 else "&#%d;" % ord(c) for c in text)


def collapsed(text):
    return " ".join(t for t in re.split(r"[ \t\n\r\f\v]+", text) if t)


def escaped(text):
    return text.replace("\\", "\\\\").replace("\n", "\\n")


def expanded(name):
    uri, _, local = name.rpartition(" ")
    return local if uri == XML_NAMESPACE else uri + local


def xml_shape(path):
    lines, texts, open_lines = [], [], []
    parser = xml.parsers.expat.ParserCreate(namespace_separator=" ")
    parser.specified_attributes = True
    parser.ordered_attributes = True

    def start(name, attrs):
        pairs = ["%s=%s" % (expanded(attrs[i]), eight_bit(attrs[i + 1]))
                 for i in range(0, len(attrs), 2)]
        open_lines.append(len(lines))
        texts.append([])
        lines.append([str(len(open_lines)), expanded(name), " ".join(pairs)])

    def end(name):
        lines[open_lines.pop()].append(collapsed(eight_bit("".join(texts.pop()))))

    def characters(data):
        if texts:
            texts[-1].append(data)

    parser.StartElementHandler = start
    parser.EndElementHandler = end
    parser.CharacterDataHandler = characters
    with open(path, "rb") as f:
        parser.ParseFile(f)
    return ["|".join(escaped(field) for field in line) for line in lines]


class JsonObject(list):
    """The members of an object, in order and with repeated keys kept."""


def json_shape(path):
    with open(path, "rb") as f:
        document = json.load(f, object_pairs_hook=JsonObject)
    lines = []
    # (depth, name, value) with an explicit stack, in document order; the root is depth 0.
    stack = [(0, None, document)]
    while stack:
        depth, name, value = stack.pop()
        if name is not None:
            scalar = ""
            if isinstance(value, str):
                scalar = value
            elif not isinstance(value, list):
                scalar = json.dumps(value)
            lines.append("%d|%s|%s" % (depth, escaped(name), escaped(scalar)))
        if isinstance(value, JsonObject):
            children = list(value)
        elif isinstance(value, list):
            children = [("[]", v) for v in value]
        else:
            children = []
        stack.extend((depth + 1, k, v) for k, v in reversed(children))
    return lines


def main():
    kind, path = sys.argv[1], sys.argv[2]
    shape = xml_shape(path) if kind == "xml" else json_shape(path)
    sys.stdout.buffer.write(("\n".join(shape) + "\n").encode("latin-1" if kind == "xml" else "utf-8"))


if __name__ == "__main__":
    main()
