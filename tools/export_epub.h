// zara10-tool export --epub ISSUE OUT.epub: the issue as one EPUB 3 book
// that e-readers and book apps open: a cover from the first title picture,
// the table of contents as the menus' tree, a content document per article
// and picture entry in menu order (the same markup as the HTML pages), the
// pictures as PNG, and the metadata a reading system and a screen reader
// need. Two exports of the same files are the same bytes.
#pragma once

#include <string>

namespace tool {

// Writes the book; the command's exit status: 0, or 1 when the book
// cannot be written, or 2 when SOURCE_DATE_EPOCH is not a number. What
// the reader would not open (a link out of the folder, a FIFO) is left out
// with a warning, as the HTML export leaves it out.
int ExportEpub(const std::string& issue_dir, const std::string& out_path);

}  // namespace tool
