// The reader itself for a web page: the browser build, the issue's files
// and the manifest by which the page fetches them, in one folder that any
// static web server can serve.
#pragma once

#include <string>

namespace tool {

// Where the browser build (index.html, zara10.js, zara10.wasm) is when no
// folder is named: where `cmake --install` puts it beside this tool, else
// the web preset's folder (build-web/web) beside the build folder this tool
// lies in. "" when neither holds it.
std::string DefaultWebFiles();

// Writes the reader into out_dir. False with a message when the browser
// build or the output cannot be used; issue files that are missing or not
// the issue's own are left out with a warning, as the reader would miss them.
bool ExportWebReader(const std::string& issue_dir, const std::string& web_files,
                     const std::string& out_dir, std::string& message);

}  // namespace tool
