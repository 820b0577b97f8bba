// The run-time services of the reader's code, as a DOS program had them from
// its language's run-time library: the halting error, the check of the last
// I/O result, a report line, and the hook that runs at a quit request. With
// the device headers beside it (video, console, keyboard, mouse, VGA, files,
// printer, clock), this is all of the machine the reader sees.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// A one-line report for standard error ("zara10: ..."), held back until the
// frontend has restored the terminal when it owns it, written at once
// otherwise.
void ReportError(const std::string& line);
// The run-time library's halting check. Reports "Runtime error N" (and
// what, when given) and ends the program with exit code N (255 at most).
// The quit hook runs first, so that what the session set (bookmarks) is
// kept as at any other end.
[[noreturn]] void RunTimeError(uint16_t code, std::string_view what = {});
// Takes the result of the last file operation; a failure is a RunTimeError.
void CheckIoResult(std::string_view what = {});

// The reader registers its normal shutdown here. When a frontend reports a
// quit request, the platform runs the hook at the next poll and then ends
// the process with exit code 0. Without a hook it just exits with 0.
using QuitHook = void (*)();
void SetQuitHook(QuitHook hook);

// The reader registers here what it keeps at its end (the bookmarks), for a
// frontend that must keep it without ending: a page that is hidden may be
// discarded without another word. The reader goes on afterwards.
using SaveHook = void (*)();
void SetSaveHook(SaveHook hook);
// Asks for the save hook to run at the next idle point, once the screen
// shows what the key did: what was set reaches the disk at once, and the
// wait for the disk is not between the key and its screen.
void KeepSoon();

}  // namespace platform
