// Downloading mails and attachments below the Work folder, into a tree that mirrors the
// inspected folders.
#include "inspection/OutlookInspection.h"

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "inspection/DownloadNames.h"
#include "model/mail/MailAutomation.h"
#include "model/access/PrivateWorkFolder.h"
#include "shared/boxes/MessageBoxes.h"
#include "platform/text/MarkupEscape.h"

using namespace platform::com;
using platform::text::MarkupEscaped;
using platform::text::MarkupPlace;

namespace {

// Both limits count characters, not bytes, and the tests use >=, so the longest folder path that
// can be created has 244 characters.
constexpr size_t MaxFolderCharacters = 245;
constexpr size_t MaxMailPathCharacters = 249;
constexpr int MaxNumbered = 999;

// The two halves of one choice: the ending given to the file name and the format number passed to
// the mail's SaveAs.
struct DownloadForm {
    const char* extension;
    int32_t format;
};

// Any type other than 0 and 2, 1 for instance, gives the .eml form. SaveMail recognises the HTML
// form by its format number 5.
DownloadForm FormOf(int32_t downloadType)
{
    switch (downloadType) {
    case 0: return {".txt", 0};
    case 2: return {".html", 5};
    default: return {".eml", 3}; // the saved form of a mail is an .eml
    }
}

// lstat looks at the entry itself, so a link whose target is gone still counts as a taken name.
bool Exists(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

std::string WithoutTrailingSlash(const std::string& path)
{
    return path.size() > 1 && path.back() == '/' ? path.substr(0, path.size() - 1) : path;
}

} // namespace

// Sets the path only; CreateDownloadFolder makes the directory. With `raw` the path is taken as it
// stands, which lets the walk put a mail's folder back after an attachment has changed it.
void OutlookInspection::SetDownloadFolder(std::string_view path, bool raw)
{
    if (!inputs_.Mail.MailDownload)
        return;
    if (raw) {
        downloadFolder_ = std::string(path);
        return;
    }
    // Every level passes the name rule, so no level can climb out of the download root.
    std::string folder = downloadRoot_;
    size_t from = 0;
    // Empty levels are dropped, so "/A//B" adds "A/" and "B/" to the root. The result ends in a
    // slash, which SaveMail relies on when it appends a file name directly.
    while (from <= path.size()) {
        const size_t slash = std::min(path.find('/', from), path.size());
        const std::string_view level = path.substr(from, slash - from);
        if (!level.empty())
            folder += SafeFileName(level) + "/";
        from = slash + 1;
    }
    downloadFolder_ = folder;
}

// Makes a single level, so the parent must exist already. A directory that is already there counts
// as success, whatever its length.
bool OutlookInspection::CreateDownloadFolder()
{
    // With a trailing slash lstat would follow a link to its target, and the link test below would
    // miss it.
    const std::string folder = WithoutTrailingSlash(downloadFolder_);
    struct stat info {};
    if (::lstat(folder.c_str(), &info) == 0)
        return S_ISDIR(info.st_mode); // a link planted in the tree is never followed
    const bool warn = !inputs_.Mail.MaxPathWarning;
    if (CharacterCount(folder) >= MaxFolderCharacters) {
        if (warn)
            ShowMessageBox(
                "Outlook",
                "The folder\r\n\r\n\"" + folder
                    + "\"\r\n\r\nviolates maximum path length limit for Windows and cannot be created.\r\n\r\nQuiddex "
                      "can not create any folder below this folder. Download of mails to File System will be "
                      "incomplete.",
                OutlookMessageOwner);
        return false;
    }
    if (::mkdir(folder.c_str(), 0755) == 0)
        return true;
    if (warn)
        ShowMessageBox("Outlook", "Unable To Create Directory : \n\t " + folder, OutlookMessageOwner);
    return false;
}

// Saves under the first free numbered name and never replaces an entry. If all 999 are taken,
// nothing is saved.
void OutlookInspection::SaveMail(IDispatch& item, std::string_view name)
{
    const DownloadForm form = FormOf(inputs_.Mail.MailDownloadType);
    std::string path = downloadFolder_ + std::string(name);
    // The cut comes before the extension is added, so the ending survives: a folder path of 240
    // characters and a name of 30 leave 9 characters of the name.
    if (CharacterCount(path) >= MaxMailPathCharacters)
        path = FirstCharactersOf(path, MaxMailPathCharacters);
    const std::string fileName = SafeFileName(path.substr(downloadFolder_.size()) + form.extension);
    for (int number = 1; number <= MaxNumbered; ++number) {
        const std::string target = downloadFolder_ + NumberedName(fileName, number);
        if (Exists(target))
            continue; // a mail of the same name, or something planted there
        // Only the HTML form has a second attempt; a failed text or .eml save ends here.
        if (MailCall(&item, u"SaveAs", {Variant(target), Variant(form.format)}) || form.format != 5)
            return;
        // The HTML form failed: a page made from the text form stands in for it.
        LogDownloadError(target);
        const PrivateWorkFolder textFolder(inputs_.Folders.WorkFolder);
        const std::string text = textFolder.Path() + "mail.txt";
        if (!textFolder.Path().empty() && MailCall(&item, u"SaveAs", {Variant(text), Variant(int16_t{0})}))
            ConvertTextToHtml(text, target);
        return;
    }
}

// Runs before the text fallback, so a mail listed here may still have a page. Each entry is
// flushed at once and outlasts an abrupt end.
void OutlookInspection::LogDownloadError(const std::string& path)
{
    if (errorLog_) {
        std::fprintf(errorLog_.get(), "\n\n The mail \n'%s'\n is not successfully downloaded !", path.c_str());
        std::fflush(errorLog_.get());
    }
}

bool OutlookInspection::ConvertTextToHtml(const std::string& textFile, const std::string& htmlFile)
{
    std::ifstream text(textFile, std::ios::binary);
    if (!text)
        return false;
    // O_EXCL makes the call fail if anything took the name since SaveMail tested it.
    const int fd = ::open(htmlFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> html(::fdopen(fd, "w"), &std::fclose);
    // The stream owns the descriptor only once fdopen succeeds, so a failure must close it by
    // hand.
    if (!html) {
        ::close(fd);
        return false;
    }
    std::fprintf(html.get(), "<html>\n<head>\n<title>%s</title>\n",
                 MarkupEscaped(htmlFile, MarkupPlace::DoubleQuoted).c_str());
    std::fputs("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\n", html.get());
    std::fputs("<META content=\"MSHTML 6.00.2800.1400\" name=GENERATOR>\n</head>\n<BODY bgColor=#ffffff>\n"
               "<FONT face=Arial size=2>\n",
               html.get());
    // Escaping keeps the mail's text from being read as markup; an empty line still yields its
    // break.
    for (std::string line; std::getline(text, line);)
        std::fprintf(html.get(), "%s\n<br>\n", MarkupEscaped(line, MarkupPlace::DoubleQuoted).c_str());
    std::fputs("</font>\n</body>\n</html>\n", html.get());
    return std::ferror(html.get()) == 0;
}
