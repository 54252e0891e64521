// ExportAccess: the whole Access export, from the property master and the field list to a new,
// replaced or extended database, with its result, ErrorMessage and ErrorLevel.
#include "merrowbind/database/ClassConvention.h"
#include "merrowbind/database/ClsExportAppend.h"

#include "merrowbind/xml/ModuleConvention.h"
#include "platform/office/dao/DaoError.h"
#include "platform/fs/FullDisk.h"
#include "platform/fs/ReplacementFile.h"

#include <cmath>
#include <system_error>
#include <sys/stat.h>

namespace merrowbind::database {

using platform::box::Icon;
using namespace platform::dao;

namespace {

constexpr const char* OverwriteNotice = "DB Exists in Overwrite Option, It has been overwritten";
constexpr const char* NotValidForAppend = "This is not a valid file for Appending Data.";
constexpr int16_t OverwrittenLevel = 3;
constexpr int32_t ErrDiskFull = 61;

bool IsNormalFile(const std::string& path, struct stat& info)
{
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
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

// A file the replacement could not make or put in place: the path and the system's reason.
DaoError ReplacementFailure(const std::string& db, const std::system_error& error)
{
    const int code = error.code().value();
    const bool full = platform::fs::IsFullDiskError(code);
    return DaoError(full ? ErrDiskFull : ErrFileCannotBeReplaced,
                    "The database " + Quoted(db) + " cannot be written: "
                        + (full ? platform::fs::FullDiskCause(code) : error.code().message()) + ".");
}

// A rollback the engine could not finish (a full disk) leaves its journal hot beside the user's
// file; the next open plays it back, so the file is whole again at once and not only for the next
// program that opens it with its journal.
void PlayBackJournal(const std::string& path)
{
    try {
        Database::RollBackHotJournal(path);
    } catch (...) {
    }
}

} // namespace

// An export that was stopped while it appended left its journal hot: SQLite rolls it back as it
// opens the file, and the user is told that the earlier export's rows are not in it.
void ClsExportAppend::RollBackInterruptedAppend()
{
    bool rolledBack = false;
    try {
        rolledBack = Database::RollBackHotJournal(DBFileName);
    } catch (...) {
        return; // the checks that follow name what is wrong with the file
    }
    if (rolledBack)
        ShowBox("The database " + Quoted(DBFileName)
                    + " held the unfinished changes of an export that was stopped. They have been rolled back: the "
                      "database is as it was before that export.",
                Icon::Information);
}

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

void ClsExportAppend::BeginReplacement()
{
    try {
        Replacement = std::make_unique<platform::fs::ReplacementFile>(DBFileName);
    } catch (const std::system_error& error) {
        throw ReplacementFailure(DBFileName, error);
    }
    BuildPath = Replacement->TempPath();
}

// The built file must be a whole database before it takes the old one's place, and the old one's
// journal and log go with it: played into the new file they would damage it.
void ClsExportAppend::CommitReplacement(bool replacing)
{
    if (replacing)
        PlayBackJournal(DBFileName); // whole again should the rename fail
    try {
        Replacement->Commit(
            std::nullopt, [](const std::string& built) { Database::CheckWhole(built); },
            std::vector<std::string_view>(CompanionSuffixes.begin(), CompanionSuffixes.end()));
    } catch (const std::system_error& error) {
        throw ReplacementFailure(DBFileName, error);
    }
    Replacement.reset();
    BuildPath.clear();
}

void ClsExportAppend::DropReplacement()
{
    Replacement.reset(); // removes the temporary file
    BuildPath.clear();
}

const std::string& ClsExportAppend::NewDatabaseFile()
{
    if (!AccessApp)
        throw DaoError(ErrNoObject, "Object variable not set.");
    if (!BuildPath.empty()) {
        Database::CreateInEmptyFile(BuildPath);
        return BuildPath;
    }
    AccessApp->NewCurrentDatabase(DBFileName);
    AccessApp->CloseCurrentDatabase();
    return DBFileName;
}

// A new database is built whole in a file beside the target and renamed over it on success, so a
// failure leaves an old file as it was and no half-built database behind.
int16_t ClsExportAppend::RunNewDatabaseChain()
{
    struct stat info {};
    const bool replacing = IsNormalFile(DBFileName, info);
    if (replacing && (info.st_mode & S_IWUSR) == 0)
        throw DaoError(ErrFileCannotBeReplaced, "The file is read-only.");
    BeginReplacement();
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
    CommitReplacement(replacing);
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
    RollBackInterruptedAppend();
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
    DropReplacement();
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
    DropReplacement();
}

} // namespace merrowbind::database
