// A drive letter of the test's own whose root is a scratch folder: what
// lies directly below a drive's root, or a link to one, can be made without
// touching a real drive.
#pragma once

#include <string>

namespace kt {

// The letter is made through the prefix's dosdevices folder (R: to Y:, the
// first one free) and removed again at the end. root() is "" when none could
// be made.
class ScratchDrive {
public:
    explicit ScratchDrive(const std::string& folder);
    ~ScratchDrive();
    ScratchDrive(const ScratchDrive&) = delete;
    ScratchDrive& operator=(const ScratchDrive&) = delete;
    const std::string& root() const { return root_; }  // "R:\\"

private:
    std::string root_;
    std::string link_;
};

}  // namespace kt
