"""One save and one load of the same entries with Python's zipfile: the
reference the library save-and-load benchmark compares with.

Usage: python3 python_zipfile_save_and_load.py <entries file> <target file>

The entries file holds the entries of a library file in archive order, each as
a 32-bit little-endian name length, the UTF-8 name, a 32-bit little-endian
data length and the data. The archive is written at deflate level 5 into a
file beside the target, flushed to the disk and renamed over the target, as
the application does; then every entry is read back. Prints the seconds the
work took without the interpreter's start-up and imports.
"""
import os
import struct
import sys
import time
import zipfile


def read_entries(path):
    with open(path, 'rb') as f:
        data = f.read()
    entries, at = [], 0
    while at < len(data):
        (name_length,) = struct.unpack_from('<I', data, at)
        name = data[at + 4:at + 4 + name_length].decode('utf-8')
        at += 4 + name_length
        (data_length,) = struct.unpack_from('<I', data, at)
        entries.append((name, data[at + 4:at + 4 + data_length]))
        at += 4 + data_length
    return entries


def main():
    start = time.perf_counter()
    entries_path, target = sys.argv[1], sys.argv[2]
    entries = read_entries(entries_path)

    temporary = os.path.join(os.path.dirname(os.path.abspath(target)), '.' + os.path.basename(target) + '.temp')
    with open(temporary, 'wb') as f:
        with zipfile.ZipFile(f, 'w', zipfile.ZIP_DEFLATED, compresslevel=5) as archive:
            for name, data in entries:
                archive.writestr(name, data)
        f.flush()
        os.fsync(f.fileno())
    os.replace(temporary, target)

    with zipfile.ZipFile(target) as archive:
        loaded = {info.filename: archive.read(info) for info in archive.infolist()}
    if len(loaded) != len(entries):
        sys.exit(1)
    print('%.9f' % (time.perf_counter() - start))


if __name__ == '__main__':
    main()
