// ExportAccess: the whole Access export, from the property master and the field list to a new,
// replaced or extended database, with its result, ErrorMessage and ErrorLevel.
#include "merrowbind/database/ClassConvention.h"
#include "merrowbind/database/ClsExportAppend.h"

#include "merrowbind/xml/ModuleConvention.h"
#include "platform/office/dao/DaoError.h"
#include "platform/fs/ReplacementIdentity.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace merrowbind::database {

using platform::box::Icon;
using namespace platform::dao;

namespace {

constexpr const char* OverwriteNotice = "DB Exists in Overwrite Option, It has been overwritten";
constexpr const char* NotValidForAppend = "This is not a valid file for Appending Data.";
constexpr int16_t OverwrittenLevel = 3;

bool IsNormalFile(const std::string& path, struct stat& info)
{
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// A name beside the database that no other export uses at the same time.
std::string BuildFileName(const std::string& target)
{
    static std::atomic<unsigned> next{0};
    return target + ".building-" + std::to_string(::getpid()) + "-" + std::to_string(next++);
}

uint8_t ShowHlinkByte(const std::string& text)
{
    const int32_t number = std::abs(xml::TextToLong(xml::TrimValue(text)));
    if (number > 255)
        throw xml::RunTimeError(xml::ErrOverflow);
    return static_cast<uint8_t>(number);
}

std::string Quoted(const std::string& path)
{
    return "\"" + path + "\"";
}

// The text of a failure that no procedure described, by its number.
std::string ComposedMessage(const Failure& failure, const std::string& db)
{
    switch (failure.number) {
    case ErrFileCannotBeReplaced:
        return "Database File : " + Quoted(db) + " is Open or ReadOnly\r\n"
            + "Close the File and Try Export Again or Use a different File to Export";
    case ErrNoObject: return "MS Access cannot create database. Please check if Access is installed on the system.";
    case ErrCannotOpen:
        return "Cannot Open Database File : " + Quoted(db) + "\r\n"
            + "Change ReadOnly Property or Close the File and Try Export Again or Use a different File to Export";
    case ErrNotADatabase: return "Unrecognized Database Format : " + Quoted(db) + "\r\nUse a different File to Export";
    case ErrLocked:
        return "One table in Database File : " + Quoted(db) + " is Open\r\n"
            + "Close the Table and Try Export Again or Use a different File to Export";
    default: return RunTimeErrorText(failure);
    }
}

// A rollback the engine could not finish (a full disk) leaves its journal hot beside the user's
// file; the next open plays it back, so the file is whole again at once and not only for the next
// program that opens it with its journal.
void PlayBackJournal(const std::string& path)
{
    try {
        Database::Open(path);
    } catch (...) {
    }
}

} // namespace

int16_t ClsExportAppend::Fail(int16_t result, int32_t level, const std::string& message)
{
    ErrorMessage = message;
    ErrorLevel = static_cast<int16_t>(level);
    return result;
}

bool ClsExportAppend::HyperlinksWanted() const
{
    return pub_str_InspectionType == "FILE SYSTEM" && ShowHlinkFlag == 0;
}

// A new database is built whole in a file beside the target and renamed over it on success, so a
// failure leaves an old file as it was and no half-built database behind.
int16_t ClsExportAppend::RunNewDatabaseChain()
{
    struct stat info {};
    const bool replacing = IsNormalFile(DBFileName, info);
    if (replacing && (info.st_mode & S_IWUSR) == 0)
        throw DaoError(ErrFileCannotBeReplaced, "The file is read-only.");
    BuildPath = BuildFileName(DBFileName);
    if (!(PopulateParamVariables() && CreateDB()))
        return ExportFailed;
    // One transaction, nothing synced while it runs: a failure removes the file, and the finished
    // file is synced once before it is renamed over the target.
    Db->BuildWithoutSync();
    Db->BeginTrans();
    if (!(fnSetColumnProperties() && fnHideHelperColumns() && fnCreateParamTable() && PopulateParamTable()
          && Prepare_Table(DetailFileName)))
        return ExportFailed;
    Rst.reset();
    Db->CommitTrans();
    Db->Close();
    Db.reset();
    Database::SyncFile(BuildPath);
    // SQLite makes its files 0644: a new database takes the user's umask, a replaced one its own mode.
    const mode_t mode = replacing ? info.st_mode & 07777 : platform::fs::NewFileMode();
    if (::chmod(BuildPath.c_str(), mode) != 0 || std::rename(BuildPath.c_str(), DBFileName.c_str()) != 0)
        throw DaoError(ErrFileCannotBeReplaced, "The file cannot be replaced.");
    BuildPath.clear();
    if (replacing) {
        ErrorMessage = OverwriteNotice;
        ErrorLevel = OverwrittenLevel;
    }
    return ExportDone;
}

// The existing tables are checked before anything is written; from the alignment to the last row
// everything runs in one transaction, so a failure or a killed export leaves the file as it was.
int16_t ClsExportAppend::RunAppendChain()
{
    // Another program's file: one failure the program shows once, and the file left alone.
    if (!DBFileName.empty() && !fnIsQuiddexDatabase()) {
        ErrorLevel = ExportFailed;
        ErrorMessage = "The file " + DBFileName + " is not a Quiddex database.";
        return ExportFailed;
    }
    ValidAppend = fnIsValidAppendFile() ? -1 : 0;
    if (ValidAppend == 0) {
        ShowBox(NotValidForAppend, Icon::Critical);
        ErrorLevel = 2;
        ErrorMessage = NotValidForAppend;
        return ExportNotValidTarget;
    }
    if (!PopulateParamVariables())
        return ExportFailed;
    Db = Database::Open(DBFileName);
    if (fnCheckTables() > 0) {
        ShowBox(ErrorMessage);
        return ExportFailed;
    }
    Db->BeginTrans();
    if (!fnAlignDataTable())
        ShowBox(ErrorMessage);
    if (!(fnSetColumnProperties() && fnHideHelperColumns() && fnAddMissingParamColumns() && PopulateParamTable()
          && Prepare_Table(DetailFileName)))
        return ExportFailed;
    Rst.reset();
    Db->CommitTrans();
    return ExportDone;
}

int16_t ClsExportAppend::ExportAccess()
{
    ErrorMessage.clear();
    ErrorLevel = 0;
    int16_t result = ExportDone;
    Failure failure;
    bool appending = false;
    try {
        if (const int16_t read = ReadPropertyMaster(); read != ExportDone)
            return read;
        if (const int16_t read = ReadFieldList(); read != ExportDone)
            return read;
        ShowHlinkFlag = ShowHlinkByte(pub_str_ShowHlink);
        pub_str_InspectionType = xml::ToUpperAscii(xml::TrimValue(pub_str_InspectionType));
        AccessApp = std::make_unique<AccessApplication>();
        struct stat info {};
        const bool overwrite = AppOvrUpd == "Overwrite";
        appending = !overwrite && IsNormalFile(DBFileName, info);
        result = appending ? RunAppendChain() : RunNewDatabaseChain();
    } catch (...) {
        failure = CaughtFailure();
        if (result == ExportDone)
            result = ExportFailed;
    }
    if (result == ExportDone) {
        fnCloseExport();
        return ExportDone;
    }
    // The failure section: nothing written stays.
    Rst.reset();
    if (Db) {
        try {
            Db->Rollback();
        } catch (...) {
        }
    }
    fnCloseExport();
    if (appending)
        PlayBackJournal(DBFileName);
    if (!BuildPath.empty()) {
        std::remove(BuildPath.c_str());
        BuildPath.clear();
    }
    if (ErrorMessage.empty()) {
        ErrorMessage = ComposedMessage(failure, DBFileName);
        if (failure.number != ErrNotADatabase)
            ShowBox(ErrorMessage, Icon::Critical);
    }
    return result;
}

bool ClsExportAppend::fnCloseExport()
{
    Tdf.reset();
    Fld.reset();
    Rst.reset();
    if (Db)
        Db->Close();
    Db.reset();
    if (AccessApp)
        AccessApp->Quit();
    AccessApp.reset();
    return true;
}

ClsExportAppend::~ClsExportAppend()
{
    fnCloseExport();
    if (!BuildPath.empty())
        std::remove(BuildPath.c_str());
}

} // namespace merrowbind::database
