// The reader itself for a web page: the browser build, the issue's files
// and the manifest by which the page fetches them, what installs it and
// keeps it offline, in one folder that any static web server can serve.
#pragma once

#include <string>

namespace tool {

// Where the browser build (index.html, zara10.js, zara10.wasm and the
// service worker's source, service_worker.js) is when no
// folder is named: where `cmake --install` puts it beside this tool, else
// the web preset's folder (build-web/web) beside the build folder this tool
// lies in. "" when neither holds it.
std::string DefaultWebFiles();

// Whether dir holds the browser build; the message that says it does not.
bool IsWebBuild(const std::string& dir);
std::string NoWebBuildMessage(const std::string& web_files);

// Writes the reader into out_dir. False with a message when the browser
// build or the output cannot be used; issue files that are missing or not
// the issue's own are left out with a warning, as the reader would miss them.
// The page carries its script and the program inside it; beside it go the
// web app manifest with the issue's icons and the service worker with what
// it keeps. Beside each file FILE.gz and FILE.br are written too (where
// smaller), for a server that sends them to a browser that takes them.
bool ExportWebReader(const std::string& issue_dir, const std::string& web_files,
                     const std::string& out_dir, std::string& message);

// The reader and the whole issue in one HTML file that opens from the disk:
// the page with its script inside it and the program and the issue's files
// packed (compressed, in base64) into it.
bool ExportSingleFile(const std::string& issue_dir, const std::string& web_files,
                      const std::string& out_file, std::string& message);

}  // namespace tool
