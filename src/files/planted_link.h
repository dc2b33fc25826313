#pragma once

#include <string>

namespace files {

// open(2) of `path` for writing (`flags` as open takes them), except that a symbolic link in
// a sticky, world-writable folder is followed only when it belongs to the user the program
// runs as or to the folder's owner: the rule of the kernel's fs.protected_symlinks, kept also
// where the system leaves it off (containers, some systems). A link refused that way fails
// with EPERM and `*planted` set; everything else answers as open(2) does.
int OpenForWriting(const std::string& path, int flags, unsigned mode, bool* planted = nullptr);

// Whether `path` is now such a link, for a check before any open; the open still decides.
bool IsPlantedLink(const std::string& path);

// The words for a refused link, after the path.
inline constexpr const char* kPlantedLinkWords =
    "is a symbolic link another user put in a shared folder; not written through it";

}  // namespace files
