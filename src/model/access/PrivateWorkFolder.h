// A fresh folder of this process's own in the given Work folder (the system's temporary folder
// when none is given): temporary copies of mails and attachments go there, under names nobody
// else can take, and it goes with all it holds when the holder ends.
#pragma once

#include <string>
#include <string_view>

class PrivateWorkFolder {
public:
    explicit PrivateWorkFolder(std::string_view workFolder);
    ~PrivateWorkFolder();
    PrivateWorkFolder(const PrivateWorkFolder&) = delete;
    PrivateWorkFolder& operator=(const PrivateWorkFolder&) = delete;

    // Empty when the folder could not be made; ends with "/" otherwise.
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};
