/*
 * Gives the process one temporary directory and reads and writes files under it. The path in
 * directory is the shared state, empty until ScratchIssue has made the directory. Both file
 * helpers ask ScratchIssue for the path, so whichever function is called first does the setup.
 */
#include "scratch_issue.h"

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "fuzz_check.h"
#include "platform/machine.h"

namespace fuzz {
namespace {

std::string directory;

// Returns 0 whatever remove reports, because a nonzero result would stop nftw and leave the
// remaining entries behind.
int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) {
  remove(path);
  return 0;
}

void RemoveDirectory() {
  // FTW_DEPTH visits a directory after its contents, since remove takes only empty directories;
  // FTW_PHYS keeps the walk from following symbolic links.
  if (!directory.empty()) nftw(directory.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

}  // namespace

const std::string& ScratchIssue() {
  if (!directory.empty()) return directory;
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/zara10-fuzz-XXXXXX";
  // mkdtemp replaces the X's in place, so pattern holds the real path afterwards.
  FUZZ_CHECK(mkdtemp(pattern.data()) != nullptr);
  directory = pattern;
  std::atexit(RemoveDirectory);
  FUZZ_CHECK(mkdir((directory + "/DAT").c_str(), 0755) == 0);
  platform::MachineOptions options;
  options.issue_dir = directory;
  options.seed = 1;
  platform::StartMachine(options, nullptr);
  return directory;
}

void WriteIssueFile(const std::string& name, const uint8_t* data, size_t size) {
  std::string path = ScratchIssue() + "/" + name;
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  FUZZ_CHECK(fd >= 0);
  // write may take fewer bytes than asked, so the loop goes on from done; size 0 leaves an empty
  // file.
  for (size_t done = 0; done < size;) {
    ssize_t put = write(fd, data + done, size - done);
    FUZZ_CHECK(put > 0);
    done += static_cast<size_t>(put);
  }
  close(fd);
}

std::string ReadIssueFile(const std::string& name) {
  std::string path = ScratchIssue() + "/" + name;
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return "";
  std::string bytes;
  char buffer[4096];
  for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, got);
  close(fd);
  return bytes;
}

}  // namespace fuzz
