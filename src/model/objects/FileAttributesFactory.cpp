/*
 * Turns a numeric kind into a new attribute object by looking it up in one constant table that
 * pairs it with two creator functions: one builds from the full parameters, the other from the
 * template and settings alone. Both public factories take the same route: find the entry, report
 * and return nothing when it can't be used, then run the creator inside Built, which turns a
 * failed allocation into an empty result. The full factory also fingerprints the file first and
 * stores that fingerprint on the object once it exists.
 */
#include "model/objects/FileAttributesFactory.h"

#include <cstdio>
#include <new>

#include "model/kinds/FATCompoundFile.h"
#include "model/kinds/FATImportFile.h"
#include "model/mail/FATMail.h"
#include "model/mail/FATMailFolder.h"
#include "model/kinds/FATPDFFile.h"
#include "model/kinds/FATSimpleFile.h"
#include "model/kinds/FATVirtualFolder.h"
#include "model/kinds/FATWMFFile.h"
#include "model/kinds/FileKind.h"
#include "platform/fs/FindRecord.h"
#include "shared/base/ReportRefusal.h"

namespace {

using Creator = OwnedPtr<FATFile> (*)(const FileAttributesParams&);
using EmptyCreator = OwnedPtr<FATFile> (*)(AttributeTemplate*, const KindSettings&);

// Puts one default object in the place of missing settings; it is static, so the returned
// reference stays valid after the call.
const KindSettings& SettingsOf(const FileAttributesParams& p)
{
    static const KindSettings none;
    return p.Settings ? *p.Settings : none;
}

// Builds a T but hands it back as an owned FATFile, so creators of different classes share one
// signature and fit the table's function pointers.
template <class T, class... Args>
OwnedPtr<FATFile> Make(Args&&... args)
{
    return MakeOwned<FATFile, T>(std::forward<Args>(args)...);
}

OwnedPtr<FATFile> CreatePlain(const FileAttributesParams& p)
{
    return Make<FATFile>(p.Template, SettingsOf(p), p.SizeLow, p.SizeHigh);
}
OwnedPtr<FATFile> CreateEmptyPlain(AttributeTemplate* t, const KindSettings& settings)
{
    return Make<FATFile>(t, settings, 0u, 0u);
}

// Reads neither find data nor path: the folder is built from its name and the three bucket values.
OwnedPtr<FATFile> CreateVirtualFolder(const FileAttributesParams& p)
{
    return Make<FATVirtualFolder>(p.Template, SettingsOf(p), p.VirtualFolderName, p.BucketKind, p.BucketLow,
                                  p.BucketHigh);
}
OwnedPtr<FATFile> CreateEmptyVirtualFolder(AttributeTemplate* t, const KindSettings& settings)
{
    return Make<FATVirtualFolder>(t, settings);
}

OwnedPtr<FATFile> CreateSimpleFile(const FileAttributesParams& p)
{
    return Make<FATSimpleFile>(p.Template, SettingsOf(p), p.FindData, p.Path, p.FolderLocation);
}
OwnedPtr<FATFile> CreateEmptySimpleFile(AttributeTemplate* t, const KindSettings& settings)
{
    return Make<FATSimpleFile>(t, settings);
}

OwnedPtr<FATFile> CreateCompoundFile(const FileAttributesParams& p)
{
    return Make<FATCompoundFile>(p.Template, SettingsOf(p), p.FindData, p.Path, p.FolderLocation);
}
OwnedPtr<FATFile> CreateEmptyCompoundFile(AttributeTemplate* t, const KindSettings& settings)
{
    return Make<FATCompoundFile>(t, settings);
}

// Takes DocumentPath besides Path, ahead of the find data; CreateMediaFile passes the same list in
// the same order.
OwnedPtr<FATFile> CreatePdfFile(const FileAttributesParams& p)
{
    return Make<FATPDFFile>(p.Template, SettingsOf(p), p.DocumentPath, p.FindData, p.Path, p.FolderLocation);
}
OwnedPtr<FATFile> CreateEmptyPdfFile(AttributeTemplate* t, const KindSettings& settings)
{
    return Make<FATPDFFile>(t, settings);
}

OwnedPtr<FATFile> CreateMediaFile(const FileAttributesParams& p)
{
    return Make<FATWMFFile>(p.Template, SettingsOf(p), p.DocumentPath, p.FindData, p.Path, p.FolderLocation);
}
OwnedPtr<FATFile> CreateEmptyMediaFile(AttributeTemplate* t, const KindSettings& settings)
{
    return Make<FATWMFFile>(t, settings);
}

OwnedPtr<FATFile> CreateMail(const FileAttributesParams& p)
{
    return Make<FATMail>(p.Template, SettingsOf(p), p.MailSession, p.MailItem, p.ItemName, p.ItemLocation);
}
OwnedPtr<FATFile> CreateEmptyMail(AttributeTemplate* t, const KindSettings& settings)
{
    return Make<FATMail>(t, settings);
}

OwnedPtr<FATFile> CreateMailFolder(const FileAttributesParams& p)
{
    return Make<FATMailFolder>(p.Template, SettingsOf(p), p.ItemName, p.ItemLocation);
}
OwnedPtr<FATFile> CreateEmptyMailFolder(AttributeTemplate* t, const KindSettings& settings)
{
    return Make<FATMailFolder>(t, settings);
}

// Uses nothing of the parameters but template and settings, and has no empty counterpart, hence
// the null in the table.
OwnedPtr<FATFile> CreateImportFile(const FileAttributesParams& p)
{
    return Make<FATImportFile>(p.Template, SettingsOf(p));
}

// A new kind needs a row in the table below and no change to the lookup; both creators are plain
// function pointers, so the table can be constexpr.
struct KindEntry {
    int32_t Kind;
    Creator Create;     // CreateFileAttributes
    EmptyCreator Empty; // CreateEmptyFileAttributes; null where the kind has no empty form
};

// Every kind the factories know; kind 2 never joins: the abstract folder is only a base class.
constexpr KindEntry Kinds[] = {
    {FileKind::Plain, &CreatePlain, &CreateEmptyPlain},
    {FileKind::VirtualFolder, &CreateVirtualFolder, &CreateEmptyVirtualFolder},
    {FileKind::SimpleFile, &CreateSimpleFile, &CreateEmptySimpleFile},
    {FileKind::CompoundFile, &CreateCompoundFile, &CreateEmptyCompoundFile},
    {FileKind::PDFFile, &CreatePdfFile, &CreateEmptyPdfFile},
    {FileKind::WMFFile, &CreateMediaFile, &CreateEmptyMediaFile},
    {FileKind::Mail, &CreateMail, &CreateEmptyMail},
    {FileKind::MailFolder, &CreateMailFolder, &CreateEmptyMailFolder},
    {FileKind::ImportFile, &CreateImportFile, nullptr},
};

// The table has static storage, so the returned pointer stays valid; null means the kind is not
// listed.
const KindEntry* FindKind(int32_t kind)
{
    for (const auto& entry : Kinds)
        if (entry.Kind == kind)
            return &entry;
    return nullptr;
}

void ReportUnknownKind()
{
    if (!ReportRefusedHere())
        std::fputs("Unknown File Attributes Class.\n", stdout);
}
void ReportFailure()
{
    if (!ReportRefusedHere())
        std::fputs("Failed to create File Attributes Object.\n", stdout);
}

// Runs a creator and reports both an allocation failure and a null result; either way the caller
// gets an empty pointer. Only std::bad_alloc is caught, so another exception from a constructor
// reaches the factory's caller.
template <class Build>
OwnedPtr<FATFile> Built(Build build)
{
    try {
        auto object = build();
        if (!object)
            ReportFailure();
        return object;
    } catch (const std::bad_alloc&) {
        ReportFailure();
        return {};
    }
}

// A listed entry's record was taken before any reading, by the same look that gave its values; a
// link's record may describe the link itself, while the fingerprint follows links.
bool FingerprintBeforeReading(const FileAttributesParams& params, platform::fs::FileFingerprint& fingerprint)
{
    // The record spares a second look at the disk, but only when its symbolic link bit is clear; a
    // missing record or a link goes to ReadFingerprint by path.
    if (const platform::fs::FindRecord* record = params.FindData;
        record && (record->attributes & platform::fs::AttributeSymbolicLink) == 0) {
        fingerprint = record->fingerprint;
        return true;
    }
    return platform::fs::ReadFingerprint(params.Path, fingerprint) == platform::fs::FileIoStatus::Ok;
}

} // namespace

OwnedPtr<FATFile> CreateFileAttributes(const FileAttributesParams& params)
{
    const auto* entry = FindKind(params.Kind);
    if (!entry || !entry->Create) {
        ReportUnknownKind();
        ReportFailure();
        return {};
    }
    // Taken before the kind reads the file, so a change during the read counts as a change.
    platform::fs::FileFingerprint before;
    // An empty path or a failed fingerprint read leaves fromDisk false; the object is still built,
    // just without a fingerprint.
    const bool fromDisk = !params.Path.empty() && FingerprintBeforeReading(params, before);
    OwnedPtr<FATFile> made = Built([&] { return entry->Create(params); });
    if (made && fromDisk)
        made->SetFingerprint(before);
    return made;
}

OwnedPtr<FATFile> CreateEmptyFileAttributes(int32_t kind, AttributeTemplate* catalogue, const KindSettings& settings)
{
    if (kind == 0)
        return {};
    const auto* entry = FindKind(kind);
    if (!entry || !entry->Empty || kind == FileKind::ImportFile) {
        ReportUnknownKind();
        ReportFailure();
        return {};
    }
    return Built([&] { return entry->Empty(catalogue, settings); });
}
