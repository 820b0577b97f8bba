#include "e2e/hostile_issue.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/harness.h"

namespace hostile {
namespace {

namespace fs = std::filesystem;
constexpr long long kHuge = 4LL << 30;

void Replace(const std::string& path) {
  std::error_code ignored;
  fs::remove(path, ignored);
}

void Link(const std::string& target, const std::string& path) {
  Replace(path);
  fs::create_symlink(target, path);
}

void Fifo(const std::string& path) {
  Replace(path);
  mkfifo(path.c_str(), 0644);
}

void Socket(const std::string& path) {
  Replace(path);
  int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  path.copy(address.sun_path, sizeof address.sun_path - 1);
  bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address);
  close(sock);
}

// Its own start, then zeros to 4 GiB, taking no disk.
void Sparse(const std::string& path) {
  std::error_code ignored;
  fs::resize_file(path, kHuge, ignored);
}

void Write(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

HostileIssue MakeHostileIssue(const std::string& dir) {
  HostileIssue made;
  made.issue = dir + "/issue";
  made.marker = "OUTSIDEMARKER";
  std::string outside = dir + "/outside";
  fs::create_directories(outside);
  fs::copy(std::string(ZARA10_BUILD_DIR) + "/sample-issue", made.issue,
           fs::copy_options::recursive);
  // The marker as an article and as raw text: shown, printed or exported,
  // either would give it away.
  Write(outside + "/marker.txt", made.marker + "\n" + made.marker + "\n");
  test::RunTool({"pack", outside + "/marker.txt", outside + "/marker.dat"});
  fs::copy_file(made.issue + "/GFX/LOG.PCX", outside + "/marker.pcx");
  fs::create_directories(outside + "/folder");
  fs::copy_file(outside + "/marker.dat", outside + "/folder/NEWSAG1.DAT");

  std::string dat = made.issue + "/DAT/", gfx = made.issue + "/GFX/";
  Link("../../outside/marker.dat", dat + "BEVEZET.DAT");  // 1: a link out
  Fifo(dat + "KREDICC.DAT");                              // 2: a FIFO
  Link("../OUT/NEWSAG1.DAT", dat + "ARENA.DAT");          // 14: through a folder out
  Link("../outside", made.issue + "/OUT");
  Link("LOOP.DAT", dat + "CYBNOV.DAT");  // 15: a loop
  Link("CYBNOV.DAT", dat + "LOOP.DAT");
  Socket(dat + "CYBNOV2.DAT");                       // 16: a socket
  Link("/dev/zero", dat + "CYBNOV3.DAT");            // 17: a device
  Sparse(dat + "ROVID.DAT");                         // 18: 4 GiB
  chmod((dat + "CYBROVID.DAT").c_str(), 0);          // 19: unreadable
  Link("../DAT/HOBBIT.DAT", dat + "ISTENEK.DAT");    // 20: a link in
  fs::rename(dat + "MAKOS.DAT", dat + "makos.dat");  // 36: two names, no exact one
  fs::copy_file(dat + "makos.dat", dat + "Makos.DAT");
  made.articles = {1, 2, 14, 15, 16, 17, 18, 19, 20, 36};

  // The settings: never waited on, so the start-up questions are asked.
  Fifo(made.issue + "/ZARA10.CFG");

  // The title pictures, and two articles' pictures.
  Sparse(gfx + "K10SR2.PCX");
  Fifo(gfx + "K10CYBER.PCX");
  Link("../../outside/marker.pcx", gfx + "K10MAGUS.PCX");
  Link("/dev/zero", gfx + "K10TF.PCX");
  Sparse(gfx + "HOBBIT.PCX");
  Link("../OUT/marker.pcx", gfx + "GNOM.PCX");
  return made;
}

}  // namespace hostile
