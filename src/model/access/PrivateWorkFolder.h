// A fresh folder of this process's own in the Work folder (the system's temporary folder
// without settings): temporary copies of mails and attachments go there, under names nobody
// else can take, and it goes with all it holds when the holder ends.
#pragma once

#include <string>

class PrivateWorkFolder {
public:
    PrivateWorkFolder();
    ~PrivateWorkFolder();
    PrivateWorkFolder(const PrivateWorkFolder&) = delete;
    PrivateWorkFolder& operator=(const PrivateWorkFolder&) = delete;

    // Empty when the folder could not be made; ends with "/" otherwise.
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};
