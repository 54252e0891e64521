#!/usr/bin/python3
"""Prints what Python's email package reads from each mail of one Maildir or mbox folder.

mail_facts.py maildir|mbox|readpst <path>
One line per fact: <key> TAB <field> TAB <value as hex of its UTF-8>. Keys are the mailbox
module's own: a Maildir file's unique name, an mbox message's index. Local times follow TZ.
"readpst" reads the .eml files readpst -e wrote into one folder, keyed by subject: readpst
writes only the shown recipients' texts into To and Cc, lists attachments in no fixed order
and hides an attached message's headers behind a "From " line, so those facts are its own.
"""
import glob
import os
import email.policy
import email.utils
import hashlib
import mailbox
import sys


def shown(addresses):
    return '; '.join(a.display_name or a.addr_spec for a in addresses)


def addresses(msg, name):
    header = msg[name]
    return list(header.addresses) if header is not None else []


def walk(part, out):
    """The body is the first text/plain and text/html part that is no attachment; every other
    leaf part is an attachment, an attached message one attachment."""
    ctype = part.get_content_type()
    if part.is_multipart() and ctype != 'message/rfc822':
        for sub in part.iter_parts():
            walk(sub, out)
        return
    if ctype == 'message/rfc822':
        inner = part.get_payload(0)
        name = part.get_filename() or (str(inner['subject'] or '') + '.eml')
        out['attachments'].append((name, 5, None))
        return
    if not part.is_attachment() and part.get_content_maintype() == 'text':
        for subtype, field in (('plain', 'text'), ('html', 'html')):
            if part.get_content_subtype() == subtype and out[field] is None:
                out[field] = part.get_content()
                return
    payload = part.get_payload(decode=True) or b''
    out['attachments'].append((part.get_filename() or '', 1, hashlib.md5(payload).hexdigest()))


def facts(msg):
    f = {}
    f['subject'] = str(msg['subject'] or '')
    date = msg['date']
    f['sent'] = ''
    if date is not None and date.datetime is not None:
        f['sent'] = date.datetime.astimezone().strftime('%Y-%m-%d %H:%M:%S')
    to, cc, bcc = addresses(msg, 'to'), addresses(msg, 'cc'), addresses(msg, 'bcc')
    f['to'], f['cc'], f['bcc'] = shown(to), shown(cc), shown(bcc)
    recipients = to + cc + bcc
    f['recipients'] = str(len(recipients))
    f['first-recipient'] = recipients[0].addr_spec if recipients else ''
    sender = addresses(msg, 'from')
    f['sender-name'] = shown(sender[:1])
    f['sender-address'] = sender[0].addr_spec if sender else ''
    parts = {'text': None, 'html': None, 'attachments': []}
    walk(msg, parts)
    f['text'] = parts['text'] or ''
    f['html'] = parts['html'] or ''
    f['attachments'] = str(len(parts['attachments']))
    for i, (name, kind, md5) in enumerate(parts['attachments'], 1):
        f['attachment-%d' % i] = '%d %s' % (kind, name)
        if md5:
            f['attachment-%d-md5' % i] = md5
    return f


def shown_text(msg, name):
    """The header's decoded text without the quotes readpst puts around it."""
    text = str(msg[name] or '')
    return text[1:-1] if len(text) > 1 and text[0] == text[-1] == '"' else text


def readpst_facts(path):
    for file in sorted(glob.glob(os.path.join(path, '*.eml'))):
        with open(file, 'rb') as f:
            msg = email.message_from_bytes(f.read(), policy=email.policy.default)
        f = facts(msg)
        f['to'], f['cc'] = shown_text(msg, 'to'), shown_text(msg, 'cc')
        f['bcc'] = shown_text(msg, 'x-libpst-forensic-bcc')
        parts = {'text': None, 'html': None, 'attachments': []}
        walk(msg, parts)
        listed = sorted(parts['attachments'], key=lambda a: (a[1], a[0] if a[1] == 1 else ''))
        for key in [k for k in f if k.startswith('attachment-')]:
            del f[key]
        for i, (name, kind, md5) in enumerate(listed, 1):
            f['attachment-%d' % i] = '%d %s' % (kind, name) if kind == 1 else '5'
            if md5:
                f['attachment-%d-md5' % i] = md5
        for key in ('recipients', 'first-recipient'):
            del f[key]
        for field, value in f.items():
            print('%s\t%s\t%s' % (f['subject'], field, value.encode('utf-8').hex()))


def main():
    kind, path = sys.argv[1], sys.argv[2]
    if kind == 'readpst':
        readpst_facts(path)
        return
    box = mailbox.Maildir(path, factory=None, create=False) if kind == 'maildir' else mailbox.mbox(path, create=False)
    for key in box.keys():
        if str(key).startswith('.'):
            continue   # the mailbox module lists dot files too; Maildir readers skip them
        raw = box.get_bytes(key)
        msg = email.message_from_bytes(raw, policy=email.policy.default)
        f = facts(msg)
        f['size'] = str(len(raw))
        f['md5'] = hashlib.md5(raw).hexdigest()
        for field, value in f.items():
            print('%s\t%s\t%s' % (key, field, value.encode('utf-8', 'surrogateescape').hex()))


if __name__ == '__main__':
    main()
