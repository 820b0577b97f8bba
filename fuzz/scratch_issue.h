// An issue directory of the fuzzer's own, for the targets that hand the
// reader a file: made on first use, removed when the process ends, with the
// emulated PC started on it (no frontend: nothing here draws or waits).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// The host path of the directory; starts the machine the first time.
const std::string& ScratchIssue();
// Writes a file under the directory (a host path such as "DAT/A.DAT"),
// replacing what was there.
void WriteIssueFile(const std::string& name, const uint8_t* data, size_t size);
// The file's bytes; "" when it is missing.
std::string ReadIssueFile(const std::string& name);

}  // namespace fuzz
