// Put in front of every source file of the reader by the build. The reader
// reaches the machine only through platform/: so first come the plain
// library headers it may include (and no others: the include test reads
// this list), then every name of the host's files, clocks, processes and
// environment is poisoned, so that a use of one is a compile error.
#pragma once

// The headers the reader may include.
#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <new>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

// Files and streams: platform/dos_file.h, dos_text_file.h and printer.h.
#pragma GCC poison fopen freopen fdopen fclose fflush fread fwrite fgetc fgets fputc fputs
#pragma GCC poison getc getchar putc putchar puts printf fprintf vprintf vfprintf scanf fscanf
#undef stdin
#undef stdout
#undef stderr
#pragma GCC poison perror remove rename tmpfile tmpnam stdin stdout stderr
#pragma GCC poison openat creat lseek unlink mkdir rmdir
#pragma GCC poison cin cout cerr clog ifstream ofstream fstream filesystem
// Time: platform/clock.h (the virtual clock of headless runs depends on it).
#pragma GCC poison time clock difftime mktime localtime gmtime strftime gettimeofday
#pragma GCC poison clock_gettime sleep usleep nanosleep chrono
// Ending the process: the platform's run-time error and quit hook.
#pragma GCC poison exit _exit _Exit abort atexit at_quick_exit quick_exit terminate
// Processes, signals, the environment and host randomness.
#pragma GCC poison system popen pclose fork execl execle execlp execv execve execvp
#pragma GCC poison signal sigaction raise kill getenv setenv putenv unsetenv rand srand
