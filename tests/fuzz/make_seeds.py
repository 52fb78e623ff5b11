#!/usr/bin/env python3
"""Writes the small generated seeds of the fuzz targets into tests/fuzz/corpus/<target>/seed-*.

Usage: python3 tests/fuzz/make_seeds.py   (Python 3 standard library only)

The other files in the corpus folders are inputs that once broke a reader;
they are kept as they are.
"""
import io
import os
import struct
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
DECL = '<?xml version="1.0" encoding="UTF-8"?>\r\n\r\n'


def write(target, name, data):
    folder = os.path.join(HERE, 'corpus', target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, 'seed-' + name), 'wb') as f:
        f.write(data if isinstance(data, bytes) else data.encode())


def information(root, programmer, comment):
    return (DECL + '<%s>\r\n  <Programmer>%s</Programmer>\r\n  <Comment>%s</Comment>\r\n</%s>\r\n'
            % (root, programmer, comment, root)).encode()


def program_image(i):
    image = bytearray(((k * 7 + i * 13) & 0x7F) for k in range(448))
    image[0:12] = ('Program %-4d' % i).encode()
    return bytes(image)


def archive(programs=0, scales=0, octaves=0, preset=None, texts=('maker %d', 'comment')):
    entries, items = [], []
    if preset is not None:
        entries.append(('PresetInformation.xml', preset))
        items.append('<PresetInformation><File>PresetInformation.xml</File></PresetInformation>')
    for kind, count, size, tag, binary_tag, root in (
            ('Prog', programs, 448, 'ProgramData', 'ProgramBinary', 'solvarine_ProgramInformation'),
            ('TunS', scales, 384, 'TuneScaleData', 'TuneScaleBinary', 'solvarine_TuneScaleInformation'),
            ('TunO', octaves, 36, 'TuneOctData', 'TuneOctBinary', 'solvarine_TuneOctInformation')):
        extension = {'Prog': 'prog', 'TunS': 'TunS', 'TunO': 'TunO'}[kind]
        for i in range(count):
            base = '%s_%03d' % (kind, i)
            binary = program_image(i) if kind == 'Prog' else bytes((k % 128) for k in range(size))
            entries.append(('%s.%s_bin' % (base, extension), binary))
            programmer = texts[0] % i if '%d' in texts[0] else texts[0]
            entries.append(('%s.%s_info' % (base, extension), information(root, programmer, texts[1])))
            items.append('<%s><Information>%s.%s_info</Information><%s>%s.%s_bin</%s></%s>'
                         % (tag, base, extension, binary_tag, base, extension, binary_tag, tag))
    manifest = (DECL + '<VantorMSVivavazuv_Data>\r\n  <Product>solvarine</Product>\r\n'
                '  <Contents NumProgramData="%d" NumPresetInformation="%d" NumTuneScaleData="%d"\r\n'
                '            NumTuneOctData="%d">%s</Contents>\r\n</VantorMSVivavazuv_Data>\r\n'
                % (programs, 1 if preset else 0, scales, octaves, ''.join(items))).encode()
    entries.append(('FileInformation.xml', manifest))
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, 'w', zipfile.ZIP_DEFLATED) as z:
        for name, data in entries:
            info = zipfile.ZipInfo(name, date_time=(2013, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(info, data)
    return buffer.getvalue()


PRESET = (DECL + '<solvarine_Preset>\r\n  <DataID>SeedPreset</DataID>\r\n  <Name>Seed</Name>\r\n  <Author></Author>\r\n'
          '  <Version>1</Version>\r\n  <NumOfProg>3</NumOfProg>\r\n  <Date>2013/01/01</Date>\r\n'
          '  <Prefix></Prefix>\r\n  <Copyright></Copyright>\r\n</solvarine_Preset>\r\n').encode()

write('libfile', 'program.qarnprog', archive(programs=1))
write('libfile', 'scale.qarntuns', archive(scales=1))
write('libfile', 'octave.qarntuno', archive(octaves=1))
write('libfile', 'small-library.qarnlib', archive(programs=3, scales=1, octaves=1))
write('libfile', 'preset.qarnpreset', archive(programs=3, preset=PRESET))

# Every control character as the writers write it (a numbered reference;
# carriage returns as they are), the non-characters and U+E000.
CONTROLS = ''.join('&#%d;' % c for c in range(1, 32)) + '&#xFFFE;&#65535;\ue000A&#57344;'
CONTROL_TEXTS = ('line\r\nend\r' + CONTROLS, CONTROLS + '\r')
write('libfile', 'every-control-character.qarnlib', archive(programs=2, scales=1, octaves=1, texts=CONTROL_TEXTS))


def header(identifier, payload_length, count):
    return (identifier.encode().ljust(8, b'\0') + struct.pack('<HI', 32, payload_length) + b'\0' * 6
            + struct.pack('<II', count, 0) + b'\xff' * 4)


def container(identifier, sections):
    body = b''.join(header(name, len(data), 1) + data for name, data in sections)
    return header(identifier, len(body), len(sections)) + body


write('serial', 'program-container.bin', container('qarnProg', [
    ('qarnPrgD', program_image(0)),
    ('qarnPrgI', information('solvarine_ProgramInformation', 'maker', 'comment') + b'\0')]))
write('serial', 'octave-container.bin', container('qarnTunO', [
    ('qarnTnOD', bytes(range(36))),
    ('qarnTnOI', information('solvarine_TuneOctInformation', 'maker', 'comment') + b'\0')]))

write('xml', 'program-information.xml', information('solvarine_ProgramInformation', 'maker &amp; co', 'a comment'))
write('xml', 'preset-information.xml', PRESET)
write('serial', 'every-control-character.bin', container('qarnProg', [
    ('qarnPrgD', program_image(1)),
    ('qarnPrgI', information('solvarine_ProgramInformation', *CONTROL_TEXTS) + b'\0')]))
write('xml', 'every-control-character.xml', information('solvarine_ProgramInformation', *CONTROL_TEXTS))
write('xml', 'mixed.xml', '<a x="1" y=\'&#10;\'>text<!-- c --><b/><![CDATA[<raw>]]>&#xC4;</a>')

write('prefs', 'preferences.xml', DECL + '<PreferencesData>\r\n  <MidiPortAutoScan Value="1"/>\r\n'
      '  <MidiInPort Value="solvarine - MIDI IN"/>\r\n  <MainWindowWidth Value="1024"/>\r\n</PreferencesData>\r\n')

write('presetindex', 'index.xml', DECL + '<solvarine_PresetInformation>\r\n'
      '  <Preset>\r\n    <DataID>Factory</DataID>\r\n    <File>Factory.iqarnpreset</File>\r\n  </Preset>\r\n'
      '  <Preset>\r\n    <DataID>FuzzPresetID</DataID>\r\n    <File>FuzzPresetID.iqarnpreset</File>\r\n  </Preset>\r\n'
      '</solvarine_PresetInformation>\r\n')

write('presetindex', 'every-control-character.xml', DECL + '<solvarine_PresetInformation>\r\n'
      '  <Preset>\r\n    <DataID>%s</DataID>\r\n    <File>Controls.iqarnpreset</File>\r\n  </Preset>\r\n'
      '</solvarine_PresetInformation>\r\n' % CONTROLS)
write('prefs', 'every-control-character.xml', DECL + '<PreferencesData>\r\n  <MidiInPort Value="%s"/>\r\n'
      '  <LastSavedFolder Value="/tmp/&#7;&#13;"/>\r\n</PreferencesData>\r\n' % CONTROLS)

write('scl', 'equal.scl', '! equal.scl\n!\n12 tone equal temperament\n 12\n!\n' +
      ''.join(' %d.00000\n' % (100 * k) for k in range(1, 12)) + ' 2/1\n')
write('scl', 'ratios.scl', 'Just\n7\n9/8\n5/4\n4/3\n3/2\n5/3\n15/8\n2\n')
write('kbm', 'standard.kbm', '! standard mapping\n12\n0\n127\n60\n69\n440.0\n12\n! mapping\n'
      + ''.join('%d\n' % k for k in range(12)))
write('kbm', 'gaps.kbm', '7\n21\n108\n60\n69\n432.5\n12\n0\nx\n2\n4\nx\n5\n7\n')


def older_chunk(identifier, count, payload):
    return (identifier.encode().ljust(8, b'\0') + struct.pack('<HI', 32, len(payload))
            + struct.pack('<HHH', 0x1111, 0x2222, 0x3333) + struct.pack('<II', count, 0xDEADBEEF) + b'\0' * 4
            + payload)


def older_program(i):
    payload = program_image(i) + b'\x55' * 32 + b'maker'.ljust(24, b'\0') + b'comment'.ljust(64, b'\0') + b'\x66' * 24
    return older_chunk('8316PrgD', 0, payload)


program_set = older_chunk('8316PrgS', 100, b''.join(older_program(i) for i in range(100)))
write('olderlibrary', 'library.qarne_all', older_chunk('8316AllD', 0, program_set + older_chunk('8316GlbD', 1, b'\x42' * 100)))


def sysex(function, body):
    return bytes([0xF0, 0x42, 0x35, 0x00, 0x01, 0x44, function]) + bytes(body) + b'\xF7'


write('reply', 'data-load-completed.syx', sysex(0x23, []))
write('reply', 'tune-octave-dump.syx', sysex(0x45, [0x7F] + [k % 128 for k in range(36)]))
write('reply', 'program-dump.syx', sysex(0x4C, [0x00, 0x01] + [k % 128 for k in range(512)]))
write('reply', 'device-inquiry-reply.syx', bytes([0xF0, 0x7E, 0x05, 0x06, 0x02, 0x42, 0x44, 0x01, 0x00, 0x00,
                                                  0x01, 0x00, 0x02, 0x00, 0xF7]))

write('midistream', 'notes-and-sysex.bin', bytes([5, 0x90, 60, 100, 0xF0, 0x42, 0x35, 0xF8, 0x00, 0x01, 0x44,
                                                  0x23, 0xF7, 0x80, 60, 0, 0xFE, 0xC0, 3]))
write('midistream', 'interrupted-sysex.bin', bytes([2, 0xF0, 1, 2, 0xF0, 3, 0xF7, 0xB0, 7, 0x7F, 0xF7]))

def hand_over(*arguments):
    """The bytes a later launch hands over: a header, then each argument followed by a NUL."""
    return b'szo-arguments-1\0' + b''.join(a.encode() + b'\0' for a in arguments)


write('handover', 'options-and-library.bin',
      hand_over('-NSDocumentRevisionsDebugMode', 'YES', '/home/user/my documents/Library One.QARNLIB', '/x/p.qarnprog'))
write('handover', 'relative-and-preset.bin', hand_over('notes.txt', 'lib.qarnlib', '/abs/set.qarnpreset'))
write('handover', 'kana-path.bin', hand_over('/tmp/\u30e9\u30a4\u30d6\u30e9\u30ea one.qarnlib'))
write('handover', 'quotes-in-names.bin', hand_over('/tmp/quote"nospace.qarnprog', '/tmp/say "hi".qarnprog'))
write('handover', 'option-with-blank.bin', hand_over('-NSa b', '/tmp/z.qarnlib', '/tmp/w.qarnlib'))
write('handover', 'control-characters.bin', hand_over('/tmp/tab\there\nnew line\\back.qarnlib', ''))
write('handover', 'no-arguments.bin', hand_over())
