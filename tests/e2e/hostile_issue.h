// An issue folder made by somebody hostile: every kind of file the reader
// and the tools must neither follow out of the folder, nor wait on, nor
// read without bound, at once.
#pragma once

#include <string>
#include <vector>

namespace hostile {

// What the folder holds, for the runs that go through it.
struct HostileIssue {
  std::string issue;          // the folder
  std::string marker;         // text held only outside it: no output may contain it
  std::vector<int> articles;  // catalogue entries whose files are hostile
};

// Makes <dir>/issue from the sample issue and <dir>/outside beside it:
// articles that are a link out (directly, and through a link to a folder
// outside), a link in, a link loop, a FIFO, a socket, a link to a device,
// a 4 GiB sparse file, an unreadable file and case-colliding names; title
// and article pictures that are a 4 GiB sparse picture, a FIFO, a link out
// and a link to a device; ZARA10.CFG as a FIFO.
HostileIssue MakeHostileIssue(const std::string& dir);

}  // namespace hostile
