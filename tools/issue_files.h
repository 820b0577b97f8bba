// What an issue directory must hold, as the reader names it, and how a DOS
// path of the reader finds its file in a directory on this machine.
#pragma once

#include <string>
#include <vector>

#include "platform/beneath.h"

namespace tool {

struct IssueFile {
  std::string dos_path;  // as the reader names it, e.g. "DAT\HOBBIT.DAT"
  std::string named_by;  // who names it, for messages: an entry title or "title picture"
};

// Fills the reader's catalogue once; the functions below call it too.
void LoadCatalogue();

// Every article file the catalogue's entries open (UTF-8 titles in named_by).
std::vector<IssueFile> IssueArticles();
// Every picture the reader can show: title pictures, picture entries and
// the series, and the pictures of articles.
std::vector<IssueFile> IssuePictures();
// Both, articles first, each file once (named by the first that names it).
std::vector<IssueFile> IssueFiles();

// The file a DOS path names inside dir, opened as the reader opens it:
// found without regard to case, beneath dir (a link out of it is never
// taken), a regular file (a FIFO, socket, device or folder is refused
// without waiting on it). Otherwise fd is closed and problem says why, in
// words for a report: "missing", "a link out of the issue folder:
// DAT/X.DAT -> /home/...", "a FIFO, not a file", ... (names from the
// folder shown safely, see platform/shown_name.h). The folder itself is
// opened once, at its first file.
struct IssueFileOpen {
  platform::BeneathFd fd;
  std::string problem;
};
IssueFileOpen OpenIssueFile(const std::string& dir, const std::string& dos_path);

}  // namespace tool
