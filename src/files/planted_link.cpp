#include "files/planted_link.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace files {
namespace {

// The folder a path's last part is in.
std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Whether the folder of `path` is sticky and world-writable; its status in `folder`.
bool InSharedFolder(const std::string& path, struct stat& folder) {
  return stat(FolderOf(path).c_str(), &folder) == 0 && (folder.st_mode & S_ISVTX) != 0 &&
         (folder.st_mode & S_IWOTH) != 0;
}

// Whether a link of this owner in that folder is followed.
bool Followed(const struct stat& link, const struct stat& folder) {
  return link.st_uid == geteuid() || link.st_uid == folder.st_uid;
}

int Open(const std::string& path, int flags, unsigned mode) {
  int fd;
  do {
    fd = open(path.c_str(), flags, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

}  // namespace

int OpenForWriting(const std::string& path, int flags, unsigned mode, bool* planted) {
  if (planted != nullptr) *planted = false;
  struct stat folder {};
  if (!InSharedFolder(path, folder)) return Open(path, flags, mode);
  // In a sticky folder nobody but a link's owner (and the folder's) can remove it or put
  // another in its place, so what lstat finds after the refusal is what open refused.
  const int fd = Open(path, flags | O_NOFOLLOW, mode);
  // A link makes that fail with ELOOP, or with EACCES where O_CREAT is given.
  if (fd >= 0 || (errno != ELOOP && errno != EACCES)) return fd;
  const int refused = errno;
  struct stat link {};
  if (lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) {
    errno = refused;
    return -1;
  }
  if (Followed(link, folder)) return Open(path, flags, mode);
  if (planted != nullptr) *planted = true;
  errno = EPERM;
  return -1;
}

bool IsPlantedLink(const std::string& path) {
  struct stat folder {};
  struct stat link {};
  return InSharedFolder(path, folder) && lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode) &&
         !Followed(link, folder);
}

}  // namespace files
