// What an issue directory must hold, as the reader names it, and how a DOS
// path of the reader finds its file in a directory on this machine.
#pragma once

#include <string>
#include <vector>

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

// The file a DOS path names inside dir, found as the reader finds it; ""
// when there is none.
std::string FindInIssue(const std::string& dir, const std::string& dos_path);

}  // namespace tool
