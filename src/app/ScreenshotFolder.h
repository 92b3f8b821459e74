#pragma once
// Where the driver's screenshots go: one folder named at start-up (--screenshot-dir; the
// working directory by default) and nowhere else, since the file name comes from a script
// and a script must not be able to write over the profile or outside the folder.
//
// A name is a relative path of plain parts (letters, digits, '.', '-', '_') ending in
// ".png"; an absolute path is taken only when it lies inside the folder. Refused: "..",
// symbolic links anywhere on the way, folders that do not exist, and an existing file that
// is not a PNG picture. The picture is written to a temporary file beside the target and
// renamed over it only when every byte was written, so a full disk leaves no half picture
// and answers false with the reason.
#include <string>

namespace pl {

class Bitmap;

class ScreenshotFolder {
public:
    explicit ScreenshotFolder(std::string folder);

    const std::string& Folder() const { return folder_; }
    // False with the reason when `name` may not be written; nothing is touched.
    bool Check(const std::string& name, std::string& error) const;
    bool Write(const std::string& name, const Bitmap& image, std::string& error) const;

private:
    // `name` as a path relative to the folder, or false.
    bool Relative(const std::string& name, std::string& relative, std::string& error) const;

    std::string folder_;
};

}  // namespace pl
