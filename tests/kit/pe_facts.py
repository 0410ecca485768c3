#!/usr/bin/env python3
"""Prints what a Windows exe says about itself, one "name value" line each:

    machine i386 | x86_64 | other
    subsystem gui | console | other
    signed yes | no
    fixed_file_version 1.0.0.0      (the numbers of the version resource)
    fixed_product_version 1.0.0.0
    string <name> <value>           (every value of the version resource's string table)
    manifest_version 1.0.0.0        (the version in the embedded manifest's assemblyIdentity)
    icon_sizes 16 24 32 48          (the widths of the first icon's pictures)
    manifest_dpiAware true          (how the manifest declares the program aware of display density,
    manifest_dpiAwareness PerMonitorV2, System    each only when it has the element)

    pe_facts.py Welcome.exe
"""
import re
import struct
import sys

RT_VERSION = 16
RT_GROUP_ICON = 14
RT_MANIFEST = 24


def align4(n):
    return (n + 3) & ~3


class PeFile:
    def __init__(self, data):
        self.data = data
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[pe:pe + 4] != b"PE\0\0":
            raise ValueError("not a PE file")
        self.machine, sections, _, _, _, optional_size, _ = struct.unpack_from("<HHIIIHH", data, pe + 4)
        optional = pe + 24
        magic = struct.unpack_from("<H", data, optional)[0]
        self.subsystem = struct.unpack_from("<H", data, optional + 68)[0]
        directories = optional + (96 if magic == 0x10B else 112)
        self.resource_rva = struct.unpack_from("<I", data, directories + 2 * 8)[0]
        # The certificate table holds an Authenticode signature when there is one.
        self.signed = struct.unpack_from("<I", data, directories + 4 * 8 + 4)[0] != 0
        self.sections = []
        table = optional + optional_size
        for i in range(sections):
            size, rva, raw_size, raw_offset = struct.unpack_from("<IIII", data, table + i * 40 + 8)
            self.sections.append((rva, max(size, raw_size), raw_offset))

    def offset(self, rva):
        for start, size, raw in self.sections:
            if start <= rva < start + size:
                return raw + rva - start
        raise ValueError(f"RVA {rva:#x} is in no section")

    def resource(self, type_id):
        """The data of the first resource of a type: first name, first language."""
        base = self.offset(self.resource_rva)

        def entries(directory):
            named, ids = struct.unpack_from("<HH", self.data, directory + 12)
            for i in range(named + ids):
                yield struct.unpack_from("<II", self.data, directory + 16 + i * 8)

        def first(directory):
            return next(entries(directory))[1]

        for name, target in entries(base):
            if name == type_id and target & 0x80000000:
                level = first(base + (target & 0x7FFFFFFF))
                leaf = first(base + (level & 0x7FFFFFFF))
                rva, size = struct.unpack_from("<II", self.data, base + leaf)
                return self.data[self.offset(rva):self.offset(rva) + size]
        return None


def version_block(data, at):
    """One block of a version resource: (key, value bytes, text?, children)."""
    length, value_length, kind = struct.unpack_from("<HHH", data, at)
    end = at + 6
    while data[end:end + 2] != b"\0\0":
        end += 2
    key = data[at + 6:end].decode("utf-16-le")
    value_at = align4(end + 2)
    value_size = value_length * 2 if kind == 1 else value_length
    value = data[value_at:value_at + value_size]
    children = []
    child = align4(value_at + value_size)
    while child < at + length:
        block = version_block(data, child)
        children.append(block)
        child = align4(child + struct.unpack_from("<H", data, child)[0])
    return key, value, kind == 1, children


def quad(high, low):
    return f"{high >> 16}.{high & 0xFFFF}.{low >> 16}.{low & 0xFFFF}"


def main():
    with open(sys.argv[1], "rb") as f:
        pe = PeFile(f.read())
    print("machine", {0x14C: "i386", 0x8664: "x86_64"}.get(pe.machine, "other"))
    print("subsystem", {2: "gui", 3: "console"}.get(pe.subsystem, "other"))
    print("signed", "yes" if pe.signed else "no")

    version = pe.resource(RT_VERSION)
    if version is not None:
        _, fixed, _, children = version_block(version, 0)
        signature, _, file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<6I", fixed)
        if signature == 0xFEEF04BD:
            print("fixed_file_version", quad(file_ms, file_ls))
            print("fixed_product_version", quad(product_ms, product_ls))
        for key, _, _, tables in children:
            if key != "StringFileInfo":
                continue
            for _, _, _, strings in tables:
                for name, value, _, _ in strings:
                    print("string", name, value.decode("utf-16-le").rstrip("\0"))

    icons = pe.resource(RT_GROUP_ICON)
    if icons is not None:
        count = struct.unpack_from("<H", icons, 4)[0]
        # A width of 0 stands for 256.
        widths = sorted(icons[6 + i * 14] or 256 for i in range(count))
        print("icon_sizes", " ".join(map(str, widths)))

    manifest = pe.resource(RT_MANIFEST)
    if manifest is not None:
        found = re.search(rb'<assemblyIdentity[^>]*name="Welcome[^"]*"[^>]*version="([^"]*)"', manifest)
        if found:
            print("manifest_version", found.group(1).decode())
        for element in ("dpiAware", "dpiAwareness"):
            found = re.search(rb"<" + element.encode() + rb"\b[^>]*>([^<]*)</" + element.encode() + rb">", manifest)
            if found:
                print("manifest_" + element, found.group(1).decode().strip())


if __name__ == "__main__":
    main()
