// How the pieces of the emulated PC reach each other. Not for the reader's
// code: it sees only the service headers.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/frontend.h"
#include "platform/machine.h"

namespace platform::internal {

// One 70 Hz frame in nanoseconds (rounded down; FrameStartNs does the exact sum).
constexpr uint64_t kFrameNs = 1'000'000'000ull / 70;
// Bit 3 of input status 1 is set for this long at the start of each frame.
constexpr uint64_t kRetraceNs = 700'000;

Frontend* ActiveFrontend();  // null before StartMachine
// The frontend's calls that return at once, whatever the frontend: none of
// them waits for the user or for a page. Each holds its one call, out of
// line, so that the browser build can tell them from the calls that may
// suspend the program (WaitEvent, PrepareFile). The browser build reads the
// names so marked from the lines below (web/CMakeLists.txt of the
// frontends), so this is the one place that lists them. Without a frontend
// they answer false or 0.
#define ZARA10_RETURNS_AT_ONCE [[gnu::noinline]]
ZARA10_RETURNS_AT_ONCE bool FrontendHasPointer();
ZARA10_RETURNS_AT_ONCE bool FrontendOwnsTerminal();
ZARA10_RETURNS_AT_ONCE int FrontendQuitExitCode();
ZARA10_RETURNS_AT_ONCE void FrontendBell();
ZARA10_RETURNS_AT_ONCE void FrontendShowPlace(const ShownPlace& place);
ZARA10_RETURNS_AT_ONCE void FrontendTellNotice(ShownNotice notice, int number);
bool VirtualClock();

// Each piece sets itself to its power-on state.
void ResetMemory();
void ResetVideo();
void ResetConsole();
void ResetKeyboard();
void ResetMouse();
void ResetVga();
void ResetClock(bool virtual_clock);
void ResetRandom(uint32_t seed);
void ResetFiles();
void ResetPrinter();
void ClosePrinter();  // flushes and waits for a printer command
void ResetPlace();    // the next place is passed on whatever it is
void ResetPresent();  // the next present is made whatever the display shows
void ResetDocument();
// The document shown now, its pointers good until the next change of it.
ShownDocument DocumentShown();
// When the presented display next changes by itself (a blink edge that the
// frontend draws); UINT64_MAX when it never does.
uint64_t NextBlinkEdgeNs(uint64_t now_ns);

// Memory.
uint8_t* ColourText();
uint8_t* MonoText();
uint8_t* VgaMemory();
uint8_t* DisplayedText();  // the text memory the adapter shows

// Clock.
uint64_t NowNs();
uint64_t FrameOf(uint64_t ns);
uint64_t FrameStartNs(uint64_t frame);
void AdvanceVirtualClock(uint64_t ns);
void SleepUntilNs(uint64_t ns);  // interactive only; the virtual clock is moved instead
void WaitUntilNs(uint64_t ns);   // either clock: moves or sleeps
// The program read the clock or the retrace bit: it watches time.
void NoteTimeWatched();
// Whether it did since the last call; clears the mark.
bool TakeTimeWatched();

// Console cursor (1-based), shown as the hardware cursor.
uint8_t CursorColumn();
uint8_t CursorRow();

// Keyboard.
// Exit code of a program ended by Ctrl-Break, as a shell reports an
// interrupted command.
constexpr int kCtrlBreakExitCode = 130;
void PushKey(uint8_t ascii, uint8_t scan);  // a full buffer drops the key and rings
void ApplyKeyEvent(const InputEvent& event);
bool KeyWaiting();

// Mouse.
// An idle point of a busy loop on the buttons: as IdlePoll, but waiting a
// frame at most, since the program may be in the middle of its work.
void SpinIdlePoll();
// Applies the frontend's input, waiting up to timeout_ms (-1: no limit) for
// the first event and then taking the rest of its batch; the one way input
// reaches the machine, from an idle point or from a device that holds it.
void TakeEvents(Frontend& frontend, int timeout_ms);
void ApplyMouseEvent(const InputEvent& event);
// For work that takes a while without polling (loading a large file): a
// quit asked for runs from here, and a live frontend is listened to now and
// then, so that closing the window reaches it too.
void ListenWhileBusy();
bool MouseLatchPending();
void MouseIdlePoint();  // a poll passed: release busy-loop counting and stale latches
// A button is down as the program reads it: it may act on every pass while
// the button stays down (a held scroll arrow), so idle waits end each frame.
bool MouseButtonDown();
bool PointerVisible();
uint16_t PointerX();
uint16_t PointerY();

// DAC contents, 256 x (r, g, b).
uint8_t* Dac();
void LoadDefaultPalette();

// Runs the save hook when KeepSoon asked for it since the last idle point.
void KeepIfAsked();
// Runs the quit hook (once) when a quit was requested, then exits with 0.
void CheckQuit();
bool Quitting();  // the quit hook is running
// A quit was asked for (a signal, the window closed) and has not run yet:
// a system call that a signal cut short is not started again then.
bool QuitPending();

// How many quit signals (SIGTERM, SIGHUP, SIGINT, SIGQUIT) have arrived.
unsigned QuitSignalCount();
// Between FileTakeTurn and FileEndTurn: a save is under way, and a quit
// asked for meanwhile waits for its end.
bool InTurn();
void ResetTurns();  // no lock held, no wait given up

// The result code of the last file or device operation.
void SetIoResult(uint16_t code);
bool IoBlocked();  // an earlier failure has not been taken yet
// Before a file is opened for reading: the frontend may have to bring it.
void PrepareToRead(std::string_view dos_path);

}  // namespace platform::internal
