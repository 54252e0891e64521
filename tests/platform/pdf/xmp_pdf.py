#!/usr/bin/python3
"""Writes PDFs with XMP metadata beside their document information, as current producers write
them: xmp.pdf holds a title in two languages, two authors in a list, a description, the producer
as an attribute of its description, the creator tool and the creation date; pdf:Keywords is left
out. broken-xmp.pdf holds a packet that is no XML. Built from the public PDF and XMP formats, with
a cross-reference table of the real offsets.

/usr/bin/python3 xmp_pdf.py <folder>"""
import os
import sys

XMP = '''<?xpacket begin="\ufeff" id="W5M0MpCehiHzreSzNTczkc9d"?>
<x:xmpmeta xmlns:x="adobe:ns:meta/">
 <rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">
  <rdf:Description rdf:about="" xmlns:pdf="http://ns.adobe.com/pdf/1.3/" pdf:Producer="Old Producer"/>
  <rdf:Description rdf:about="" xmlns:dc="http://purl.org/dc/elements/1.1/">
   <dc:title><rdf:Alt><rdf:li xml:lang="x-default">Old Title</rdf:li><rdf:li xml:lang="de">Alter Titel</rdf:li></rdf:Alt></dc:title>
   <dc:creator><rdf:Seq><rdf:li>Old Author</rdf:li><rdf:li>Second Author</rdf:li></rdf:Seq></dc:creator>
   <dc:description><rdf:Alt><rdf:li xml:lang="x-default">Old Subject</rdf:li></rdf:Alt></dc:description>
  </rdf:Description>
  <rdf:Description rdf:about="" xmlns:xmp="http://ns.adobe.com/xap/1.0/">
   <xmp:CreatorTool>Old Creator</xmp:CreatorTool>
   <xmp:CreateDate>2020-01-02T03:04:05+01:00</xmp:CreateDate>
  </rdf:Description>
 </rdf:RDF>
</x:xmpmeta>
''' + ' ' * 200 + '''
<?xpacket end="w"?>'''

INFO = (b'<< /Title (Old Title) /Author (Old Author, Second Author) /Subject (Old Subject) '
        b'/Keywords (old, words) /Creator (Old Creator) /Producer (Old Producer) '
        b'/CreationDate (D:20200102030405+01\'00\') >>')


def pdf(packet):
    data = packet.encode('utf-8')
    objects = [
        b'<< /Type /Catalog /Pages 2 0 R /Metadata 4 0 R >>',
        b'<< /Type /Pages /Kids [3 0 R] /Count 1 >>',
        b'<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>',
        b'<< /Type /Metadata /Subtype /XML /Length %d >>\nstream\n' % len(data) + data + b'\nendstream',
        INFO,
    ]
    out = b'%PDF-1.7\n'
    offsets = []
    for number, body in enumerate(objects, 1):
        offsets.append(len(out))
        out += b'%d 0 obj\n' % number + body + b'\nendobj\n'
    xref = len(out)
    out += b'xref\n0 %d\n0000000000 65535 f \n' % (len(objects) + 1)
    out += b''.join(b'%010d 00000 n \n' % o for o in offsets)
    out += b'trailer\n<< /Size %d /Root 1 0 R /Info 5 0 R >>\nstartxref\n%d\n%%%%EOF\n' % (len(objects) + 1, xref)
    return out


if __name__ == '__main__':
    with open(os.path.join(sys.argv[1], 'xmp.pdf'), 'wb') as f:
        f.write(pdf(XMP))
    with open(os.path.join(sys.argv[1], 'broken-xmp.pdf'), 'wb') as f:
        f.write(pdf('<x:xmpmeta><rdf:RDF>not closed'))
